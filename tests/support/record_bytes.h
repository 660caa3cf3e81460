// Record images in memory for tests: little-endian words, a record saved at
// a version, and a record loaded from bytes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "base/record.h"

namespace qmtest {

inline std::vector<std::uint8_t> Le32(std::initializer_list<std::uint32_t> words) {
  std::vector<std::uint8_t> out;
  for (std::uint32_t w : words)
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
  return out;
}

// The file a record saves to: version word and body.
inline std::vector<std::uint8_t> ImageOf(cRecord& record, std::uint32_t version) {
  auto file = cRecordFile::ForWriting(version);
  record.Save(*file);
  return file->Bytes();
}

// Opens the bytes as a record file and loads the record; false when the
// file is refused or damaged.
inline bool LoadImage(cRecord& record, const std::vector<std::uint8_t>& bytes) {
  auto file = cRecordFile::FromBytes(bytes);
  return file && record.Load(*file);
}

}  // namespace qmtest
