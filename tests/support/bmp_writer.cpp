/*
 * Builds BMP file images as byte strings for the tests. Each writer starts from the same header (a
 * 14-byte file header, a 40-byte info header and, for 8-bit images, a colour table), then writes
 * pixel rows from the last row up to the first. Rows of 8- and 24-bit images are padded to a
 * multiple of four bytes. Picture turns rows of letters into the index vector Bmp8 expects, and
 * TestPalette supplies its table.
 */
#include "support/bmp_writer.h"

namespace qmtest {

namespace {

// Little-endian: low byte first; only the low 16 bits of v are written.
void Put16(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v & 255);
  s += static_cast<char>((v >> 8) & 255);
}
// For example, 0x12345678 comes out as the bytes 78 56 34 12.
void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// The pixel offset is 14 + 40 + 4 per table entry, e.g. 1078 for 256 entries; the height is
// written positive, matching the bottom-up rows; compression is 0, followed by the resolution
// fields and the count of table entries.
std::string Header(int w, int h, int bpp, int tableEntries, size_t imageBytes) {
  std::string s = "BM";
  const std::uint32_t offset = 14 + 40 + 4 * tableEntries;
  Put32(s, static_cast<std::uint32_t>(offset + imageBytes));
  Put32(s, 0);
  Put32(s, offset);
  Put32(s, 40);
  Put32(s, static_cast<std::uint32_t>(w));
  Put32(s, static_cast<std::uint32_t>(h));
  Put16(s, 1);
  Put16(s, static_cast<std::uint32_t>(bpp));
  Put32(s, 0);
  Put32(s, static_cast<std::uint32_t>(imageBytes));
  Put32(s, 2835);
  Put32(s, 2835);
  Put32(s, static_cast<std::uint32_t>(tableEntries));
  Put32(s, 0);
  return s;
}

}  // namespace

std::vector<std::uint32_t> TestPalette(int count) {
  std::vector<std::uint32_t> t;
  for (int i = 0; i < count; ++i) t.push_back(TestColour(i));
  return t;
}

std::string Bmp8(int w, int h, const std::vector<std::uint8_t>& indices, const std::vector<std::uint32_t>& table) {
  // Rounds w up to a multiple of four, e.g. w = 5 gives 8, so three zero bytes end each row.
  int stride = (w + 3) & ~3;
  std::string s = Header(w, h, 8, static_cast<int>(table.size()), static_cast<size_t>(stride) * h);
  // A 0xRRGGBB word comes out as blue, green, red and a zero fourth byte.
  for (std::uint32_t c : table) Put32(s, c & 0xFFFFFF);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < stride; ++x) s += static_cast<char>(x < w ? indices[static_cast<size_t>(y) * w + x] : 0);
  }
  return s;
}

std::string Bmp24(int w, int h, const std::vector<std::uint32_t>& rgb) {
  // For example, w = 3 gives 9 bytes rounded up to 12.
  int stride = (w * 3 + 3) & ~3;
  std::string s = Header(w, h, 24, 0, static_cast<size_t>(stride) * h);
  for (int y = h - 1; y >= 0; --y) {
    int n = 0;
    for (int x = 0; x < w; ++x, n += 3) {
      std::uint32_t c = rgb[static_cast<size_t>(y) * w + x];
      s += static_cast<char>(c & 255);
      s += static_cast<char>((c >> 8) & 255);
      s += static_cast<char>((c >> 16) & 255);
    }
    for (; n < stride; ++n) s += '\0';
  }
  return s;
}

std::string Bmp32(int w, int h, const std::vector<std::uint32_t>& rgb, std::uint8_t fourth) {
  // Four bytes per pixel keep every row a multiple of four, so no padding is added.
  std::string s = Header(w, h, 32, 0, static_cast<size_t>(w) * h * 4);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      std::uint32_t c = rgb[static_cast<size_t>(y) * w + x];
      s += static_cast<char>(c & 255);
      s += static_cast<char>((c >> 8) & 255);
      s += static_cast<char>((c >> 16) & 255);
      s += static_cast<char>(fourth);
    }
  }
  return s;
}

std::vector<std::uint8_t> Picture(const std::vector<std::string>& rows) {
  std::vector<std::uint8_t> out;
  for (const std::string& r : rows) {
    // For example, "a.c" gives 1, 0, 3; rows are joined end to end, so they must share one width
    // for Bmp8.
    for (char c : r) out.push_back(c == '.' ? 0 : static_cast<std::uint8_t>(c - 'a' + 1));
  }
  return out;
}

}  // namespace qmtest
