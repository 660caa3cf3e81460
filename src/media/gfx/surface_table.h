// The program's 71 numbered surfaces with their creation records, their
// loading by index lists, and the pairs of surface and creation records
// kept in vectors and lists.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "media/gfx/gfx_types.h"

constexpr int SURFACE_COUNT = 71;
extern DDSURFACEDATA SurfaceTable[SURFACE_COUNT];
extern DDSURFACEINFO SurfaceInfoTable[SURFACE_COUNT];

DDSURFACEINFO SetSurfaceDef(const char* fileName, int colorKey, int memoryKind, int memoryType, int link,
                            int palIndexMap, int optional, int mirrorWidth, int mirrorHeight, int width,
                            int height);
// Fills SurfaceInfoTable with the program's set-up (done once at start).
void SetupSurfaceInfoTable();
// Loads the listed surfaces; a picture that does not load (and is not
// optional) is named in the game log and a box, and ends the load (false).
bool DDLoadSurfaces(DDSURFACEDATA* table, const int* indices, int count);
// "NAME の読み込みに失敗！": the report of a picture, or a table of the
// pictures' folder, that did not load (CP932).
std::string PictureFailedText(const char* path);
void LinkSurfaceTables();

bool DDAddSurface(std::vector<DDSURFACEDATA>& surfaces, std::vector<DDSURFACEINFO>& infos, int width, int height,
                  int colorKey, int memoryKind, int memoryType, int link);
bool DDAddListSurface(std::list<DDSURFACEDATA>& surfaces, std::list<DDSURFACEINFO>& infos, int width, int height,
                      int colorKey, int memoryKind, int memoryType, int link);
bool DDInsertListSurface(std::list<DDSURFACEDATA>& surfaces, std::list<DDSURFACEINFO>& infos, int position,
                         int width, int height, int colorKey, int memoryKind, int memoryType, int link);
int DDRemoveListSurface(std::list<DDSURFACEDATA>& surfaces, std::list<DDSURFACEINFO>& infos, DDSURFACEDATA* sd);
void DDReleaseSurfaceVector(std::vector<DDSURFACEDATA>& surfaces);
void DDReleaseSurfaceList(std::list<DDSURFACEDATA>& surfaces);
int DDIsBitmapOversize(int& flag, const char* fileName, int maxWidth, int maxHeight);
