/*
 * Keeps the program's fixed surface records and the creation records that describe them, and
 * builds, links and loads them. A static object fills the creation table during start-up.
 * LinkSurfaceTables points each linked record at the record it shares. DDLoadSurfaces then
 * releases and recreates the records named in an index list from their creation records. Growable
 * sets keep a surface record and a creation record side by side in a vector or a list, and add,
 * insert and remove them together at the same position.
 */
#include "media/gfx/surface_table.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "base/checked_at.h"
#include "base/log.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/surface.h"
#include "platform/window/bitmap_file.h"
#include "platform/os/text.h"

// Uses the same slot numbers as SurfaceInfoTable; SetupSurfaceInfoTable and LinkSurfaceTables fix
// what each slot holds.
DDSURFACEDATA SurfaceTable[SURFACE_COUNT];
DDSURFACEINFO SurfaceInfoTable[SURFACE_COUNT];

namespace {

// Fills SurfaceInfoTable during this file's static initialisation.
struct TableSetup {
  TableSetup() { SetupSurfaceInfoTable(); }
} tableSetup;

// Appends a record; when the vector has to move its records, the
// render-target list is made to name them where they are afterwards.
DDSURFACEDATA& AppendKeepingTargets(std::vector<DDSURFACEDATA>& surfaces) {
  // With room left, emplace_back does not reallocate, so every pointer into the vector stays
  // valid.
  if (surfaces.size() < surfaces.capacity()) return surfaces.emplace_back();
  // The pairs are gathered before the append because the old addresses can only be compared while
  // the records are still there.
  std::vector<std::pair<size_t, size_t>> moved;  // list position, vector index
  for (size_t k = 0; k < RenderTargetList.size(); ++k) {
    for (size_t i = 0; i < surfaces.size(); ++i) {
      if (RenderTargetList[k] == &surfaces[i]) moved.emplace_back(k, i);
    }
  }
  DDSURFACEDATA& added = surfaces.emplace_back();
  // Each target that named record i now names record i at its new address; targets outside this
  // vector are untouched.
  for (const auto& [k, i] : moved) RenderTargetList[k] = &surfaces[i];
  return added;
}

}  // namespace

DDSURFACEINFO SetSurfaceDef(const char* fileName, int colorKey, int memoryKind, int memoryType, int link,
                            int palIndexMap, int optional, int mirrorWidth, int mirrorHeight, int width,
                            int height) {
  DDSURFACEINFO info;
  CopyFixedText(info.szFileName, fileName);
  info.bColorKey = colorKey;
  info.nMemoryKind = memoryKind;
  info.nMemoryType = memoryType;
  info.bLink = link;
  info.bPalIndexMap = palIndexMap;
  info.bOptional = optional;
  info.nMirrorWidth = mirrorWidth;
  info.nMirrorHeight = mirrorHeight;
  info.nWidth = width;
  info.nHeight = height;
  return info;
}

