// Bitmap files written by the tests' own code (bottom-up rows, as Windows
// writes them), and a test palette whose 256 colours all differ.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qmtest {

// Colour of test palette entry i (all 256 distinct; entry 0 is the
// transparent colour of the test games).
inline std::uint32_t TestColour(int i) {
  return (static_cast<std::uint32_t>(i) << 16) | (static_cast<std::uint32_t>(255 - i) << 8) |
         static_cast<std::uint32_t>((i * 7 + 3) & 255);
}
std::vector<std::uint32_t> TestPalette(int count = 256);

// BMP files (bottom-up rows, as Windows writes them).
std::string Bmp8(int w, int h, const std::vector<std::uint8_t>& indices, const std::vector<std::uint32_t>& table);
std::string Bmp24(int w, int h, const std::vector<std::uint32_t>& rgb);
// The fourth byte of each pixel is written as given by `fourth`.
std::string Bmp32(int w, int h, const std::vector<std::uint32_t>& rgb, std::uint8_t fourth);
// An indexed picture from rows of characters: '.' is index 0, 'a'.. is 1..
std::vector<std::uint8_t> Picture(const std::vector<std::string>& rows);

}  // namespace qmtest
