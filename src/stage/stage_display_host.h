// The live stage as the display objects see it: the scene's view, play-frame
// counter and variables, the message-window surfaces and effect pictures.
#pragma once

#include "display/display_host.h"

class cSceneStage;

class cStageDisplayHost : public cDisplayHost {
 public:
  explicit cStageDisplayHost(cSceneStage& scene) : scene_(scene) {}

  double ScrollX() const override;
  double ScrollY() const override;
  int PlayFrameCounter() const override;
  bool FindChara(int id, DisplayCharaBox& box) const override;
  bool HeroBox(DisplayCharaBox& box) const override;
  std::vector<int>& CommonVariables() override;
  std::vector<int>& StageVariables() override;
  std::list<DDSURFACEDATA>& MsgSurfaces() override;
  std::list<DDSURFACEINFO>& MsgSurfaceInfos() override;
  std::size_t& MsgSurfaceBytes() override;
  DDSURFACEDATA* EffectSheet(int index) override;
  int VideoStretch() const override;
  void DrawBackgrounds(DDSURFACEDATA* target, int layer) override;
  void DrawSpriteIcon(DDSURFACEDATA* target, int sheet, int cell, int row, int x, int y) override;

 private:
  cSceneStage& scene_;
};
