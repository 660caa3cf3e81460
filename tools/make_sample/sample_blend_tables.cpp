// The sample's translucency tables bmp\hbt\hbt00.dat to hbt23.dat, one per
// colour set, which 8-bit colour needs from its start on: entry
// (row x 256 + column) is the palette colour nearest to the half-and-half
// mix of colours row and column in that set's palette.
#include <cstdint>
#include <string>
#include <vector>

#include "make_sample/media_writers.h"
#include "make_sample/sample.h"
#include "platform/os/files.h"

namespace {

constexpr int kColourSets = 24;
// Entries 208 and up are the colour-cycling ranges: a mix never lands there.
constexpr int kStableColours = 208;

// The palette of a colour set, as the player recolours it: sets 0 to 11
// turn entries 16..207 by 16 a set; sets 12 and up repeat one row of 16
// over them.
std::vector<Rgb> SetPalette(int set) {
  const std::vector<Rgb>& source = SamplePalette();
  std::vector<Rgb> p = source;
  for (int k = 16; k < 208; ++k) {
    const int from = set <= 11 ? 16 + (k - 16 + 16 * set) % 192 : (set - 11) * 16 + (k - 16) % 16;
    p[static_cast<std::size_t>(k)] = source[static_cast<std::size_t>(from)];
  }
  return p;
}

std::uint8_t Nearest(const std::vector<Rgb>& p, int r, int g, int b) {
  int best = 1;
  long best2 = -1;
  for (int i = 1; i < kStableColours; ++i) {
    const Rgb& c = p[static_cast<std::size_t>(i)];
    const long dr = c.r - r, dg = c.g - g, db = c.b - b;
    const long d2 = dr * dr + dg * dg + db * db;
    if (best2 < 0 || d2 < best2) {
      best2 = d2;
      best = i;
    }
  }
  return static_cast<std::uint8_t>(best);
}

std::vector<std::uint8_t> BlendTable(int set) {
  const std::vector<Rgb> p = SetPalette(set);
  std::vector<std::uint8_t> table(65536, 0);
  for (int row = 1; row < 256; ++row) {
    for (int column = 1; column <= row; ++column) {
      const Rgb& a = p[static_cast<std::size_t>(row)];
      const Rgb& b = p[static_cast<std::size_t>(column)];
      const std::uint8_t mix = Nearest(p, (a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2);
      table[static_cast<std::size_t>(row) * 256 + column] = mix;
      table[static_cast<std::size_t>(column) * 256 + row] = mix;
    }
  }
  // The transparent colour mixes to the other colour.
  for (int i = 1; i < 256; ++i) {
    table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    table[static_cast<std::size_t>(i) * 256] = static_cast<std::uint8_t>(i);
  }
  return table;
}

std::string TablePath(int set) {
  const char digits[] = {static_cast<char>('0' + set / 10), static_cast<char>('0' + set % 10), '\0'};
  return std::string("bmp\\hbt\\hbt") + digits + ".dat";
}

bool WriteBlendTables(SampleGame&) {
  for (int set = 0; set < kColourSets; ++set)
    if (!WriteGameFile(TablePath(set), BlendTable(set))) return false;
  return true;
}

bool CheckBlendTables(SampleGame&) {
  for (int set = 0; set < kColourSets; ++set) {
    std::vector<std::uint8_t> bytes;
    if (!platform::ReadWholeFile(TablePath(set), bytes) || bytes.size() != 65536) return false;
  }
  return true;
}

const SamplePartRegistrar registrar({55, "translucency tables", WriteBlendTables, CheckBlendTables});

}  // namespace
