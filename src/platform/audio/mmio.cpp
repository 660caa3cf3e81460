/*
 * Reads a whole file into a handle and answers every later call from that in-memory copy, so read,
 * seek, descend and ascend only move the handle's byte position. mmioDescend scans chunk headers
 * from the current position up to the file end, or the parent's data end if that comes first, and
 * leaves the position at the found chunk's data. mmioAscend then jumps past that chunk's data and
 * pad byte, so descend/ascend pairs walk a RIFF tree level by level. The caller owns each handle
 * until mmioClose frees it.
 */
#include "platform/audio/mmio.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "platform/os/files.h"

// pos always stays within 0..bytes.size(): reads are clamped to the bytes left and seeks outside
// that range are rejected.
struct HMMIO__ {
  std::vector<std::uint8_t> bytes;
  size_t pos = 0;
};

namespace {

// Little-endian 32-bit value; callers check that four bytes are in bounds first.
DWORD Le32(const std::uint8_t* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}

const FOURCC kRiff = mmioFOURCC('R', 'I', 'F', 'F');
const FOURCC kList = mmioFOURCC('L', 'I', 'S', 'T');

}  // namespace

HMMIO mmioOpenA(const char* fileName, void*, DWORD flags) {
  // Only read mode (low two flag bits zero) opens; higher flag bits such as MMIO_ALLOCBUF are
  // ignored.
  if (!fileName || (flags & 3) != MMIO_READ) return nullptr;
  auto* h = new (std::nothrow) HMMIO__();
  if (!h) return nullptr;
  if (!platform::ReadWholeFile(fileName, h->bytes)) {
    delete h;
    return nullptr;
  }
  return h;
}

MMRESULT mmioClose(HMMIO h, UINT) {
  delete h;
  return MMSYSERR_NOERROR;
}

LONG mmioRead(HMMIO h, char* buffer, LONG count) {
  if (!h || count < 0 || (!buffer && count > 0)) return -1;
  size_t left = h->bytes.size() - h->pos;
  // A short read at the end: a 10-byte file at pos 8 asked for 4 bytes gives 2 and leaves pos at
  // 10.
  size_t n = static_cast<size_t>(count) < left ? static_cast<size_t>(count) : left;
  if (n) std::memcpy(buffer, h->bytes.data() + h->pos, n);
  h->pos += n;
  return static_cast<LONG>(n);
}

LONG mmioSeek(HMMIO h, LONG offset, int origin) {
  if (!h) return -1;
  long long base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? static_cast<long long>(h->pos)
                   : origin == SEEK_END ? static_cast<long long>(h->bytes.size()) : -1;
  if (base < 0) return -1;
  // A negative offset is allowed; landing exactly on the end is valid, one byte past it is not.
  long long to = base + offset;
  if (to < 0 || to > static_cast<long long>(h->bytes.size())) return -1;
  h->pos = static_cast<size_t>(to);
  return static_cast<LONG>(to);
}

MMRESULT mmioDescend(HMMIO h, MMCKINFO* ck, const MMCKINFO* parent, UINT flags) {
  if (!h || !ck) return MMSYSERR_INVALPARAM;
  size_t end = h->bytes.size();
  if (parent) {
    // A parent's recorded size may claim more than the file holds.
    unsigned long long parentEnd = static_cast<unsigned long long>(parent->dwDataOffset) + parent->cksize;
    // The bound is the parent's data offset plus its size, used only when it ends before the file
    // does.
    if (parentEnd < end) end = static_cast<size_t>(parentEnd);
  }
  const FOURCC wantId = ck->ckid;
  const FOURCC wantType = ck->fccType;
  size_t pos = h->pos;
  // A chunk is considered only when its full 8-byte header lies inside the bound.
  while (pos + 8 <= end) {
    const std::uint8_t* p = h->bytes.data() + pos;
    MMCKINFO found{};
    found.ckid = Le32(p);
    found.cksize = Le32(p + 4);
    found.dwDataOffset = static_cast<DWORD>(pos + 8);
    bool isForm = found.ckid == kRiff || found.ckid == kList;
    // The form type is read only when all 12 bytes fit; otherwise it stays zero from found{}.
    if (isForm && pos + 12 <= end) found.fccType = Le32(p + 8);
    bool match = true;
    // When both flags are given, MMIO_FINDRIFF decides.
    if (flags & MMIO_FINDRIFF) match = found.ckid == kRiff && isForm && pos + 12 <= end && found.fccType == wantType;
    else if (flags & MMIO_FINDCHUNK) match = found.ckid == wantId;
    if (match) {
      *ck = found;
      // The position lands after the header, and after the form type when one was read.
      h->pos = pos + 8 + (isForm && pos + 12 <= end ? 4 : 0);
      return MMSYSERR_NOERROR;
    }
    if (!(flags & (MMIO_FINDRIFF | MMIO_FINDCHUNK))) break;
    // Odd sizes are padded to even: a chunk at 12 with cksize 5 puts the next header at 12 + 8 + 5
    // + 1 = 26.
    unsigned long long next = static_cast<unsigned long long>(pos) + 8 + found.cksize + (found.cksize & 1);
    // A chunk that claims to run past the bound ends the search.
    if (next > end) break;
    pos = static_cast<size_t>(next);
  }
  return MMIOERR_CHUNKNOTFOUND;
}

MMRESULT mmioAscend(HMMIO h, MMCKINFO* ck, UINT) {
  if (!h || !ck) return MMSYSERR_INVALPARAM;
  // The parent bound plays no part here; only the file size clamps the new position.
  unsigned long long next = static_cast<unsigned long long>(ck->dwDataOffset) + ck->cksize + (ck->cksize & 1);
  if (next > h->bytes.size()) next = h->bytes.size();
  h->pos = static_cast<size_t>(next);
  return MMSYSERR_NOERROR;
}
