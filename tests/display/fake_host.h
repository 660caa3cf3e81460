// A stand-in for the live stage that the display objects read: a view,
// characters by id, the variable lists, the message surfaces and the
// effect sheets, all set by the test.
#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <vector>

#include "media/gfx/surface_table.h"
#include "display/display_host.h"

// Each query reads a public field that the test sets directly, and the two draw calls only record
// their arguments, so a test can check where a window asked to draw.
class FakeHost : public cDisplayHost {
 public:
  // The common list has 1001 entries and the stage list has 1000, so common variable 1000 is in
  // range while stage variable 1000 falls one past the end.
  FakeHost() : common(1001, 0), stage(1000, 0) {}
  // Releases any message surfaces that windows added to msgSurfaces and did not release themselves
  // before the host goes away.
  ~FakeHost() override { DDReleaseSurfaceList(msgSurfaces); }

  double ScrollX() const override { return scrollX; }
  double ScrollY() const override { return scrollY; }
  int PlayFrameCounter() const override { return frame; }
  // An id missing from charas gives false and leaves box as the caller passed it.
  bool FindChara(int id, DisplayCharaBox& box) const override {
    auto it = charas.find(id);
    if (it == charas.end()) return false;
    box = it->second;
    return true;
  }
  // The hero is looked up through heroId, which is 1 by default, so a test without character 1 has
  // no hero.
  bool HeroBox(DisplayCharaBox& box) const override { return FindChara(heroId, box); }
  std::vector<int>& CommonVariables() override { return common; }
  std::vector<int>& StageVariables() override { return stage; }
  std::list<DDSURFACEDATA>& MsgSurfaces() override { return msgSurfaces; }
  std::list<DDSURFACEINFO>& MsgSurfaceInfos() override { return msgInfos; }
  std::size_t& MsgSurfaceBytes() override { return msgBytes; }
  DDSURFACEDATA* EffectSheet(int index) override {
    auto it = sheets.find(index);
    return it == sheets.end() ? nullptr : it->second;
  }
  int VideoStretch() const override { return videoStretch; }
  void DrawBackgrounds(DDSURFACEDATA*, int layer) override { backgroundCalls.push_back(layer); }
  // Only the destination x and y are kept; the surface and the three leading integers are dropped.
  void DrawSpriteIcon(DDSURFACEDATA*, int, int, int, int x, int y) override { iconAt.push_back({x, y}); }

  double scrollX = 0, scrollY = 0;
  int frame = 0;
  int heroId = 1;
  std::map<int, DisplayCharaBox> charas;
  std::vector<int> common, stage;
  std::list<DDSURFACEDATA> msgSurfaces;
  std::list<DDSURFACEINFO> msgInfos;
  std::size_t msgBytes = 0;
  std::map<int, DDSURFACEDATA*> sheets;
  int videoStretch = 0;
  std::vector<int> backgroundCalls;
  std::vector<std::pair<int, int>> iconAt;
};
