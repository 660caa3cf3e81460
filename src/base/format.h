// printf-style formatting into standard strings (any length; the text is
// cut at its first zero byte, as a C buffer would hold it).
#pragma once

#include <cstdarg>
#include <string>

#include "base/log.h"  // QM_PRINTF

// out := the formatted text.
void FormatString(std::string& out, const char* format, ...) QM_PRINTF(2, 3);
// Appends the formatted text to out and returns out.
std::string& AppendFormat(std::string& out, const char* format, ...) QM_PRINTF(2, 3);
// Returns the formatted text.
std::string StrFormat(const char* format, ...) QM_PRINTF(1, 2);
// The va_list form behind the three above.
std::string VStrFormat(const char* format, va_list args);
