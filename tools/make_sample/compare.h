// Read-back checks of the sample: a record list or record as the bytes it
// saves to, compared with a file on disk.
#pragma once

#include <cstdint>
#include <vector>

#include "base/record.h"
#include "data/database/element_list.h"
#include "platform/os/files.h"

template <class T>
std::vector<std::uint8_t> ListImage(std::vector<T>& list) {
  auto file = cRecordFile::ForWriting(CurrentVersion);
  WriteElementList(*file, list);
  return file->Bytes();
}

inline std::vector<std::uint8_t> RecordImage(cRecord& record) {
  auto file = cRecordFile::ForWriting(CurrentVersion);
  record.Save(*file);
  return file->Bytes();
}

inline bool FileHolds(const char* path, const std::vector<std::uint8_t>& image) {
  std::vector<std::uint8_t> bytes;
  return platform::ReadWholeFile(path, bytes) && bytes == image;
}
