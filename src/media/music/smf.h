// The Standard MIDI File reader: a file of format 0 or 1 is read, its
// tracks merged by time into one, and kept as an in-memory format-0 image
// (22-byte header, then events with a status byte on every event).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/win_types.h"

// Reads a variable-length quantity of at most 4 bytes from `p` (of which
// `available` are readable); the number of bytes read, 0 when none of the
// first 4 ends it or the bytes run out.
size_t SmfReadVarLen(const BYTE* p, size_t available, DWORD* value);
// Writes the quantity (1 to 4 bytes) and returns the count; nothing for
// values above 0x0FFFFFFF.
size_t SmfWriteVarLen(BYTE* out, DWORD value);

class cSmf {
 public:
  // The offset of the first event in the image.
  static constexpr size_t kImageHeader = 22;
  // The largest system-exclusive message a stream buffer can carry.
  static constexpr DWORD kMaxLongData = 23987;

  virtual ~cSmf() = default;

  void Read(const char* fileName);
  bool HasImage() const { return !m_image.empty(); }
  const std::vector<BYTE>& Image() const { return m_image; }
  const std::string& Name() const { return m_name; }

 protected:
  // One event of a parsed track: its absolute time, its status and where
  // its data bytes lie in the source file.
  struct Event {
    std::uint32_t time;
    BYTE status;
    std::uint32_t dataOffset;
    std::uint32_t dataLength;
  };
  using Track = std::vector<Event>;

  std::vector<BYTE> CheckHeader(const std::vector<BYTE>& bytes);
  std::vector<BYTE> Convert(const std::vector<BYTE>& bytes);
  bool ParseTracks(const std::vector<BYTE>& bytes, std::vector<Track>& tracks, size_t& count);
  std::vector<const Event*> MergeTracks(const std::vector<Track>& tracks, size_t count);
  std::vector<BYTE> Encode(const std::vector<BYTE>& bytes, const std::vector<const Event*>& merged);

  std::vector<BYTE> m_image;  // empty when reading or converting failed
  std::string m_name;
};
