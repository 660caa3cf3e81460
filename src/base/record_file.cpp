/*
 * Implements the record file as an in-memory byte buffer. Reading consumes a whole file through
 * bounds-checked little-endian readers that mark the file failed on the first short read. Writing
 * appends little-endian values that CloseRecordFile hands to the platform's atomic writer. Opening
 * reads the version word first and records it in the process-wide FileVersion and FileTooNew,
 * while a writer starts by writing its own version word.
 */
#include "base/record_file.h"

#include <cstring>

#include "platform/os/files.h"

std::atomic<std::uint32_t> CurrentVersion{kDataVersion};
std::atomic<std::uint32_t> FileVersion{0};
std::atomic<int> FileTooNew{0};
std::atomic<int> StripCR{1};

namespace {

std::string RecordPath(const char* path) {
  // A null or empty path becomes the name "err", so the platform calls always receive a non-empty
  // name.
  if (path == nullptr || *path == '\0') return "err";
  return path;
}

}  // namespace

std::unique_ptr<cRecordFile> cRecordFile::FromBytes(std::vector<std::uint8_t> bytes) {
  std::unique_ptr<cRecordFile> file(new cRecordFile());
  file->bytes_ = std::move(bytes);
  std::uint32_t version = 0;
  // Fewer than four bytes cannot hold the version word; FileVersion and FileTooNew then stay as
  // they were.
  if (!file->ReadU32(version)) return nullptr;
  // FileVersion is set even for a file that is then refused as too new.
  FileVersion = version;
  if (version > CurrentVersion) {
    FileTooNew = 1;
    return nullptr;
  }
  FileTooNew = 0;
  file->version_ = version;
  return file;
}

std::unique_ptr<cRecordFile> cRecordFile::ForWriting(std::uint32_t version) {
  std::unique_ptr<cRecordFile> file(new cRecordFile());
  file->writing_ = true;
  file->version_ = version;
  // The version word is written first, ahead of any record body.
  file->WriteU32(version);
  return file;
}

bool cRecordFile::ReadBytes(void* dst, std::size_t size) {
  // Comparing size with the bytes left, rather than pos_ + size with the end, cannot wrap, because
  // pos_ never passes bytes_.size(). A failure sticks, so every later read fails too, and a
  // writing file refuses reads.
  if (failed_ || writing_ || size > bytes_.size() - pos_) {
    failed_ = true;
    return false;
  }
  if (size > 0) std::memcpy(dst, bytes_.data() + pos_, size);
  pos_ += size;
  return true;
}

bool cRecordFile::ReadU8(std::uint8_t& v) { return ReadBytes(&v, 1); }

bool cRecordFile::ReadU16(std::uint16_t& v) {
  std::uint8_t b[2];
  if (!ReadBytes(b, 2)) return false;
  // Little-endian: the bytes 0x34 0x12 give 0x1234.
  v = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
  return true;
}

bool cRecordFile::ReadU32(std::uint32_t& v) {
  std::uint8_t b[4];
  if (!ReadBytes(b, 4)) return false;
  v = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
      (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  return true;
}

bool cRecordFile::ReadI32(std::int32_t& v) {
  std::uint32_t u;
  if (!ReadU32(u)) return false;
  v = static_cast<std::int32_t>(u);
  return true;
}

bool cRecordFile::ReadCount(std::uint32_t& count, std::size_t minBytesPerElement,
                            std::uint32_t maxCount) {
  std::uint32_t n;
  if (!ReadU32(n)) return false;
  std::size_t each = minBytesPerElement == 0 ? 1 : minBytesPerElement;
  // A count of 1000 at 8 bytes each with 100 bytes left fails, since 100 / 8 = 12. Dividing
  // instead of multiplying cannot overflow.
  if (n > maxCount || n > Remaining() / each) {
    failed_ = true;
    return false;
  }
  count = n;
  return true;
}

bool cRecordFile::ReadString(std::string& out) {
  std::uint32_t length;
  if (!ReadU32(length)) return false;
  // Lengths 0 and 1 are followed by no bytes, matching WriteString, which writes only the length
  // for an empty text.
  if (length <= 1) {
    out.clear();
    return true;
  }
  if (length > Remaining()) {
    failed_ = true;
    return false;
  }
  const char* text = reinterpret_cast<const char*>(bytes_.data() + pos_);
  const void* zero = std::memchr(text, 0, length);
  std::size_t size = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - text) : length;
  out.assign(text, size);
  // Skips the whole stored length even when a zero byte came earlier, so the next field starts
  // where the writer placed it.
  pos_ += length;
  return true;
}

void cRecordFile::WriteBytes(const void* src, std::size_t size) {
  if (size == 0) return;
  // Grown, then copied: GCC 12 takes an insert into the empty vector of a
  // new file for a write into a region of size 0 (a false warning).
  const std::size_t at = bytes_.size();
  bytes_.resize(at + size);
  std::memcpy(bytes_.data() + at, src, size);
}

void cRecordFile::WriteU16(std::uint16_t v) {
  std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
  WriteBytes(b, 2);
}

void cRecordFile::WriteU32(std::uint32_t v) {
  std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                       static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
  WriteBytes(b, 4);
}

void cRecordFile::WriteString(std::string_view text) {
  std::size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  // The length counts the terminator: "abc" is stored as 4, then a, b, c and a zero byte.
  WriteU32(static_cast<std::uint32_t>(text.size() + 1));
  if (text.empty()) return;
  WriteBytes(text.data(), text.size());
  WriteU8(0);
}

RecordFilePtr OpenRecordFile(const char* path) {
  std::vector<std::uint8_t> bytes;
  if (!platform::ReadWholeFile(RecordPath(path), bytes)) return nullptr;
  return cRecordFile::FromBytes(std::move(bytes));
}

RecordFilePtr CreateRecordFile(const char* path) {
  return CreateRecordFileAtVersion(path, CurrentVersion);
}

RecordFilePtr CreateRecordFileAtVersion(const char* path, std::uint32_t version) {
  RecordFilePtr file = cRecordFile::ForWriting(version);
  file->path_ = RecordPath(path);
  return file;
}

bool CloseRecordFile(RecordFilePtr file) {
  if (!file) return false;
  // A file opened for reading writes nothing back.
  if (!file->writing_) return true;
  // A writer made by ForWriting alone has no path and is not written to disk.
  if (file->path_.empty()) return false;
  return platform::WriteFileAtomic(file->path_, file->bytes_.data(), file->bytes_.size());
}
