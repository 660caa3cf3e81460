/*
 * Loads and frees the stage's pictures. LoadSet builds each of the three PictureSets from database
 * entries, first freeing what the set held, and links twin surfaces that share pixels. The shot
 * sheets are widened from 16- to 32-pixel cells, picture and message-window surfaces live in lists
 * with byte counts, and the hero's sight mask is rebuilt only when its recorded inputs or surfaces
 * change. ReleaseStagePictures frees table slots 2 to 70 except five, then every set and list.
 */
#include "stage/stage_resources.h"

#include <cstdint>
#include <string>

#include "base/log.h"
#include "data/data_context.h"
#include "data/database/database.h"
#include "data/system/stage_settings.h"
#include "media/gfx/blit.h"
#include "media/gfx/fill.h"
#include "media/gfx/geometry_effects.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/palette.h"
#include "media/gfx/surface.h"
#include "media/gfx/surface_table.h"
#include "chara/sprite_source.h"
#include "platform/os/text.h"
#include "stage/kept_surfaces.h"
#include "stage/scene_stage.h"

PictureSet CharaExcSheets;
PictureSet SwordSheets;
PictureSet EffectSheets;
std::list<DDSURFACEDATA> PictureSurfaces;
std::list<DDSURFACEINFO> PictureSurfaceInfos;
std::list<DDSURFACEDATA> Off_Msg;
std::list<DDSURFACEINFO> Off_MsgInfo;
std::size_t PictureSurfaceBytes = 0;
std::size_t Off_MsgBytes = 0;

namespace {

constexpr int kShotSheet16Left = 20;
constexpr int kShotSheet16Right = 21;
constexpr int kShotSheet32Left = 63;
constexpr int kShotSheet32Right = 64;

struct PictureRecord {
  const std::string* file;
  int memoryKind;
  int mirror;    // mirror cell size, 0 none
  int linkTo;    // index within the entry of the twin it shares pixels with, -1 none
};

// Both vectors are emptied together, so surfaces and infos stay the same length.
void ReleaseSet(PictureSet& set) {
  DDReleaseSurfaceVector(set.surfaces);
  set.surfaces.clear();
  set.infos.clear();
}

// Builds one set: per entry its records, each surface from its file with
// the colour key; a failed picture stays empty and leaves the set's line in
// the error log. Twins are linked once the set's vector no longer moves.
template <class Entry, class Records>
void LoadSet(PictureSet& set, const std::vector<Entry>& entries, std::size_t first, std::size_t perEntry,
             Records recordsOf, const char* errorLine) {
  ReleaseSet(set);
  // Guards against entries shorter than `first`, where the unsigned subtraction would wrap: 1
  // entry with first 1 gives 0.
  const std::size_t count = entries.size() > first ? entries.size() - first : 0;
  // lpLink points into set.surfaces, so the vector must not reallocate once links are taken; each
  // recordsOf must return at most perEntry records (the lambdas below return exactly that many).
  set.surfaces.reserve(count * perEntry);
  set.infos.reserve(count * perEntry);
  std::vector<int> links;
  const int palIndexMap = lpDTCon != nullptr ? 1 : 0;
  for (std::size_t e = first; e < entries.size(); ++e) {
    const std::vector<PictureRecord> records = recordsOf(entries[e]);
    const int base = static_cast<int>(set.surfaces.size());
    for (const PictureRecord& r : records) {
      const int link = r.linkTo >= 0 ? 1 : 0;
      set.infos.push_back(SetSurfaceDef(r.file->c_str(), 1, r.memoryKind, 0, link, palIndexMap, 1, r.mirror,
                                        r.mirror, 0, 0));
      set.surfaces.emplace_back();
      // linkTo is relative to the entry and turned into an absolute index: the third entry of four
      // records has base 8, so linkTo 1 becomes 9.
      links.push_back(r.linkTo >= 0 ? base + r.linkTo : -1);
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
      const DDSURFACEINFO& info = set.infos[static_cast<std::size_t>(base) + i];
      DDSURFACEDATA& sd = set.surfaces[static_cast<std::size_t>(base) + i];
      // Twins link to an earlier record of the same entry, so the surface they share is created
      // before them.
      if (links[static_cast<std::size_t>(base) + i] >= 0)
        sd.lpLink = &set.surfaces[static_cast<std::size_t>(links[static_cast<std::size_t>(base) + i])];
      const int r = DDCreateSurfaceFromFile(&sd, info.szFileName, info.bColorKey, DDConfig.nBpp, info.nMemoryKind,
                                            info.nMemoryType, info.bLink, info.bPalIndexMap, info.nMirrorWidth,
                                            info.nMirrorHeight, 0);
      // A nonzero result is a failure: it is logged, the surface stays empty and loading goes on.
      if (r != 0) ErrorLogF(Sjis(errorLine).c_str(), info.szFileName);
    }
  }
}

}  // namespace

