/*
 * Adapts the live stage scene to the display host interface. Each query is forwarded to the
 * scene's scroll axes, play-frame counter or stage variables, to the progress record's common
 * variables, or to the shared message-surface lists and effect sheets. The returned references let
 * display objects change that state in place.
 */
#include "stage/stage_display_host.h"

#include "chara/sprite_source.h"
#include "records/progress.h"
#include "stage/scene_stage.h"
#include "stage/stage_draw_links.h"
#include "stage/stage_resources.h"

double cStageDisplayHost::ScrollX() const { return scene_.m_AxisX.position; }
double cStageDisplayHost::ScrollY() const { return scene_.m_AxisY.position; }
int cStageDisplayHost::PlayFrameCounter() const { return scene_.m_nFrameCount; }
bool cStageDisplayHost::FindChara(int id, DisplayCharaBox& box) const { return FindStageChara(id, box); }
bool cStageDisplayHost::HeroBox(DisplayCharaBox& box) const { return StageHeroBox(box); }
std::vector<int>& cStageDisplayHost::CommonVariables() { return Progress.m_vecVariable; }
std::vector<int>& cStageDisplayHost::StageVariables() { return scene_.m_vecStageVar; }
std::list<DDSURFACEDATA>& cStageDisplayHost::MsgSurfaces() { return Off_Msg; }
std::list<DDSURFACEINFO>& cStageDisplayHost::MsgSurfaceInfos() { return Off_MsgInfo; }
std::size_t& cStageDisplayHost::MsgSurfaceBytes() { return Off_MsgBytes; }

DDSURFACEDATA* cStageDisplayHost::EffectSheet(int index) {
  std::vector<DDSURFACEDATA>& sheets = EffectSheets.surfaces;
  // An index outside the loaded effect sheets gives null instead of reaching past the vector.
  if (index < 0 || static_cast<size_t>(index) >= sheets.size()) return nullptr;
  return &sheets[static_cast<size_t>(index)];
}

// Reports 1 when sprites draw from their first copies, the same test the shot drawing uses to
// avoid the giant sheets.
int cStageDisplayHost::VideoStretch() const { return SpriteUsesFirstCopies() ? 1 : 0; }

void cStageDisplayHost::DrawBackgrounds(DDSURFACEDATA* target, int layer) { scene_.DrawBackgrounds(target, layer); }

void cStageDisplayHost::DrawSpriteIcon(DDSURFACEDATA* target, int sheet, int cell, int row, int x, int y) {
  DrawStageSpriteIcon(target, sheet, cell, row, x, y);
}
