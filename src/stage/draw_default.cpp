// Until the stage drawing exists: a plain frame of the stage (layer-0
// backgrounds, the map's two layers around the objects, the caption), with
// nothing animated or counted.
#include <string>

#include "base/checked_at.h"
#include "base/string_helpers.h"
#include "data/data_context.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "front/shell_queries.h"
#include "media/font/font.h"
#include "media/gfx/blit.h"
#include "media/gfx/fill.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/surface_table.h"
#include "base/shell_state.h"
#include "stage/live_map.h"
#include "stage/scene_stage.h"
#include "stage/stage_objects.h"
#include "stage/text_lines.h"

namespace {

// Draws the first eight backgrounds that are shown and on layer 0, in order. A fill background
// covers the whole 640x480 frame. A picture background comes from SurfaceTable[55 + i] and is
// tiled over the frame, scrolled by the axis positions times its ratios. Pictures after the first
// drawn one are blitted with flag 1.
void DrawBackgrounds(const cScrollAxis& ax, const cScrollAxis& ay) {
  const cStageData& stage = *CurrentData().liveStage;
  bool drawn = false;
  for (std::size_t i = 0; i < stage.backgrounds.size() && i < 8; ++i) {
    const cStageBg& bg = stage.backgrounds[i];
    if (!bg.shown || bg.layer != 0) continue;
    if (bg.fill) {
      DDFillRect(&BackBuffer, 0, 0, 640, 480, static_cast<DWORD>(bg.fillColour));
      drawn = true;
      continue;
    }
    DDSURFACEDATA* picture = &SurfaceTable[55 + i];
    const int w = picture->nWidth, h = picture->nHeight;
    if (w <= 0 || h <= 0) continue;
    const int x0 = static_cast<int>((static_cast<int>(ax.position + 0.5) - 320) * bg.xRatio);
    const int y0 = static_cast<int>((static_cast<int>(ay.position) - 320) * bg.yRatio);
    // This wraps the offset into [0, w) even when x0 is negative. For example, x0 = -10 and w = 64
    // give 54, so tiles start at x = -54.
    const int sx = ((x0 % w) + w) % w, sy = ((y0 % h) + h) % h;
    for (int y = -sy; y < 480; y += h)
      for (int x = -sx; x < 640; x += w) DDBlt(&BackBuffer, x, y, w, h, picture, 0, 0, drawn ? 1 : 0);
    drawn = true;
  }
  // When no background drew anything, the frame is filled with 16.
  if (!drawn) DDFillRect(&BackBuffer, 0, 0, 640, 480, 16);
}

void DrawMapLayer(const cScrollAxis& ax, const cScrollAxis& ay, int layer) {
  const int vx = static_cast<int>(ax.position), vy = static_cast<int>(ay.position);
  // The loop covers 21x16 cells of 32 pixels, one more column than the screen holds. For vx = 100,
  // cells start at column 3 and are drawn from x = -4.
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 21; ++c) {
      const int index = LiveMap.IndexOfCell((vx >> 5) + c, (vy >> 5) + r);
      // A negative index lies outside the map.
      if (index < 0) continue;
      const cEdBlock& block = LiveMap.BlockOf(index);
      if (block.graphic == 0 || block.layer != layer || block.hidden || !LiveMap.BlockAppears(index)) continue;
      block.DrawIcon(&BackBuffer, c * 32 - (vx & 31), r * 32 - (vy & 31));
    }
  }
}

void DrawCaption() {
  const cSystemData& system = *CurrentData().systemData;
  // Text 27 is used when play started from a stage file, 26 in test play, and none otherwise.
  const int text = StartedWithStageFile() ? 27 : TestPlay ? 26 : -1;
  Font* font = MainFont();
  if (text < 0 || font == nullptr) return;
  const std::string& caption = CheckedAt(system.m_vecText, text);
  // Centred at 16 pixels per character: 10 characters start at x = 240.
  font->Draw(&BackBuffer, 320 - CountChars(caption) * 16 / 2, 456, caption.c_str());
}

}  // namespace

void cSceneStage::Draw(int, int, int, int caption) {
  if (!DDStarted) return;
  if (!Built()) {
    DDClear(&BackBuffer, 16);
    return;
  }
  DrawBackgrounds(m_AxisX, m_AxisY);
  DrawMapLayer(m_AxisX, m_AxisY, 0);
  DrawStageObjects(*this);
  // Layer 1 is drawn after the objects, so its blocks cover them.
  DrawMapLayer(m_AxisX, m_AxisY, 1);
  if (caption) DrawCaption();
}