// Both 256 by 960 sheets are cleared to 0, then each 16-pixel cell is copied into the middle of a
// 32-pixel cell with an 8-pixel border: k 2, c 1 goes from (32, 16) to (72, 40).
void cSceneStage::BuildShotSheets() {
  DDSURFACEDATA* left = &SurfaceTable[kShotSheet32Left];
  DDSURFACEDATA* right = &SurfaceTable[kShotSheet32Right];
  DDFillRect(left, 0, 0, 256, 960, 0);
  DDFillRect(right, 0, 0, 256, 960, 0);
  for (int c = 0; c < 30; ++c) {
    for (int k = 0; k < 8; ++k) {
      DDBlt(left, 8 + 32 * k, 8 + 32 * c, 16, 16, &SurfaceTable[kShotSheet16Left], 16 * k, 16 * c, 1);
      DDBlt(right, 8 + 32 * k, 8 + 32 * c, 16, 16, &SurfaceTable[kShotSheet16Right], 16 * k, 16 * c, 1);
    }
  }
}

void cSceneStage::LoadSpecialImages() {
  // Entry 0 is skipped (first 1); each entry gives a plain and a mirrored surface, then two copies
  // of memory kind 1 linked to them.
  LoadSet(CharaExcSheets, CurrentData().database->bmpCharaExc, 1, 4,
          [](const cEdBmpCharaExc& entry) {
            // The mirror cell is cellWidth * 32 for large cells, else 32.
            const int cell = entry.largeCells ? entry.cellWidth * 32 : 32;
            return std::vector<PictureRecord>{
                {&entry.file, 0, 0, -1}, {&entry.file, 0, cell, -1}, {&entry.file, 1, 0, 0}, {&entry.file, 1, cell, 1}};
          },
          "専用bmp %s 読み込み失敗！");
  SetCharaExcSurfaces(&CharaExcSheets.surfaces);
}

void cSceneStage::LoadSwordImages() {
  LoadSet(SwordSheets, CurrentData().database->swordTypes, 0, 4,
          [](const cEdSwordType& entry) {
            // Facing 0, facing 1, then their second copies: the drawing takes
            // facing + 4 x type, plus 2 for a stretched sword.
            return std::vector<PictureRecord>{{&entry.picture0, 0, 0, -1},
                                              {&entry.picture1, 0, 0, -1},
                                              {&entry.picture0, 1, 0, 0},
                                              {&entry.picture1, 1, 0, 1}};
          },
          "ソード %s 読み込み失敗！");
}

void cSceneStage::LoadEffectImages() {
  // Effects also skip entry 0, giving a surface and one linked copy per entry.
  LoadSet(EffectSheets, CurrentData().database->effects, 1, 2,
          [](const cEdEffect& entry) {
            return std::vector<PictureRecord>{{&entry.file, 0, 0, -1}, {&entry.file, 1, 0, 0}};
          },
          "エフェクト %s 読み込み失敗！");
}

void ReleasePictureSurfaces() {
  DDReleaseSurfaceList(PictureSurfaces);
  PictureSurfaces.clear();
  PictureSurfaceInfos.clear();
  PictureSurfaceBytes = 0;
}

void ReleaseMsgSurfaceList() {
  DDReleaseSurfaceList(Off_Msg);
  Off_Msg.clear();
  Off_MsgInfo.clear();
  Off_MsgBytes = 0;
}

void cSceneStage::ReleasePictures() {
  ReleasePictureSurfaces();
  m_lstPicture.clear();
}

void cSceneStage::ReleaseMsgSurfaces() { ReleaseMsgSurfaceList(); }

