// Paints rasterised glyphs onto one surface, in place of GDI's TextOut and
// the Direct3D font's sprite: under Direct3D the coverage is the alpha of
// the text colour, blended over what is there; under DirectDraw glyphs are
// binary, so that the colour-keyed work surface never mixes with the key.
// The surface is locked on the first glyph and released by Release().
#pragma once

#include "media/gfx/dd_lock.h"
#include "media/gfx/fx/fx_pixels.h"
#include "media/gfx/gfx_types.h"
#include "platform/dialog/glyphs.h"

class GlyphPainter {
 public:
  // colourValue: ARGB under Direct3D, the surface's pixel value under DirectDraw.
  GlyphPainter(DDSURFACEDATA* surface, DWORD colourValue, bool blendCoverage);
  ~GlyphPainter() { Release(); }
  GlyphPainter(const GlyphPainter&) = delete;
  GlyphPainter& operator=(const GlyphPainter&) = delete;

  // The glyph with its cell's top-left at (x, y).
  void Paint(const platform::GlyphImage& glyph, int x, int y);
  void Release();

 private:
  DDSURFACEDATA* surface_;
  DWORD colour_;
  bool blend_;
  bool tried_ = false;
  cDDLock lock_;
  fx::PixelView view_;
};
