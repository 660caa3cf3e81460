// Locked pixels as the software effects see them: one view per surface,
// and the rules of the pixel personality that decide which source pixels
// are transparent. The effects lock through cDDLock and hand these views
// to their pixel loops.
#pragma once

#include <cstdint>

namespace fx {

enum class Personality {
  kDirect3D32,   // ARGB, a colour-keyed texel is alpha 0
  kDirectDraw8,  // palette indices
  kDirectDraw32  // xRGB, the colour key compares the RGB bits
};

struct PixelView {
  uint8_t* bits = nullptr;
  int pitch = 0;  // in pixels
  int width = 0;
  int height = 0;
  int depth = 32;  // 8 or 32

  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint32_t* Row32(int y) const {
    return reinterpret_cast<uint32_t*>(bits) + static_cast<std::ptrdiff_t>(y) * pitch;
  }
  uint8_t* Row8(int y) const { return bits + static_cast<std::ptrdiff_t>(y) * pitch; }
  uint32_t Get(int x, int y) const { return depth == 8 ? Row8(y)[x] : Row32(y)[x]; }
  void Set(int x, int y, uint32_t v) const {
    if (depth == 8) {
      Row8(y)[x] = static_cast<uint8_t>(v);
    } else {
      Row32(y)[x] = v;
    }
  }
};

struct PixelRules {
  Personality mode = Personality::kDirect3D32;
  uint32_t transparent = 0;  // the DirectDraw key value (palette index at 8 bits)

  bool Is8() const { return mode == Personality::kDirectDraw8; }
  bool IsD3D() const { return mode == Personality::kDirect3D32; }
  // The transparent source pixel of the filters, the lens and the rotation.
  bool IsTransparent(uint32_t pixel) const {
    switch (mode) {
      case Personality::kDirect3D32: return (pixel >> 24) == 0;
      case Personality::kDirectDraw8: return (pixel & 0xFF) == (transparent & 0xFF);
      case Personality::kDirectDraw32: return (pixel & 0xFFFFFF) == (transparent & 0xFFFFFF);
    }
    return false;
  }
  // The key value itself (the rotation compares with it under both back ends;
  // under Direct3D it is 0, the colour-keyed texel).
  bool IsKeyValue(uint32_t pixel) const {
    if (mode == Personality::kDirect3D32) return pixel == 0;
    return IsTransparent(pixel);
  }
};

inline uint32_t Red(uint32_t p) { return (p >> 16) & 0xFF; }
inline uint32_t Green(uint32_t p) { return (p >> 8) & 0xFF; }
inline uint32_t Blue(uint32_t p) { return p & 0xFF; }
inline uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }
// Bytes 2, 1, 0 replaced, byte 3 kept from the old pixel.
inline uint32_t KeepAlpha(uint32_t old, uint32_t rgb) { return (old & 0xFF000000u) | (rgb & 0xFFFFFFu); }

}  // namespace fx
