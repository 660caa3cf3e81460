// The frame of the stage: backgrounds, the map's two layers around the
// objects, pictures, effect objects and message windows, the screen effect,
// the status bar and the time, the caption, colour cycling and the screen
// colour. Drawing also removes what has finished (defeated characters,
// effects, windows, pictures) and scrolls the backgrounds.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "kit/colour_cycle.h"
#include "base/checked_at.h"
#include "base/shell_state.h"
#include "base/string_helpers.h"
#include "base/timing.h"
#include "data/stage/stage_data.h"
#include "data/system/stage_settings.h"
#include "data/system/system_data.h"
#include "records/progress.h"
#include "records/shell_queries.h"
#include "media/font/font.h"
#include "media/gfx/blit.h"
#include "media/gfx/draw_ops.h"
#include "media/gfx/fill.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/sprite_batch.h"
#include "media/gfx/surface.h"
#include "media/gfx/surface_table.h"
#include "stage/backgrounds.h"
#include "display/display_math.h"
#include "display/live_map.h"
#include "stage/scene_stage.h"
#include "stage/scr_effects.h"
#include "chara/sound_requests.h"
#include "stage/stage_display_host.h"
#include "stage/stage_draw_links.h"
#include "stage/stage_resources.h"
#include "stage/status_bar.h"
#include "kit/text_lines.h"

// While paused the backgrounds hold still; in every other state each call to Draw advances their
// scroll once, because Draw calls this before drawing anything.
void cSceneStage::ScrollBackgrounds() {
  if (State() == kStagePause) return;
  ScrollStageBackgrounds(CurrentData().liveStage->backgrounds);
}

void cSceneStage::DrawBackgrounds(DDSURFACEDATA* target, int layer) {
  DrawStageBackgrounds(target, CurrentData().liveStage->backgrounds, m_AxisX.position, m_AxisY.position, layer);
}

// Draws a 21 by 16 grid of 32-pixel cells, starting at the cell under the view's top-left corner,
// so the partly visible edge cells are covered too; for example view x 100 gives first column 3
// (100 >> 5) and an offset of 4 (100 & 31), so grid column 0 is drawn at x -4.
void cSceneStage::DrawMapLayer(DDSURFACEDATA* target, int layer) {
  const int vx = TruncToInt(m_AxisX.position), vy = TruncToInt(m_AxisY.position);
  DDBeginSprite(1);
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 21; ++c) {
      const int index = LiveMap.IndexOfCell((vx >> 5) + c, (vy >> 5) + r);
      if (index < 0) continue;
      const cEdBlock& block = LiveMap.BlockOf(index);
      // A negative index (no cell there) is skipped above; here a cell is skipped when it has no
      // graphic, belongs to the other layer, is hidden or fails its appearance test.
      if (block.graphic == 0 || block.layer != layer || block.hidden || !LiveMap.BlockAppears(index)) continue;
      block.DrawIcon(target, c * 32 - (vx & 31), r * 32 - (vy & 31));
    }
  }
  DDEndSprite();
}

// Walks m_lstPicture in step with PictureSurfaces and PictureSurfaceInfos, so the nth picture
// pairs with the nth surface and info; a picture of this layer whose Draw returns nonzero is
// finished and is erased together with its surface and info, which keeps the three lists aligned.
void cSceneStage::DrawPictures(DDSURFACEDATA* target, int layer, int frozen) {
  cStageDisplayHost host(*this);
  auto picture = m_lstPicture.begin();
  auto surface = PictureSurfaces.begin();
  auto info = PictureSurfaceInfos.begin();
  while (picture != m_lstPicture.end()) {
    DDSURFACEDATA* sd = surface != PictureSurfaces.end() ? &*surface : nullptr;
    if (picture->layer != layer || picture->Draw(target, sd, frozen, host) == 0) {
      ++picture;
      if (surface != PictureSurfaces.end()) ++surface;
      if (info != PictureSurfaceInfos.end()) ++info;
      continue;
    }
    picture = m_lstPicture.erase(picture);
    if (surface != PictureSurfaces.end()) {
      // The min keeps the unsigned byte count from wrapping below zero when it is already smaller
      // than this surface's size.
      PictureSurfaceBytes -= std::min(PictureSurfaceBytes, DDSurfaceBytes(&*surface));
      DDReleaseSurface(&*surface);
      surface = PictureSurfaces.erase(surface);
    }
    if (info != PictureSurfaceInfos.end()) info = PictureSurfaceInfos.erase(info);
  }
}

