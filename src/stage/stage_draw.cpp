// The frame of the stage: backgrounds, the map's two layers around the
// objects, pictures, effect objects and message windows, the screen effect,
// the status bar and the time, the caption, colour cycling and the screen
// colour. Drawing also removes what has finished (defeated characters,
// effects, windows, pictures) and scrolls the backgrounds.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "app/colour_cycle.h"
#include "base/checked_at.h"
#include "base/shell_state.h"
#include "base/string_helpers.h"
#include "base/timing.h"
#include "data/stage/stage_data.h"
#include "data/system/stage_settings.h"
#include "data/system/system_data.h"
#include "front/progress.h"
#include "front/shell_queries.h"
#include "media/font/font.h"
#include "media/gfx/blit.h"
#include "media/gfx/draw_ops.h"
#include "media/gfx/fill.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/sprite_batch.h"
#include "media/gfx/surface.h"
#include "media/gfx/surface_table.h"
#include "stage/display_math.h"
#include "stage/live_map.h"
#include "stage/scene_stage.h"
#include "stage/scr_effects.h"
#include "stage/sound_requests.h"
#include "stage/stage_display_host.h"
#include "stage/stage_draw_links.h"
#include "stage/stage_resources.h"
#include "stage/text_lines.h"

namespace {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr int kMarginPixels = 10 * 32;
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
      const int tw = w - sx;
      DDBlt(target, x, y, tw, th, picture, sx, sy, key);
      x += tw;
      sx = 0;
    }
    y += th;
    sy = 0;
  }
}

Font* SmallFont() {
  Font* font = &FontTable[0];
  const bool created = std::find(FontList.begin(), FontList.end(), font) != FontList.end();
  return created && font->Glyphs() != nullptr ? font : nullptr;
}

void Print(Font* font, DDSURFACEDATA* target, int x, int y, const std::string& text) {
  if (font != nullptr) font->Draw(target, x, y, text.c_str());
}

}  // namespace

void cSceneStage::ScrollBackgrounds() {
  if (State() == kStagePause) return;
  std::vector<cStageBg>& list = CurrentData().liveStage->backgrounds;
  for (size_t i = 0; i < list.size(); ++i) {
    cStageBg& bg = list[i];
    DDSURFACEDATA* picture = BackgroundSurface(i);
    if (picture == nullptr) continue;
    if (bg.xAuto) {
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

void cSceneStage::DrawBackgrounds(DDSURFACEDATA* target, int layer) {
  const std::vector<cStageBg>& list = CurrentData().liveStage->backgrounds;
  if (layer == 0 && std::none_of(list.begin(), list.end(), [](const cStageBg& bg) { return bg.shown != 0; })) {
    DDFillRect(target, 0, 0, kScreenW, kScreenH, 16);
    return;
  }
  const double viewX = m_AxisX.position, viewY = m_AxisY.position;
  int drawn = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const cStageBg& bg = list[i];
    if (!bg.shown || bg.layer != layer) continue;
    const int key = layer == 0 && drawn == 0 ? 0 : 1;
    if (bg.fill) {
      DDFillRect(target, 0, 0, kScreenW, kScreenH, static_cast<DWORD>(bg.fillColour));
      ++drawn;
      continue;
    }
    DDSURFACEDATA* picture = BackgroundSurface(i);
    if (picture == nullptr) continue;
    const double x0 = bg.xAuto ? viewX + bg.xOffset - kMarginPixels
                               : (TruncToInt(viewX + 0.5) - static_cast<double>(kMarginPixels)) * bg.xRatio;
    const double y0 = bg.yAuto ? viewY + bg.yOffset - kMarginPixels
                               : (TruncToInt(viewY) - static_cast<double>(kMarginPixels)) * bg.yRatio;
    TilePicture(target, picture, Wrap(TruncToInt(x0), picture->nWidth), Wrap(TruncToInt(y0), picture->nHeight), key);
    ++drawn;
  }
  if (layer == 0 && drawn == 0) DDFillRect(target, 0, 0, kScreenW, kScreenH, 16);
}

void cSceneStage::DrawMapLayer(DDSURFACEDATA* target, int layer) {
  const int vx = TruncToInt(m_AxisX.position), vy = TruncToInt(m_AxisY.position);
  DDBeginSprite(1);
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 21; ++c) {
      const int index = LiveMap.IndexOfCell((vx >> 5) + c, (vy >> 5) + r);
      if (index < 0) continue;
      const cEdBlock& block = LiveMap.BlockOf(index);
      if (block.graphic == 0 || block.layer != layer || block.hidden || !LiveMap.BlockAppears(index)) continue;
      block.DrawIcon(target, c * 32 - (vx & 31), r * 32 - (vy & 31));
    }
  }
  DDEndSprite();
}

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
      DDReleaseSurface(&*surface);
      surface = PictureSurfaces.erase(surface);
    }
    if (info != PictureSurfaceInfos.end()) info = PictureSurfaceInfos.erase(info);
  }
}

