// A picture object: a picture of the project's Picture list shown behind or
// in front of the map, on the screen, the stage or a character, optionally
// scaled and timed. Its surface lives in a list parallel to the scene's
// picture list.
#pragma once

#include <cstdint>

#include "media/gfx/gfx_types.h"

class cDisplayHost;

struct PictureObjParams {
  int pictureNumber = 0;
  int positionKind = 0;  // 0 screen centre, 1 the running character, 2 the hero, 3 screen blocks, 4 stage blocks
  int blockX = 0, blockY = 0;
  int offsetX = 0, offsetY = 0;
  int sourceWidth = 0, sourceHeight = 0;
  int screenFixed = 0;
  int layer = 0;
  int scale = 100;  // percent
  int closeMode = 0;
  int frames = 0;
  int modal = 0;
  int charaId = 0;
  int hasId = 0;
  int id = 0;
};

class cPictureObj {
 public:
  void Set(const PictureObjParams& p);
  // One drawn frame with the picture's surface: 1 when a timed picture ends.
  int Draw(DDSURFACEDATA* target, DDSURFACEDATA* surface, int frozen, cDisplayHost& host);
  // This frame's position (exposed for the tests).
  void Place(cDisplayHost& host, int& x, int& y);

  std::int16_t pictureNumber = 0;
  int positionKind = 0;
  int blockX = 0, blockY = 0;
  int offsetX = 0, offsetY = 0;
  int width = 0, height = 0;
  int scaled = 0;
  int layer = 0;
  int closeMode = 0;
  int charaId = 0;
  int framesLeft = 0;
  int modal = 0;
  int screenFixed = 0;
  int positionStored = 0;
  int storedX = 0, storedY = 0;
  int hasId = 0, id = 0;
  double lastCentreX = 0, lastCentreY = 0;
};

// A size at a scale in percent, rounded half away from zero.
int ScaledSize(int size, int scalePercent);