// Slots 0–62 come from bitmap files and 63–70 ("E") are empty surfaces of the given sizes. The
// lambda leaves memory type, palette map, mirror height and sizes at 0.
void SetupSurfaceInfoTable() {
  DDSURFACEINFO* t = SurfaceInfoTable;
  char name[64];
  auto file = [](const char* f, int key, int kind, int link = 0, int optional = 0, int mirror = 0) {
    return SetSurfaceDef(f, key, kind, 0, link, 0, optional, mirror, 0, 0, 0);
  };
  t[0] = file("bmp\\plt\\Palette.bmp", 0, 1);
  t[1] = file("bmp\\Debug.bmp", 1, 0);
  t[2] = file("bmp\\Block.bmp", 1, 0);
  t[3] = file("bmp\\Block.bmp", 1, 1, 1);
  // For Character k+1 (k from 0 to 7), slot 4+2k is the plain picture and 5+2k a linked copy with
  // mirror width 32. Slots 22+2k and 23+2k are the same pair with memory kind 1; e.g. k = 2 fills
  // 8, 9, 26 and 27. Only Character1 (k = 0) is required.
  for (int k = 0; k < 8; ++k) {
    std::snprintf(name, sizeof(name), "bmp\\Character%d.bmp", k + 1);
    t[4 + 2 * k] = file(name, 1, 0, 0, k >= 1);
    t[5 + 2 * k] = file(name, 1, 0, 1, 5 + 2 * k >= 7, 32);
    t[22 + 2 * k] = file(name, 1, 1, 1, k >= 1);
    t[23 + 2 * k] = file(name, 1, 1, 1, k >= 1, 32);
  }
  t[20] = file("bmp\\Shot.bmp", 1, 0);
  t[21] = file("bmp\\Shot.bmp", 1, 0, 1, 0, 16);
  t[38] = file("bmp\\Shot.bmp", 1, 1, 1);
  t[39] = file("bmp\\Shot.bmp", 1, 1, 1, 0, 16);
  t[40] = file("bmp\\Item.bmp", 1, 0);
  t[41] = file("bmp\\Item.bmp", 1, 1, 1);
  t[42] = file("bmp\\Item_Mini.bmp", 1, 0);
  t[43] = file("bmp\\Mark.bmp", 1, 0);
  t[44] = file("bmp\\Mark.bmp", 1, 1, 1);
  t[45] = file("bmp\\Window.bmp", 1, 0);
  t[46] = file("bmp\\StatusWindow.bmp", 1, 0);
  t[47] = file("bmp\\Title.bmp", 0, 0);
  t[48] = file("bmp\\GameMode.bmp", 1, 0, 0, 1);
  t[49] = file("bmp\\Accessory.bmp", 1, 0);
  t[50] = file("bmp\\Symbol.bmp", 1, 0);
  t[51] = file("bmp\\Word.bmp", 1, 0);
  t[52] = file("bmp\\WorldMapChip.bmp", 1, 0);
  t[53] = file("bmp\\WorldEvent.bmp", 1, 1);
  t[54] = file("bmp\\WorldBack.bmp", 0, 1, 0, 1);
  // Slots 55–62 hold the eight numbered background pictures, all optional.
  for (int k = 0; k < 8; ++k) {
    std::snprintf(name, sizeof(name), "%s%d.bmp", Sjis("背景その").c_str(), k + 1);
    t[55 + k] = file(name, 1, 0, 0, 1);
  }
  t[63] = SetSurfaceDef("E", 1, 1, 0, 0, 0, 0, 0, 0, 256, 960);
  t[64] = SetSurfaceDef("E", 1, 1, 0, 0, 0, 0, 0, 0, 256, 960);
  t[65] = SetSurfaceDef("E", 1, 1, 0, 0, 0, 0, 0, 0, 640, 480);
  t[66] = SetSurfaceDef("E", 0, 1, 0, 0, 0, 0, 0, 0, 640, 480);
  t[67] = SetSurfaceDef("E", 1, 0, 0, 0, 0, 0, 0, 0, 640, 480);
  t[68] = SetSurfaceDef("E", 1, 1, 0, 1, 0, 0, 0, 0, 640, 480);
  t[69] = SetSurfaceDef("E", 1, 0, DTMEMORYTYPE_VIDEO_NORT, 0, 0, 0, 0, 0, 1024, 1024);
  t[70] = SetSurfaceDef("E", 1, 1, DTMEMORYTYPE_SYSTEM, 0, 0, 0, 0, 0, 1024, 1024);
}

// Every record whose creation record sets the link flag gets its source here: 3, the odd slots
// 5–21, slots 22–39, 41, 44 and 68. For example, slots 26 and 27 both point at 8.
void LinkSurfaceTables() {
  DDSURFACEDATA* t = SurfaceTable;
  t[3].lpLink = &t[2];
  for (int i = 5; i <= 21; i += 2) t[i].lpLink = &t[i - 1];
  for (int k = 0; k < 8; ++k) t[22 + 2 * k].lpLink = t[23 + 2 * k].lpLink = &t[4 + 2 * k];
  t[38].lpLink = t[39].lpLink = &t[20];
  t[41].lpLink = &t[40];
  t[44].lpLink = &t[43];
  t[68].lpLink = &t[67];
}

std::string PictureFailedText(const char* path) { return std::string(path ? path : "") + Sjis(" の読み込みに失敗！"); }

bool DDLoadSurfaces(DDSURFACEDATA* table, const int* indices, int count) {
  if (!table || !indices) return false;
  // A table installed in DDConfig replaces the built-in one, with its own count; a count of 0 or
  // less means the 71 built-in slots.
  const DDSURFACEINFO* infos = DDConfig.lpSurfaceInfoTable ? DDConfig.lpSurfaceInfoTable : SurfaceInfoTable;
  const int tableSize = DDConfig.nSurfaceCount > 0 ? DDConfig.nSurfaceCount : SURFACE_COUNT;
  for (int n = 0; n < count; ++n) {
    int i = indices[n];
    // Indices outside the table are skipped without error; a count of 0 or less loads nothing and
    // returns true.
    if (i < 0 || i >= tableSize) continue;
    const DDSURFACEINFO& info = infos[i];
    DDSURFACEDATA* sd = &table[i];
    // The old surface is released first, so a slot can be loaded again.
    DDReleaseSurface(sd);
    // The name "E" marks an empty surface of nWidth by nHeight instead of a file.
    if (std::strcmp(info.szFileName, "E") != 0) {
      int r = DDCreateSurfaceFromFile(sd, info.szFileName, info.bColorKey, DDConfig.nBpp, info.nMemoryKind,
                                      info.nMemoryType, info.bLink, info.bPalIndexMap, info.nMirrorWidth,
                                      info.nMirrorHeight, 0);
      DDCheckSurfaceError(r);
      // Every failure counts, not only the three codes the check knows.
      if (r != 0 && !info.bOptional) {
        GameLogMsg("%s", PictureFailedText(info.szFileName).c_str());
        // A failure stops the load at this slot: slots earlier in the list stay loaded, and later
        // ones are not touched.
        return false;
      }
    } else if (!DDCreateSurface(sd, info.nWidth, info.nHeight, info.bColorKey, info.nMemoryKind, info.nMemoryType,
                                info.bLink, 0) &&
               !info.bOptional) {
      // A required empty surface that cannot be made is reported as running out of memory.
      OutOfMemory();
      return false;
    }
  }
  return true;
}

