// The multimedia file functions for RIFF files, over a file read whole into
// memory. Chunk walks never leave the file or the parent chunk; a read
// returns only the bytes that are there.
#pragma once

#include "platform/os/win_types.h"

struct HMMIO__;
using HMMIO = HMMIO__*;
using FOURCC = DWORD;

struct MMCKINFO {
  FOURCC ckid;
  DWORD cksize;
  FOURCC fccType;
  DWORD dwDataOffset;
  DWORD dwFlags;
};

constexpr inline FOURCC mmioFOURCC(char a, char b, char c, char d) {
  return static_cast<FOURCC>(static_cast<BYTE>(a)) | (static_cast<FOURCC>(static_cast<BYTE>(b)) << 8) |
         (static_cast<FOURCC>(static_cast<BYTE>(c)) << 16) | (static_cast<FOURCC>(static_cast<BYTE>(d)) << 24);
}

constexpr DWORD MMIO_READ = 0x00000000;
constexpr DWORD MMIO_ALLOCBUF = 0x00010000;
constexpr UINT MMIO_FINDCHUNK = 0x0010;
constexpr UINT MMIO_FINDRIFF = 0x0020;
constexpr MMRESULT MMIOERR_CHUNKNOTFOUND = 265;
constexpr MMRESULT MMIOERR_CANNOTSEEK = 266;
constexpr MMRESULT MMIOERR_CANNOTOPEN = 259;

// Opens a CP932 Windows-style path for reading; null when it cannot.
HMMIO mmioOpenA(const char* fileName, void* info, DWORD flags);
MMRESULT mmioClose(HMMIO h, UINT flags);
// Bytes read (fewer at the end of the file), -1 on a bad handle.
LONG mmioRead(HMMIO h, char* buffer, LONG count);
// SEEK_SET, SEEK_CUR or SEEK_END; the new position or -1.
LONG mmioSeek(HMMIO h, LONG offset, int origin);
// MMIO_FINDRIFF finds a "RIFF" chunk of the given form type, MMIO_FINDCHUNK
// a chunk of the given id, each from the current position up to the end of
// the parent (or of the file); 0 finds the next chunk. On success the
// position is the chunk's data (after the form type for RIFF chunks).
MMRESULT mmioDescend(HMMIO h, MMCKINFO* ck, const MMCKINFO* parent, UINT flags);
// Moves past the end of the chunk (and its pad byte).
MMRESULT mmioAscend(HMMIO h, MMCKINFO* ck, UINT flags);
