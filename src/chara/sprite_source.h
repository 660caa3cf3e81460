// Where a sprite's 32-pixel cell lies: the source images and the corner of
// the cell, chosen from a sheet kind and a cell number.
#pragma once

#include <cstdint>
#include <vector>

struct DDSURFACEDATA;

struct cSpriteSource {
  DDSURFACEDATA* imageA = nullptr;   // the image to draw from, first and second copy
  DDSURFACEDATA* imageA2 = nullptr;
  DDSURFACEDATA* imageB = nullptr;   // the opposite facing's image, both copies
  DDSURFACEDATA* imageB2 = nullptr;
  DDSURFACEDATA* chosen = nullptr;   // A or A2 by the drawing back end
  DDSURFACEDATA* chosenOpposite = nullptr;
  std::int32_t colourChange = 0;     // set by cChara::GetSheetCell
  std::int32_t colourPair[2] = {};   // diffuse colour and colour operation of the blits
  std::int32_t customCellSize = 0;   // a special picture with its own cell size
  std::uint8_t cellScale = 1;        // cell size in 32-pixel units
  std::int32_t sx = 0, sy = 0;       // the cell's top-left corner
};

// The sprite uses: 0 plain (definition icons: no object needed), 1 by the
// object's facing (characters; extra is added to the frame), 2 an item
// with an extra column.
enum SpriteUse { kSpriteIcon = 0, kSpritePlain = 0, kSpriteFacing = 1, kSpriteItem = 2 };

// The special character pictures of the stage (Bmp_CharaExc.dat entries from 1,
// four images each: normal, mirrored, and their second copies); stage play
// sets them when it loads them. None: kind-4 sprites have no image.
void SetCharaExcSurfaces(std::vector<DDSURFACEDATA>* surfaces);
// The first copies are drawn when DirectDraw draws with DD_VideoStretch on,
// the second copies otherwise.
void SetSpriteVideoStretch(int on);
bool SpriteUsesFirstCopies();

// Chooses the copies the drawing uses when the stage scene starts: the
// emblem image and the sprite and effect work surfaces (surface numbers).
void SelectSheetSurfaces();
int MarkSurfaceNumber();
int SpriteWorkSurfaceNumber();
int EffectWorkSurfaceNumber();

// A 16 x 16 icon of a cell (message windows, the carried-item indicator).
void DrawSpriteIcon(DDSURFACEDATA* target, int x, int y, int sheet, int cell, int frame);

// The shot drawing's image: number + 18 (its second copy) while the second
// copies are in use and (flag 0) the image has no picture or (flag 1) the
// second copy has one; else the number itself.
int GiantSheetIndex(int number, int flag);
