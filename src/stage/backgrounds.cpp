/*
 * Scrolls and draws the stage's background entries. ScrollStageBackgrounds advances the offsets of
 * each auto-scrolling entry that has a picture, by one step per call. DrawStageBackgrounds works
 * out a source position in each shown entry's picture for the requested layer, from either that
 * offset or the view times a parallax ratio. TilePicture then repeats the picture across the
 * 640x480 screen from there. Pictures are chosen by list position, so an entry's place in the list
 * picks its surface.
 */
#include "stage/backgrounds.h"

#include <algorithm>
#include <cstdint>

#include "media/gfx/blit.h"
#include "media/gfx/fill.h"
#include "media/gfx/surface.h"
#include "media/gfx/surface_table.h"
#include "display/display_math.h"

namespace {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
// A margin of 10 cells of 32 pixels is taken off the view before a picture position is worked out.
constexpr int kMarginPixels = 10 * 32;
// Limits the rows and columns TilePicture draws in one call.
constexpr int kMaxTiles = 1000;
constexpr int kFirstBackgroundSurface = 55;
constexpr int kBackgroundSurfaces = 8;

// The picture of background entry i: surfaces 55 to 62, one per entry of the
// first eight; later entries have none.
DDSURFACEDATA* BackgroundSurface(size_t i) {
  if (i >= kBackgroundSurfaces) return nullptr;
  DDSURFACEDATA* sd = &SurfaceTable[kFirstBackgroundSurface + i];
  if (sd->nWidth <= 0 || sd->nHeight <= 0 || DDSurfacePixels(sd) == nullptr) return nullptr;
  return sd;
}

// A coordinate brought into [0, size).
int Wrap(std::int64_t v, int size) {
  // % keeps the sign of v, so a negative remainder is moved up by one size: Wrap(-5, 100) is 95.
  const std::int64_t m = v % size;
  return static_cast<int>(m < 0 ? m + size : m);
}

// The picture tiled over the screen from source position (sx0, sy0).
void TilePicture(DDSURFACEDATA* target, DDSURFACEDATA* picture, int sx0, int sy0, int key) {
  const int w = picture->nWidth, h = picture->nHeight;
  int sy = sy0;
  for (int y = 0, rows = 0; y < kScreenH && rows < kMaxTiles; ++rows) {
    const int th = h - sy;
    int sx = sx0;
    for (int x = 0, cols = 0; x < kScreenW && cols < kMaxTiles; ++cols) {
      // Only the first row and column start partway into the picture and so are shorter. With
      // width 100 and sx0 30, the first tile is 70 pixels wide and the rest are 100.
      const int tw = w - sx;
      DDBlt(target, x, y, tw, th, picture, sx, sy, key);
      x += tw;
      sx = 0;
    }
    y += th;
    sy = 0;
  }
}

}  // namespace

void ScrollStageBackgrounds(std::vector<cStageBg>& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    cStageBg& bg = list[i];
    DDSURFACEDATA* picture = BackgroundSurface(i);
    if (picture == nullptr) continue;
    if (bg.xAuto) {
      // The offset moves against the speed and wraps by one picture size: width 100, offset 5 and
      // speed 10 give -5 + 100 = 95.
      bg.xOffset -= bg.xRatio;
      if (bg.xOffset < 0) {
        bg.xOffset += picture->nWidth;
      } else if (bg.xOffset >= picture->nWidth) {
        bg.xOffset -= picture->nWidth;
      }
    }
    if (bg.yAuto) {
      bg.yOffset -= bg.yRatio;
      if (bg.yOffset < 0) {
        bg.yOffset += picture->nHeight;
      } else if (bg.yOffset >= picture->nHeight) {
        bg.yOffset -= picture->nHeight;
      }
    }
  }
}

void DrawStageBackgrounds(DDSURFACEDATA* target, const std::vector<cStageBg>& list, double viewX, double viewY,
                          int layer) {
  // When no entry is shown at all, layer 0 is simply filled with colour 16.
  if (layer == 0 && std::none_of(list.begin(), list.end(), [](const cStageBg& bg) { return bg.shown != 0; })) {
    DDFillRect(target, 0, 0, kScreenW, kScreenH, 16);
    return;
  }
  int drawn = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const cStageBg& bg = list[i];
    if (!bg.shown || bg.layer != layer) continue;
    // drawn also counts fills, so a picture that follows a fill on layer 0 is drawn keyed.
    const int key = layer == 0 && drawn == 0 ? 0 : 1;
    if (bg.fill) {
      DDFillRect(target, 0, 0, kScreenW, kScreenH, static_cast<DWORD>(bg.fillColour));
      ++drawn;
      continue;
    }
    DDSURFACEDATA* picture = BackgroundSurface(i);
    if (picture == nullptr) continue;
    // Auto entries add their scroll offset to the view; the others scale the view by their ratio.
    // X rounds the view and y truncates it. For example, viewX 1000 with ratio 0.5 gives (1000 -
    // 320) * 0.5 = 340.
    const double x0 = bg.xAuto ? viewX + bg.xOffset - kMarginPixels
                               : (TruncToInt(viewX + 0.5) - static_cast<double>(kMarginPixels)) * bg.xRatio;
    const double y0 = bg.yAuto ? viewY + bg.yOffset - kMarginPixels
                               : (TruncToInt(viewY) - static_cast<double>(kMarginPixels)) * bg.yRatio;
    TilePicture(target, picture, Wrap(TruncToInt(x0), picture->nWidth), Wrap(TruncToInt(y0), picture->nHeight), key);
    ++drawn;
  }
  // Covers the case where shown entries exist but none had a picture, so layer 0 is still filled.
  if (layer == 0 && drawn == 0) DDFillRect(target, 0, 0, kScreenW, kScreenH, 16);
}
