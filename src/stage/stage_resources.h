// The pictures that only stage play needs, built when the stage scene is
// entered from another scene and released with it: the 32-pixel shot
// sheets, the special character pictures, the sword pictures, the effect
// pictures and the hero's sight mask; and the surface lists of the
// picture objects and message windows, released when a stage is rebuilt.
#pragma once

#include <cstddef>
#include <list>
#include <vector>

#include "media/gfx/gfx_types.h"

// A picture set: surfaces with their creation records, side by side.
struct PictureSet {
  std::vector<DDSURFACEDATA> surfaces;
  std::vector<DDSURFACEINFO> infos;
};

extern PictureSet CharaExcSheets;  // Bmp_CharaExc entries from 1, four images each
extern PictureSet SwordSheets;     // SwordType entries: facing 0, facing 1, their second copies
extern PictureSet EffectSheets;    // Effect entries from 1, two images each

// The surfaces of the picture objects (with their second list) and of the
// message windows (with their creation records).
extern std::list<DDSURFACEDATA> PictureSurfaces;
extern std::list<DDSURFACEINFO> PictureSurfaceInfos;
extern std::list<DDSURFACEDATA> Off_Msg;
extern std::list<DDSURFACEINFO> Off_MsgInfo;
// What each of those two lists' surfaces hold together (DDSurfaceBytes):
// added where a surface is made, taken off where it is released.
extern std::size_t PictureSurfaceBytes;
extern std::size_t Off_MsgBytes;
// Each pair of lists emptied, its surfaces released, its total zeroed.
void ReleasePictureSurfaces();
void ReleaseMsgSurfaceList();

// The hero's sight mask (surface 65) and its circular brush (66): a
// covering of palette colour 16 twice the screen plus the hole, with a
// hole of radius 16 x sight pixels (shapes 1 and 2 round, others square).
// A sight below 0 counts as 0 (fully covering). Masks the same sight,
// device, colours and surfaces would give again are kept as they are.
void CreateSightMask(DDSURFACEDATA* mask, DDSURFACEDATA* brush, int sight, int shape);

// Everything above and the stage's numbered surfaces released.
void ReleaseStagePictures();
