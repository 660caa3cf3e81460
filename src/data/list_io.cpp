/*
 * Reads and writes count-prefixed lists through cRecordFile, passing ReadCount each element's
 * smallest size so that a count too large for the bytes left fails before the list is resized.
 */
#include "data/list_io.h"

bool ReadByteList(cRecordFile& file, std::vector<std::uint8_t>& list) {
  std::uint32_t count;
  if (!file.ReadCount(count, 1)) return false;
  list.resize(count);
  return file.ReadBytes(list.data(), count);
}

bool ReadIntList(cRecordFile& file, std::vector<std::int32_t>& list) {
  std::uint32_t count;
  if (!file.ReadCount(count, 4)) return false;
  list.resize(count);
  // A failure partway leaves the list at its full count, with the later elements not read from the
  // file.
  for (std::int32_t& v : list)
    if (!file.ReadI32(v)) return false;
  return true;
}

bool ReadStringList(cRecordFile& file, std::vector<std::string>& list) {
  std::uint32_t count;
  if (!file.ReadCount(count, 4)) return false;
  list.resize(count);
  for (std::string& s : list)
    if (!file.ReadString(s)) return false;
  return true;
}

void WriteByteList(cRecordFile& file, const std::vector<std::uint8_t>& list) {
  file.WriteU32(static_cast<std::uint32_t>(list.size()));
  file.WriteBytes(list.data(), list.size());
}

void WriteIntList(cRecordFile& file, const std::vector<std::int32_t>& list) {
  file.WriteU32(static_cast<std::uint32_t>(list.size()));
  for (std::int32_t v : list) file.WriteI32(v);
}

void WriteStringList(cRecordFile& file, std::vector<std::string>& list) {
  file.WriteU32(static_cast<std::uint32_t>(list.size()));
  for (std::string& s : list) {
    // A text "ab\0cd" is kept in the list and written to the file as "ab".
    size_t zero = s.find('\0');
    if (zero != std::string::npos) s.resize(zero);
    file.WriteString(s);
  }
}
