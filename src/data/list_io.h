// Lists of plain values that records keep as their own data: a u32 count,
// then the elements (bytes, 32-bit integers or strings). Counts are checked
// against the bytes left before a list grows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record_file.h"

bool ReadByteList(cRecordFile& file, std::vector<std::uint8_t>& list);
bool ReadIntList(cRecordFile& file, std::vector<std::int32_t>& list);
bool ReadStringList(cRecordFile& file, std::vector<std::string>& list);

void WriteByteList(cRecordFile& file, const std::vector<std::uint8_t>& list);
void WriteIntList(cRecordFile& file, const std::vector<std::int32_t>& list);
// Each text is cut at its first zero byte, in the list as in the file.
void WriteStringList(cRecordFile& file, std::vector<std::string>& list);
