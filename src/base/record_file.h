// An open record file: a version word followed by record bodies.
//
// Reading: the whole file is read into memory and consumed through a bounded
// reader. Every read is checked against the bytes left; a read that does not
// fit marks the file as failed and reads nothing, so a damaged file can never
// make a loader read outside its data, loop on a count never read, or
// allocate more than the file could hold.
//
// Writing: bytes collect in memory and reach the disk when the file is
// closed, through the atomic writer (temporary file, checked, renamed), so a
// failed save leaves the old file as it was.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The data version of this program; written at the head of every record file.
extern std::atomic<std::uint32_t> CurrentVersion;
// The version word of the record file most recently opened for reading.
extern std::atomic<std::uint32_t> FileVersion;
// Set when the most recent open refused a file newer than CurrentVersion.
extern std::atomic<int> FileTooNew;
// When set, loading removes every carriage return from string fields.
extern std::atomic<int> StripCR;

constexpr std::uint32_t kDataVersion = 829;

class cRecordFile {
 public:
  // A file to read from bytes that start with the version word. Sets
  // FileVersion and FileTooNew as an open does; none for a file too short
  // to hold the version word or newer than CurrentVersion.
  static std::unique_ptr<cRecordFile> FromBytes(std::vector<std::uint8_t> bytes);
  // A file to write whose header is the given version (CurrentVersion for
  // everything the program saves; older versions only for tests and tools).
  static std::unique_ptr<cRecordFile> ForWriting(std::uint32_t version);

  bool IsWriting() const { return writing_; }
  // The version word: of the file read, or the version being written. The
  // record fields and own data follow this version.
  std::uint32_t Version() const { return version_; }

  // --- reading -----------------------------------------------------------
  // True once any read did not fit or a loader called Fail.
  bool Failed() const { return failed_; }
  void Fail() { failed_ = true; }
  std::size_t Remaining() const { return failed_ ? 0 : bytes_.size() - pos_; }
  std::size_t Position() const { return pos_; }

  // Each returns false (and marks the file failed) when the bytes are not
  // there; the destination is then left unchanged.
  bool ReadBytes(void* dst, std::size_t size);
  bool ReadU8(std::uint8_t& v);
  bool ReadU16(std::uint16_t& v);
  bool ReadU32(std::uint32_t& v);
  bool ReadI32(std::int32_t& v);
  // A count of elements that follow, each taking at least minBytesPerElement
  // bytes in the file (at least 1 is assumed): a count the rest of the file
  // cannot hold, or above maxCount, fails. Check before allocating.
  bool ReadCount(std::uint32_t& count, std::size_t minBytesPerElement,
                 std::uint32_t maxCount = UINT32_MAX);
  // A string as records store it: u32 length including the terminating zero
  // (0 and 1 mean empty), then the bytes. The text ends at the first zero
  // byte, or at the stored length when none is there.
  bool ReadString(std::string& out);

  // --- writing -----------------------------------------------------------
  void WriteBytes(const void* src, std::size_t size);
  void WriteU8(std::uint8_t v) { WriteBytes(&v, 1); }
  void WriteU16(std::uint16_t v);
  void WriteU32(std::uint32_t v);
  void WriteI32(std::int32_t v) { WriteU32(static_cast<std::uint32_t>(v)); }
  // Room for this many more bytes, so that a large body grows in one step.
  void Reserve(std::size_t more) { bytes_.reserve(bytes_.size() + more); }
  // Writes the text up to its first zero byte in the string layout.
  void WriteString(std::string_view text);

  // Everything written so far, version word included.
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  cRecordFile() = default;

  friend std::unique_ptr<cRecordFile> CreateRecordFileAtVersion(const char* path, std::uint32_t version);
  friend bool CloseRecordFile(std::unique_ptr<cRecordFile> file);

  std::vector<std::uint8_t> bytes_;
  std::string path_;  // where a written file goes when it is closed
  std::size_t pos_ = 0;
  std::uint32_t version_ = 0;
  bool writing_ = false;
  bool failed_ = false;
};

using RecordFilePtr = std::unique_ptr<cRecordFile>;

// Opens a record file by Windows-style path for reading and reads its version
// word into FileVersion. None when it cannot be read, is too short, or is
// newer than CurrentVersion (FileTooNew := 1). A null or empty path opens
// the name "err".
RecordFilePtr OpenRecordFile(const char* path);
// Starts a record file written with CurrentVersion as its header.
RecordFilePtr CreateRecordFile(const char* path);
// Starts a record file written with an older layout: for tests and the
// sample-game tool only; the program itself always writes CurrentVersion.
RecordFilePtr CreateRecordFileAtVersion(const char* path, std::uint32_t version);
// Closes a file. A written file goes to disk through the atomic writer;
// false when that fails (the old file stays) or the file is none.
bool CloseRecordFile(RecordFilePtr file);