void cSceneStage::DrawStatusBar(DDSURFACEDATA* target) {
  if (!m_bStatusBar) return;
  StatusValues v = ProgressStatusValues(Progress);
  StageHeroGauges(v.hp, v.hpMax, v.sp, v.spMax);
  DrawStatusItems(target, settings::System(), v);
}

// The remaining time is drawn as three digits and never below 0; while it is between 1 and the
// stage's warning value, sound 13 is requested on frames where TickCounter(2, 0) is 1, and only
// when `play` is set.
void cSceneStage::DrawTime(DDSURFACEDATA* target, int play) {
  if (m_bNoTimeLimit) return;
  const int left = std::max(m_nTimeLeft, 0);
  DDDrawNumber(target, 272, 24, 32, 32, &SurfaceTable[51], 0, 160, 1, static_cast<DWORD>(left), 3, 0);
  const int warning = settings::Stage().timeWarning;
  if (m_nTimeLeft >= 1 && m_nTimeLeft <= warning && TickCounter(2, 0) == 1 && play) SendSoundRequest(13);
}

void cSceneStage::RunScrEffect(int frozen) {
  cStageDisplayHost host(*this);
  ::RunScrEffect(m_ScrEffect, host, frozen);
}

void cSceneStage::SetScreenColor(const std::int32_t (&params)[8]) { ::SetScreenColor(m_ScreenColour, params); }

void cSceneStage::ApplyScreenColor(int frozen) { ::ApplyScreenColor(m_ScreenColour, frozen); }

// Layers are drawn back to front, so later ones cover earlier ones: backgrounds 0, pictures 0, map
// 0, the objects, map 1, backgrounds 1, distance areas, hero overlay, pictures 1, effects, message
// windows, then the screen effect, status bar, time and caption. Until the stage is built, only
// the back buffer is cleared.
void cSceneStage::Draw(int still, int frozen, int play, int caption) {
  if (!DDStarted) return;
  if (!Built()) {
    DDClear(&BackBuffer, 16);
    return;
  }
  DDSURFACEDATA* target = &BackBuffer;
  // Set before anything is drawn, so the whole frame goes through it whenever a screen effect is
  // active.
  if (m_ScrEffect.number != 0) DDSetVirBackBuffer(1);
  ScrollBackgrounds();
  DrawBackgrounds(target, 0);
  // With hiding on pause, only the two background layers and the screen colour are drawn; a
  // nonzero `still` keeps the full frame.
  if (still == 0 && State() == kStagePause && settings::HideStageOnPause()) {
    DrawBackgrounds(target, 1);
    ApplyScreenColor(frozen);
    return;
  }
  DrawPictures(target, 0, frozen);
  DrawMapLayer(target, 0);
  DrawObjectPasses(*this, frozen);
  // An attempt that the hero's death path ended while it was drawn: the rest
  // of the frame is drawn frozen, so a new attempt starts as it would from
  // the title.
  if (!frozen && State() != kStagePlay) frozen = 1;
  DrawMapLayer(target, 1);
  DrawBackgrounds(target, 1);
  DrawStageDistanceAreas(target);
  DrawStageHeroOverlay(target);
  DrawPictures(target, 1, frozen);

  cStageDisplayHost host(*this);
  DDBeginSprite(1);
  for (auto it = m_lstEffect.begin(); it != m_lstEffect.end();) {
    // An effect whose Draw returns 1 is erased, and the iterator erase returns is used; std::next
    // is taken only for one that stays, so the loop never advances an erased iterator.
    it = it->Draw(target, frozen, host) == 1 ? m_lstEffect.erase(it) : std::next(it);
  }
  DDEndSprite();
  for (auto it = m_lstMsgWnd.begin(); it != m_lstMsgWnd.end();) {
    it = it->Draw(target, frozen, host) == 1 ? m_lstMsgWnd.erase(it) : std::next(it);
  }

  RunScrEffect(frozen);
  DrawStatusBar(target);
  DrawTime(target, play);
  if (caption) {
    // Caption text 27 for a run started from a stage file, 26 for test play, otherwise none.
    const int text = StartedWithStageFile() ? 27 : TestPlay ? 26 : -1;
    Font* font = MainFont();
    if (text >= 0 && font != nullptr) {
      const std::string& line = CheckedAt(settings::System().m_vecText, text);
      // Centred on x 320 at 16 pixels a character; 10 characters give x 320 - 80 = 240.
      font->Draw(target, 320 - CountChars(line) * 16 / 2, 456, line.c_str());
    }
  }
  // Both run after every layer, caption included, has been drawn.
  CycleColors();
  ApplyScreenColor(frozen);
}
