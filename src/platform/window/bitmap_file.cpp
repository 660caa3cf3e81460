/*
 * Loads BMP files in two stages. The header is first parsed and bounded by hand, and then
 * SDL_image decodes the whole file. The result is stored as opaque 0xFFRRGGBB colours for every
 * pixel; an 8-bit paletted surface also keeps its indices and colour table. RawRowByte rebuilds
 * raw row bytes of the file's depth from those arrays. ReadBitmapSize reads only the first 54
 * bytes and shares the header checks.
 */
#include "platform/window/bitmap_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>

#include "platform/os/files.h"

namespace platform {
namespace {

// Larger bitmaps are refused before decoding so that a damaged header can
// never ask for a huge allocation.
constexpr int kMaxSide = 16384;
// 16384 x 4096 = 64 Mi pixels passes, while 16384 x 4097 is refused even though both sides are
// within kMaxSide.
constexpr std::int64_t kMaxPixels = 64LL * 1024 * 1024;

std::uint32_t ReadLe32(const std::uint8_t* p) {
  // p[3] is widened before the 24-bit shift so a set high bit does not overflow int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t ReadLe16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

struct BitmapHeader {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
};

bool ParseHeader(const std::vector<std::uint8_t>& data, BitmapHeader& h) {
  // 26 bytes hold the 14-byte file header plus a 12-byte core header.
  if (data.size() < 26 || data[0] != 'B' || data[1] != 'M') return false;
  std::uint32_t infoSize = ReadLe32(&data[14]);
  std::int64_t w, hh;
  int bpp;
  // A 12-byte core header has 16-bit width and height. Any other size is read as an info header of
  // 40 bytes or more with 32-bit fields.
  if (infoSize == 12) {
    w = ReadLe16(&data[18]);
    hh = static_cast<std::int16_t>(ReadLe16(&data[20]));
    bpp = ReadLe16(&data[24]);
  } else {
    if (infoSize < 40 || data.size() < 14 + 40) return false;
    w = static_cast<std::int32_t>(ReadLe32(&data[18]));
    hh = static_cast<std::int32_t>(ReadLe32(&data[22]));
    bpp = ReadLe16(&data[28]);
  }
  // A negative height marks top-down rows; only the size matters here.
  if (hh < 0) hh = -hh;
  // Width and height are 64-bit here, so their product cannot overflow before the pixel limit is
  // checked.
  if (w <= 0 || hh <= 0 || w > kMaxSide || hh > kMaxSide || w * hh > kMaxPixels) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  h.width = static_cast<int>(w);
  h.height = static_cast<int>(hh);
  h.bitsPerPixel = bpp;
  return true;
}

}  // namespace

std::uint8_t BitmapImage::RawRowByte(int y, int byteIndex) const {
  if (y < 0 || y >= height || byteIndex < 0) return 0;
  if (Indexed()) {
    if (bitsPerPixel == 8) return byteIndex < width ? indices[static_cast<size_t>(y) * width + byteIndex] : 0;
    // Packed 1- or 4-bit rows.
    int perByte = 8 / bitsPerPixel;
    std::uint8_t out = 0;
    for (int k = 0; k < perByte; ++k) {
      int x = byteIndex * perByte + k;
      std::uint8_t v = x < width ? indices[static_cast<size_t>(y) * width + x] : 0;
      out = static_cast<std::uint8_t>((out << bitsPerPixel) | (v & ((1 << bitsPerPixel) - 1)));
    }
    return out;
  }
  int bytesPerPixel = bitsPerPixel / 8;
  int x = byteIndex / bytesPerPixel;
  int part = byteIndex % bytesPerPixel;
  if (x >= width) return 0;
  std::uint32_t c = colours[static_cast<size_t>(y) * width + x];
  if (bitsPerPixel == 16) {
    // Five bits per channel, red highest: pure red 0xFFFF0000 gives 0x7C00, so byte 0 is 0x00 and
    // byte 1 is 0x7C.
    std::uint16_t v = static_cast<std::uint16_t>((((c >> 19) & 31) << 10) | (((c >> 11) & 31) << 5) | ((c >> 3) & 31));
    return static_cast<std::uint8_t>(part == 0 ? v : v >> 8);
  }
  // The fourth byte of a 32-bit pixel is always 0.
  if (part == 3) return 0;
  return static_cast<std::uint8_t>(c >> (8 * part));  // blue, green, red
}

bool ReadBitmapSize(std::string_view winPath, int& width, int& height) {
  FILE* f = OpenFile(winPath, "rb");
  if (!f) return false;
  // 54 bytes hold the file header and a 40-byte info header. A shorter file is cut to what was
  // read, so the header checks see its true size.
  std::vector<std::uint8_t> head(54);
  size_t n = std::fread(head.data(), 1, head.size(), f);
  std::fclose(f);
  head.resize(n);
  BitmapHeader h;
  if (!ParseHeader(head, h)) return false;
  width = h.width;
  height = h.height;
  return true;
}

bool LoadBitmapFile(std::string_view winPath, BitmapImage& out) {
  std::vector<std::uint8_t> data;
  if (!ReadWholeFile(winPath, data)) return false;
  BitmapHeader header;
  if (!ParseHeader(data, header)) return false;

  SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  if (!rw) return false;
  // The 1 makes SDL close rw whether or not decoding succeeds.
  SDL_Surface* s = IMG_LoadTyped_RW(rw, 1, "BMP");
  if (!s) return false;
  // A decode whose size disagrees with the checked header is refused.
  if (s->w != header.width || s->h != header.height) {
    SDL_FreeSurface(s);
    return false;
  }

  BitmapImage img;
  img.width = s->w;
  img.height = s->h;
  img.bitsPerPixel = header.bitsPerPixel;
  const size_t count = static_cast<size_t>(s->w) * s->h;
  img.colours.resize(count);

  // Only an 8-bit paletted surface keeps its indices; any other result is taken as true colour.
  if (s->format->palette && s->format->BitsPerPixel == 8) {
    SDL_Palette* pal = s->format->palette;
    img.colourTable.resize(static_cast<size_t>(pal->ncolors));
    for (int i = 0; i < pal->ncolors; ++i) {
      const SDL_Color& c = pal->colors[i];
      img.colourTable[i] = (static_cast<std::uint32_t>(c.r) << 16) | (c.g << 8) | c.b;
    }
    img.indices.resize(count);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
      // Rows are copied one at a time because pitch may include padding past the width.
      const std::uint8_t* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
      std::memcpy(&img.indices[static_cast<size_t>(y) * s->w], row, static_cast<size_t>(s->w));
    }
    SDL_UnlockSurface(s);
    for (size_t i = 0; i < count; ++i) {
      std::uint8_t k = img.indices[i];
      // An index beyond a short table gives black.
      std::uint32_t rgb = k < img.colourTable.size() ? img.colourTable[k] : 0;
      img.colours[i] = 0xFF000000u | rgb;
    }
    // Keeps Indexed() true exactly when indices were filled.
    if (img.bitsPerPixel > 8) img.bitsPerPixel = 8;
  } else {
    // Keeps Indexed() false here, since no indices are stored on this path.
    if (img.bitsPerPixel <= 8) img.bitsPerPixel = 24;  // SDL decoded it as true colour
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) {
      SDL_FreeSurface(s);
      return false;
    }
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
      const std::uint32_t* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch);
      // A bitmap is opaque: whatever the fourth byte of a 32-bit file holds.
      for (int x = 0; x < argb->w; ++x) img.colours[static_cast<size_t>(y) * argb->w + x] = row[x] | 0xFF000000u;
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
  }
  SDL_FreeSurface(s);
  // out is replaced only on success; every failure leaves it as it was.
  out = std::move(img);
  return true;
}

}  // namespace platform
