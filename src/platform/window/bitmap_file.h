// Bitmap (BMP) files as the graphics layer reads them: every depth through
// SDL_image; an indexed bitmap keeps its indices and its colour table as the
// file has it (a short table stays short).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

struct BitmapImage {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;                   // as stored in the file: 1, 4, 8, 16, 24 or 32
  std::vector<std::uint8_t> indices;      // bitsPerPixel <= 8: one index per pixel, top-down rows
  std::vector<std::uint32_t> colours;     // every depth: 0xFFRRGGBB per pixel, top-down rows
  std::vector<std::uint32_t> colourTable; // indexed bitmaps: 0x00RRGGBB, as many entries as the file holds

  bool Indexed() const { return bitsPerPixel <= 8; }
  // The bytes of row y as a device-independent bitmap of the file's depth
  // holds them (blue, green, red order), for copies that take raw bytes.
  std::uint8_t RawRowByte(int y, int byteIndex) const;
};

// Reads a bitmap named the Windows way. False for a missing, damaged or
// absurdly large file (the header is checked before anything is decoded).
bool LoadBitmapFile(std::string_view winPath, BitmapImage& out);

// Width and height from the header only.
bool ReadBitmapSize(std::string_view winPath, int& width, int& height);

}  // namespace platform
