/*
 * Gives the front-end scenes their shared frame step, input reading, surface handling and fades.
 * Run snapshots input record 0 before the kit's repeat and latching, then hands on to cScene::Run.
 * The panel scenes draw into the one surface that MakeSceneSurface keeps in SceneSurfaces. Every
 * graphic step does nothing, or reports done, while DDStarted is false.
 */
#include "front/front_scene.h"

#include "kit/colour_cycle.h"
#include "kit/game.h"
#include "kit/input.h"
#include "base/checked_at.h"
#include "base/shell_state.h"
#include "media/gfx/blit.h"
#include "media/gfx/fades.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/palette.h"
#include "media/gfx/surface.h"
#include "media/gfx/surface_table.h"
#include "media/sound/sound.h"
#include "platform/os/messages.h"

std::vector<DDSURFACEDATA> SceneSurfaces;
std::vector<DDSURFACEINFO> SceneSurfaceInfos;

void cFrontScene::Run() {
  // The buttons are copied before ApplyRepeat and LatchButtons change the record, so PressedNow
  // compares the states of two frames as they arrived.
  cInput& input = CheckedAt(InputVector, 0);
  m_wButtonsBefore = m_wButtonsNow;
  m_wButtonsNow = input.m_wButtons;
  input.ApplyRepeat();
  input.LatchButtons(3);
  cScene::Run();
}

cFrontScene::~cFrontScene() {
  // Each index given to LoadSurfaces is released, then the shared scene surface.
  for (int index : m_vecLoaded) DDReleaseSurface(&SurfaceTable[index]);
  ReleaseSceneSurfaces();
}

int cFrontScene::Directions() { return CheckedAt(InputVector, 0).m_wDirection; }
int cFrontScene::Buttons() { return CheckedAt(InputVector, 0).m_wButtons & 0xFF; }

void cFrontScene::LoadSurfaces(std::initializer_list<int> indices) {
  std::vector<int> list(indices);
  // Indices are recorded before the DDStarted check, so the destructor lists them even when
  // nothing was loaded.
  for (int index : list) m_vecLoaded.push_back(index);
  if (!DDStarted) return;
  if (!DDLoadSurfaces(SurfaceTable, list.data(), static_cast<int>(list.size()))) PostClose();
}

DDSURFACEDATA* cFrontScene::MakeSceneSurface(int width, int height, int colorKey) {
  // Emptying first keeps at most one scene surface, so the back() returned is the one just made.
  ReleaseSceneSurfaces();
  if (!DDStarted) return nullptr;
  if (!DDAddSurface(SceneSurfaces, SceneSurfaceInfos, width, height, colorKey, 0, DTMEMORYTYPE_VIDEO_RT, 0)) {
    PostClose();
    return nullptr;
  }
  return &SceneSurfaces.back();
}

DDSURFACEDATA* cFrontScene::SceneSurface() { return SceneSurfaces.empty() ? nullptr : &SceneSurfaces.back(); }

void cFrontScene::ReleaseSceneSurfaces() {
  DDReleaseSurfaceVector(SceneSurfaces);
  SceneSurfaces.clear();
  SceneSurfaceInfos.clear();
}

bool cFrontScene::FadeInStep() {
  // Without graphics a fade counts as finished at once, so a scene never waits on it.
  if (!DDStarted) return true;
  return DDFadeIn(PaletteBase, 0, 255, 0, 0, 0, Game.m_nFadeSpeed, Palette, 0);
}

bool cFrontScene::FadeOutStep() {
  if (!DDStarted) return true;
  return DDFadeOut(PaletteBase, 0, 255, 0, 0, 0, Game.m_nFadeSpeed, Palette, 0);
}

bool cFrontScene::EightBitMode() { return DDStarted && !bUseD3D && DDConfig.nBpp == 8; }

void cFrontScene::PostClose() { PostMessageA(g_hwnd, WM_CLOSE, 0, 0); }

void cFrontScene::CursorSoundVertical(int directions) { DSPlayCursor(directions, 2, 0); }
void cFrontScene::CursorSoundAny(int directions) { DSPlayCursor(directions, 3, 0); }

void cFrontScene::DrawPanelFrame() {
  if (!DDStarted) return;
  DDSURFACEDATA* panel = SceneSurface();
  if (panel) {
    if (panel->bLost) {
      DrawPanel(panel);
      panel->bLost = 0;
    }
    DDBlt(&BackBuffer, 0, 0, 640, 480, panel, 0, 0, 0);
  }
  CycleColors();
}

void cFrontScene::FadeInPanel(int mainState) {
  if (EightBitMode()) DrawPanel(SceneSurface());
  DrawPanelFrame();
  if (FadeInStep()) m_nState = mainState;
}
