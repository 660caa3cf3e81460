// What the display objects of the stage (message windows, effects, pictures,
// the screen effects and the screen colour) read of the live stage. The
// stage scene answers for itself; tests answer with a small stand-in.
#pragma once

#include <cstddef>
#include <list>
#include <vector>

#include "media/gfx/gfx_types.h"

// Where a character stands and how it is drawn this frame.
struct DisplayCharaBox {
  double x = 0, y = 0;           // position in stage pixels
  int offsetX = 0, offsetY = 0;  // the drawn rectangle's offset from the position
  int drawWidth = 0, drawHeight = 0;
  int screenLeft = 0, screenTop = 0;  // the screen box of the last draw
  int pictureWidth = 0, pictureHeight = 0;
};

class cDisplayHost {
 public:
  virtual ~cDisplayHost() = default;

  // The view's top-left corner in stage pixels.
  virtual double ScrollX() const = 0;
  virtual double ScrollY() const = 0;
  // Play frames counted since the stage began (refresh of message texts).
  virtual int PlayFrameCounter() const = 0;

  // The character with the id, or false when it no longer exists.
  virtual bool FindChara(int id, DisplayCharaBox& box) const = 0;
  // The first hero (screen effects centre on it); false when there is none.
  virtual bool HeroBox(DisplayCharaBox& box) const = 0;

  virtual std::vector<int>& CommonVariables() = 0;
  virtual std::vector<int>& StageVariables() = 0;

  // The message windows' own surfaces (the list pair Off_Msg).
  virtual std::list<DDSURFACEDATA>& MsgSurfaces() = 0;
  virtual std::list<DDSURFACEINFO>& MsgSurfaceInfos() = 0;
  // What those surfaces hold together (DDSurfaceBytes), kept by the windows
  // that make and release them.
  virtual std::size_t& MsgSurfaceBytes() = 0;

  // Sheet i of the effect pictures, null when there is none.
  virtual DDSURFACEDATA* EffectSheet(int index) = 0;
  // The DD_VideoStretch setting.
  virtual int VideoStretch() const = 0;

  // The stage backgrounds of a layer (the blink of the screen effects).
  virtual void DrawBackgrounds(DDSURFACEDATA* target, int layer) = 0;
  // A character sprite used as an icon (the rising pick-up icon).
  virtual void DrawSpriteIcon(DDSURFACEDATA* target, int sheet, int cell, int row, int x, int y) = 0;
};
