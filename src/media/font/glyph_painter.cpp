/*
 * Paints rasterised glyph coverage into one surface. The first Paint with pixels locks the surface
 * and keeps a view, each glyph is clipped to that view, and Release unlocks the surface so it can
 * be used again.
 */
#include "media/font/glyph_painter.h"

#include <algorithm>

#include "media/gfx/fx/fx_lock.h"

namespace {

inline uint32_t Div255(uint32_t t) {
  t += 128;
  // Rounded division by 255: 65025 (255 x 255) gives 255, and 0 gives 0.
  return (t + (t >> 8)) >> 8;
}

// The text colour with coverage a laid over the pixel (Porter-Duff over), so
// that text drawn into a transparent cache looks the same when blitted as
// text drawn straight onto the screen.
inline uint32_t Over(uint32_t colour, uint32_t a, uint32_t dst) {
  if (a == 255) return 0xFF000000u | (colour & 0xFFFFFF);
  const uint32_t da = dst >> 24;
  const uint32_t keep = Div255(da * (255 - a));  // dst alpha left after the text
  const uint32_t outA = a + keep;
  // Example: over a transparent pixel with a = 128, keep is 0, so each channel stays the text
  // colour at alpha 128. Over an opaque pixel, keep is 127 and alpha ends at 255.
  if (outA == 0) return 0;
  auto channel = [&](int shift) {
    const uint32_t s = (colour >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    return (s * a + d * keep + outA / 2) / outA;
  };
  return (outA << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

}  // namespace

GlyphPainter::GlyphPainter(DDSURFACEDATA* surface, DWORD colourValue, bool blendCoverage)
    : surface_(surface), colour_(colourValue), blend_(blendCoverage) {}

void GlyphPainter::Release() {
  lock_.Unlock();
  view_ = fx::PixelView();
  tried_ = false;
}

void GlyphPainter::Paint(const platform::GlyphImage& glyph, int x, int y) {
  if (glyph.coverage.empty()) return;
  if (!tried_) {
    tried_ = true;
    if (surface_ != nullptr) {
      lock_.Lock(surface_);
      view_ = fx::ViewOf(lock_);
    }
  }
  // If the lock failed, every Paint does nothing until Release resets the attempt.
  if (view_.bits == nullptr) return;
  const int gx = x + glyph.left, gy = y + glyph.top;
  // Example: a glyph starting at gx = -3 skips its first 3 columns.
  const int i0 = std::max(0, -gx), i1 = std::min(glyph.width, view_.width - gx);
  const int j0 = std::max(0, -gy), j1 = std::min(glyph.height, view_.height - gy);
  for (int j = j0; j < j1; ++j) {
    const uint8_t* cov = glyph.coverage.data() + static_cast<size_t>(j) * glyph.width;
    if (view_.depth == 8) {
      uint8_t* row = view_.Row8(gy + j) + gx;
      for (int i = i0; i < i1; ++i) {
        // 8-bit and unblended pixels take the colour only where coverage is at least 128, and
        // 8-bit pixels get only its low byte.
        if (cov[i] >= 128) row[i] = static_cast<uint8_t>(colour_);
      }
    } else if (blend_) {
      uint32_t* row = view_.Row32(gy + j) + gx;
      for (int i = i0; i < i1; ++i) {
        if (cov[i] != 0) row[i] = Over(colour_, cov[i], row[i]);
      }
    } else {
      uint32_t* row = view_.Row32(gy + j) + gx;
      for (int i = i0; i < i1; ++i) {
        if (cov[i] >= 128) row[i] = colour_;
      }
    }
  }
}