void cSceneStage::DrawStatusBar(DDSURFACEDATA* target) {
  if (!m_bStatusBar) return;
  const cSystemData& system = settings::System();
  const std::vector<cStatusItem>& items = system.m_vecStatusItem;
  constexpr int kEntries = 5;
  int width[kEntries] = {};
  int enabled = 0;
  std::int64_t sum = 0;
  for (int i = 0; i < kEntries; ++i) {
    const cStatusItem& item = CheckedAt(items, i);
    if (!item.shown) continue;
    std::int64_t w = item.icon ? 16 : std::int64_t{CountChars(item.label)} * 16;
    w += (i == 2 || i == 3) ? 50 : std::int64_t{std::clamp(item.width, 0, 64)} * 16;
    width[i] = static_cast<int>(w);
    sum += w;
    ++enabled;
  }
  if (enabled == 0) return;
  const int gap = static_cast<int>((638 - sum) / (enabled + 1));
  DDBlt(target, 0, 0, 640, 20, &SurfaceTable[46], 0, 0, 1);
  Font* font = MainFont();
  DDSURFACEDATA* icons = &SurfaceTable[49];
  int hp = 0, hpMax = 0, sp = 0, spMax = 0;
  StageHeroGauges(hp, hpMax, sp, spMax);
  int x = gap;
  for (int i = 0; i < kEntries; ++i) {
    const cStatusItem& item = CheckedAt(items, i);
    if (!item.shown) continue;
    if (i == 0 || i == 1 || i == 4) {
      const int iconX[kEntries] = {0, 16, 0, 0, 64};
      int value = i == 0 ? Progress.m_nStageScore + Progress.m_nPartScore
                         : i == 1 ? Progress.m_nPartScore : Progress.m_nLivesLeft;
      const bool unlimited = i == 4 && value == kUnlimitedLives;
      const std::string number = unlimited ? std::string("-") : std::to_string(value);
      if (item.icon) {
        DDBlt(target, x, 2, 16, 16, icons, iconX[i], 32, 1);
        Print(font, target, x + 16, 3, number);
      } else {
        Print(font, target, x, 3, item.label + number);
      }
    } else {
      const int value = i == 2 ? hp : sp, maximum = i == 2 ? hpMax : spMax;
      int gaugeX = x;
      if (item.icon) {
        DDBlt(target, x, 2, 16, 16, icons, i == 2 ? 32 : 48, 32, 1);
        gaugeX += 16;
      } else {
        Print(font, target, x, 3, item.label);
        gaugeX += CountChars(item.label) * 16;
      }
      const int sourceX = i == 2 ? 0 : 64;
      DDBlt(target, gaugeX, 2, 50, 16, icons, sourceX, 128, 1);
      const std::int64_t filled = maximum == 0 ? 0 : std::int64_t{value} * 50 / maximum;
      const int row = system.TestRowValue(i, value, maximum) ? 160 : 144;
      DDBlt(target, gaugeX, 2, static_cast<int>(std::clamp<std::int64_t>(filled, 0, 50)), 16, icons, sourceX, row, 1);
      if (item.number) Print(SmallFont(), target, gaugeX, 6, std::to_string(value));
    }
    x += width[i] + gap;
  }
}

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

void cSceneStage::Draw(int still, int frozen, int play, int caption) {
  if (!DDStarted) return;
  if (!Built()) {
    DDClear(&BackBuffer, 16);
    return;
  }
  DDSURFACEDATA* target = &BackBuffer;
  if (m_ScrEffect.number != 0) DDSetVirBackBuffer(1);
  ScrollBackgrounds();
  DrawBackgrounds(target, 0);
  if (still == 0 && State() == kStagePause && settings::HideStageOnPause()) {
    DrawBackgrounds(target, 1);
    ApplyScreenColor(frozen);
    return;
  }
  DrawPictures(target, 0, frozen);
  DrawMapLayer(target, 0);
  DrawObjectPasses(*this, frozen);
  DrawMapLayer(target, 1);
  DrawBackgrounds(target, 1);
  DrawStageDistanceAreas(target);
  DrawStageHeroOverlay(target);
  DrawPictures(target, 1, frozen);

  cStageDisplayHost host(*this);
  DDBeginSprite(1);
  for (auto it = m_lstEffect.begin(); it != m_lstEffect.end();) {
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
    const int text = StartedWithStageFile() ? 27 : TestPlay ? 26 : -1;
    Font* font = MainFont();
    if (text >= 0 && font != nullptr) {
      const std::string& line = CheckedAt(settings::System().m_vecText, text);
      font->Draw(target, 320 - CountChars(line) * 16 / 2, 456, line.c_str());
    }
  }
  CycleColors();
  ApplyScreenColor(frozen);
}