namespace {

// What the sight mask's pixels are made of, and the surfaces they were
// made in: a retry or a stage change with the same hero keeps the mask.
struct SightMaskInputs {
  // Every input that shapes the mask's pixels, plus the serials of the surfaces they were drawn
  // in; the defaulted == compares all of them.
  int radius = 0, shape = 0, useD3D = 0, bpp = 0, rgbTransparency = 0;
  DWORD cover = 0, hole = 0, colourKey = 0, deviceTransparent = 0;
  std::uint64_t maskSerial = 0, brushSerial = 0;
  bool operator==(const SightMaskInputs&) const = default;
};
SightMaskInputs builtSightMask;

// The mask is 1280 + 2r by 960 + 2r, filled with colour 16, with a hole cut at its centre: a disc
// for shapes 1 and 2, a square otherwise. With r 48 it is 1376 by 1056 and the square runs from
// (640, 480), 96 pixels wide.
bool BuildSightMask(DDSURFACEDATA* mask, DDSURFACEDATA* brush, int r, int shape) {
  DDReleaseSurface(mask);
  DDReleaseSurface(brush);
  const int width = 1280 + 2 * r;
  const int height = 960 + 2 * r;
  if (!DDCreateSurface(mask, width, height, 1, 1, 0, 0, 0)) {
    OutOfMemory();
    return false;
  }
  DDFillRect(mask, 0, 0, width, height, 16);
  // With radius 0 the mask stays fully covered and no brush is made.
  if (r == 0) return true;
  if (shape == 1 || shape == 2) {
    if (!DDCreateSurface(brush, 2 * r, 2 * r, 1, 1, 0, 0, 0)) {
      OutOfMemory();
      return false;
    }
    // The brush is filled with the colour key under RGB transparency, otherwise with colour 0,
    // matching the hole value recorded in `inputs`.
    if (settings::RgbTransparency()) {
      DDFillRectColor(brush, 0, 0, 2 * r, 2 * r, DDConfig.dwColorKey);
    } else {
      DDFillRect(brush, 0, 0, 2 * r, 2 * r, 0);
    }
    // The brush is read around its own centre, so the whole disc is cut.
    DDBltCircle(mask, width / 2, height / 2, r, r, r, 1, brush, r, r, 0);
  } else {
    DDFillRect(mask, width / 2 - r, height / 2 - r, 2 * r, 2 * r, 0);
  }
  return true;
}

}  // namespace

void CreateSightMask(DDSURFACEDATA* mask, DDSURFACEDATA* brush, int sight, int shape) {
  // Sight 3 gives r 48; zero or negative sight gives 0.
  const int r = sight > 0 ? sight * 16 : 0;
  SightMaskInputs inputs;
  inputs.radius = r;
  // Shapes 1 and 2 both draw a disc, so they collapse to 1 and compare equal; any other shape with
  // a radius is 2.
  inputs.shape = r == 0 ? 0 : shape == 1 || shape == 2 ? 1 : 2;
  inputs.useD3D = lpDTCon != nullptr;
  inputs.bpp = DDConfig.nBpp;
  inputs.rgbTransparency = settings::RgbTransparency();
  inputs.cover = PalNumToRGB(16);
  inputs.hole = inputs.rgbTransparency ? DDConfig.dwColorKey : PalNumToRGB(0);
  inputs.colourKey = DDConfig.dwColorKey;
  inputs.deviceTransparent = lpDTCon ? lpDTCon->dwTransparent : 0;
  inputs.maskSerial = LiveSurfaceSerial(mask);
  inputs.brushSerial = inputs.shape == 1 ? LiveSurfaceSerial(brush) : 0;
  // A disc needs a live brush; other shapes need the brush absent, since BuildSightMask frees it
  // and recreates it only for a disc.
  const bool brushAsBuilt = inputs.shape == 1 ? inputs.brushSerial != 0 : DDSurfacePixels(brush) == nullptr;
  if (inputs.maskSerial != 0 && brushAsBuilt && inputs == builtSightMask) return;

  // Cleared first, so a failed build never leaves the old inputs matching.
  builtSightMask = SightMaskInputs{};
  if (!BuildSightMask(mask, brush, r, shape)) return;
  // Read again because the build made new surfaces with new serials.
  inputs.maskSerial = LiveSurfaceSerial(mask);
  inputs.brushSerial = inputs.shape == 1 ? LiveSurfaceSerial(brush) : 0;
  builtSightMask = inputs;
}

void ReleaseStagePictures() {
  for (int n = 2; n <= 70; ++n) {
    // Slots 48, 50 and 52 to 54 are left alone here.
    if (n == 48 || n == 50 || (n >= 52 && n <= 54)) continue;
    DDReleaseSurface(&SurfaceTable[n]);
  }
  // The pointer to CharaExcSheets' surfaces is cleared before that set is freed.
  SetCharaExcSurfaces(nullptr);
  ReleaseSet(CharaExcSheets);
  ReleaseSet(SwordSheets);
  ReleaseSet(EffectSheets);
  ReleasePictureSurfaces();
  ReleaseMsgSurfaceList();
}
