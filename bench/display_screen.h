// The stage display set-up shared by the display benchmarks: a display host
// with a hero box in the middle, and a started pixel personality with the
// work surfaces, a composed 640 x 480 picture and entries of every
// screen-effect kind at mid-run values (entry k is kind k).
#pragma once

#include <cstddef>
#include <cstring>
#include <list>
#include <vector>

#include "data/database/database.h"
#include "media/gfx/gfx.h"
#include "display/display_host.h"

// Entries of every screen-effect kind at mid-run values.
inline const int kKinds[][6] = {
    {1, 10, 0, 0, 80, 40},  {2, 10, 12, 4, 0, 0},  {3, 10, 12, 4, 0, 0},  {4, 10, 0, 80, 12, 0},
    {5, 10, 0, 80, 12, 0},  {6, 10, 0, 24, 3, 4},  {7, 10, 0, 24, 3, 4},  {8, 10, 6, 0, 0, 0},
    {9, 10, 0, 360, 0, 0},  {10, 10, 400, 40, 4, 0}, {11, 10, 640, 1280, 0, 0}, {12, 10, 0, 160, 0, 0},
    {13, 10, 1, 24, 0, 0}};

// Answers the display code's queries with fixed values: no scrolling, frame counter 1, FindChara
// finding nothing, and variables and message surfaces held in its own fields.
class BenchHost : public cDisplayHost {
 public:
  double ScrollX() const override { return 0; }
  double ScrollY() const override { return 0; }
  int PlayFrameCounter() const override { return 1; }
  bool FindChara(int, DisplayCharaBox&) const override { return false; }
  // The hero spans x 300..331 and y 220..251, so its centre (316, 236) lies within four pixels of
  // the 640 x 480 screen's centre.
  bool HeroBox(DisplayCharaBox& box) const override {
    box.screenLeft = 300;
    box.screenTop = 220;
    box.drawWidth = box.drawHeight = 32;
    return true;
  }
  std::vector<int>& CommonVariables() override { return common; }
  std::vector<int>& StageVariables() override { return stage; }
  std::list<DDSURFACEDATA>& MsgSurfaces() override { return surfaces; }
  std::list<DDSURFACEINFO>& MsgSurfaceInfos() override { return infos; }
  std::size_t& MsgSurfaceBytes() override { return surfaceBytes; }
  DDSURFACEDATA* EffectSheet(int) override { return nullptr; }
  int VideoStretch() const override { return 0; }
  // Repaints the whole target from picture, which stays null until DisplayScreen points it at its
  // own picture.
  void DrawBackgrounds(DDSURFACEDATA* target, int) override { DDBlt(target, 0, 0, 640, 480, picture, 0, 0, 0); }
  void DrawSpriteIcon(DDSURFACEDATA*, int, int, int, int, int) override {}

  // Every variable read gets a recognisable non-zero value: 12345 for common, -42 for stage.
  std::vector<int> common = std::vector<int>(1001, 12345), stage = std::vector<int>(1001, -42);
  std::list<DDSURFACEDATA> surfaces;
  std::list<DDSURFACEINFO> infos;
  std::size_t surfaceBytes = 0;
  DDSURFACEDATA* picture = nullptr;
};

// A started personality with the work surfaces and a composed picture.
struct DisplayScreen {
  DisplayScreen(int useD3D, int bpp) {
    DDInit(useD3D, nullptr, 640, 480, bpp, 0, 0, 1, 60, 0, SurfaceTable, SurfaceInfoTable, SURFACE_COUNT);
    if (useD3D) LinkSurfaceTables();
    for (int i = 0; i < 256; ++i) {
      // Entry i is (i, 255 - i, i * 7 truncated to a byte), so entry 40 is (40, 215, 24);
      // PaletteBase gets a copy before any surface is loaded or filled.
      Palette[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7), 0};
    }
    std::memcpy(PaletteBase, Palette, sizeof(Palette));
    DDSetTransmit(0, 0, 0);
    SetupSurfaceInfoTable();
    const int work[] = {67, 68};
    DDLoadSurfaces(SurfaceTable, work, 2);
    DDCreateSurface(&picture, 640, 480, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0);
    for (int y = 0; y < 480; y += 16) {
      // Squares are numbered 1 + (x + y) / 16, which reaches only 69 at the corner square (624,
      // 464), so the % 200 never wraps and no square gets 0.
      for (int x = 0; x < 640; x += 16) DDFillRect(&picture, x, y, 16, 16, static_cast<DWORD>(1 + (x + y) / 16 % 200));
    }
    host.picture = &picture;
    GameDatabase = cDatabase();
    GamePreparedTables = PreparedTables();
    // One slot more than kKinds leaves index 0 default, so entry k holds kind k: row {6, 10, 0,
    // 24, 3, 4} becomes kind 6 with params 10, 0, 24, 3, 4. The prepared tables are built only
    // after every entry is filled.
    GameDatabase.scrEffects.resize(std::size(kKinds) + 1);
    for (size_t i = 0; i < std::size(kKinds); ++i) {
      GameDatabase.scrEffects[i + 1].kind = kKinds[i][0];
      for (int k = 0; k < 5; ++k) GameDatabase.scrEffects[i + 1].param[k] = kKinds[i][k + 1];
    }
    GameDatabase.ResetNoneEffects();
    PrepareDatabaseTables(GameDatabase, GamePreparedTables);
  }
  ~DisplayScreen() {
    // The host's message surfaces and the picture go before DDReleaseAll; each SurfaceTable entry
    // is then emptied, so a later DisplayScreen starts from cleared entries.
    DDReleaseSurfaceList(host.surfaces);
    DDReleaseSurface(&picture);
    DDReleaseAll();
    for (DDSURFACEDATA& sd : SurfaceTable) sd = DDSURFACEDATA{};
  }
  DDSURFACEDATA picture;
  BenchHost host;
};

