// Notices of the platform layer itself (a missing soundfont, a device that
// did not open). The layer knows no log of the game: the log registers a
// sink when it is created, and notices before that are dropped.
#pragma once

#if defined(__GNUC__)
#define QM_PLATFORM_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define QM_PLATFORM_PRINTF(fmt, args)
#endif

namespace platform {

using DiagnosticSink = void (*)(const char* line);

void SetDiagnosticSink(DiagnosticSink sink);
// Formats one line and hands it to the sink, if any.
void Notice(const char* format, ...) QM_PLATFORM_PRINTF(1, 2);

}  // namespace platform