bool DDAddSurface(std::vector<DDSURFACEDATA>& surfaces, std::vector<DDSURFACEINFO>& infos, int width, int height,
                  int colorKey, int memoryKind, int memoryType, int link) {
  // The two records are appended together and stay even when creation fails, so both vectors keep
  // the same length.
  DDSURFACEDATA& added = AppendKeepingTargets(surfaces);
  infos.push_back(SetSurfaceDef("", colorKey, memoryKind, memoryType, link, 0, 0, 0, 0, 0, 0));
  return DDCreateSurface(&added, width, height, colorKey, memoryKind, memoryType, link, 0);
}

bool DDAddListSurface(std::list<DDSURFACEDATA>& surfaces, std::list<DDSURFACEINFO>& infos, int width, int height,
                      int colorKey, int memoryKind, int memoryType, int link) {
  // List nodes never move, so render targets need no fixup here.
  surfaces.emplace_back();
  infos.push_back(SetSurfaceDef("", colorKey, memoryKind, memoryType, link, 0, 0, 0, 0, 0, 0));
  return DDCreateSurface(&surfaces.back(), width, height, colorKey, memoryKind, memoryType, link, 0);
}

bool DDInsertListSurface(std::list<DDSURFACEDATA>& surfaces, std::list<DDSURFACEINFO>& infos, int position,
                         int width, int height, int colorKey, int memoryKind, int memoryType, int link) {
  // A negative position means the front, and one past the end appends. The creation-record
  // iterator advances in step, so both lists get the new entry at the same place.
  if (position < 0) position = 0;
  auto s = surfaces.begin();
  auto f = infos.begin();
  for (int i = 0; i < position && s != surfaces.end(); ++i, ++s) {
    if (f != infos.end()) ++f;
  }
  auto inserted = surfaces.emplace(s, DDSURFACEDATA{});
  infos.insert(f, SetSurfaceDef("", colorKey, memoryKind, memoryType, link, 0, 0, 0, 0, 0, 0));
  return DDCreateSurface(&*inserted, width, height, colorKey, memoryKind, memoryType, link, 0);
}

// Finds the record by address, releases it, and erases it together with the creation record at the
// same position. Returns 1, or 0 with nothing changed when the pointer is not in the list.
int DDRemoveListSurface(std::list<DDSURFACEDATA>& surfaces, std::list<DDSURFACEINFO>& infos, DDSURFACEDATA* sd) {
  auto f = infos.begin();
  for (auto s = surfaces.begin(); s != surfaces.end(); ++s) {
    if (&*s == sd) {
      DDReleaseSurface(&*s);
      surfaces.erase(s);
      if (f != infos.end()) infos.erase(f);
      return 1;
    }
    if (f != infos.end()) ++f;
  }
  return 0;
}

// Releases each record's surface but leaves the records in the vector.
void DDReleaseSurfaceVector(std::vector<DDSURFACEDATA>& surfaces) {
  for (int i = 0; i < static_cast<int>(surfaces.size()); ++i) DDReleaseSurface(&CheckedAt(surfaces, i));
}

void DDReleaseSurfaceList(std::list<DDSURFACEDATA>& surfaces) {
  for (int i = 0; i < static_cast<int>(surfaces.size()); ++i) DDReleaseSurface(&CheckedAt(surfaces, i));
}

int DDIsBitmapOversize(int& flag, const char* fileName, int maxWidth, int maxHeight) {
  // With lpDTCon set, returns 1 at once and leaves flag alone.
  if (lpDTCon) return 1;
  int w = 0, h = 0;
  // A null name or an unreadable size sets flag to 0 and returns 0.
  if (!fileName || !platform::ReadBitmapSize(fileName, w, h)) {
    flag = 0;
    return 0;
  }
  // An in-range bitmap leaves flag as it was. A 640 by 480 file against limits of 512 by 512 sets
  // it to 1, since the width is over.
  if (w > maxWidth || h > maxHeight) flag = 1;
  return 1;
}
