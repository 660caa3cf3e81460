#include "chara/sprite_source.h"

#include <atomic>

#include "chara/chara.h"
#include "data/data_context.h"
#include "data/database/database.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/surface_table.h"

namespace {

std::atomic<std::vector<DDSURFACEDATA>*> charaExcSurfaces{nullptr};
std::atomic<int> videoStretch{0};

// Numbered surfaces of the sheets.
constexpr int kBlockSheet = 2;
constexpr int kCharaSheet = 4;        // 4 + 2s, its mirror 5 + 2s
constexpr int kSecondCopyOffset = 18;  // a sheet's second copy is 18 numbers higher
constexpr int kItemSheet = 40;
constexpr int kShotWorkImage = 63;

bool Inside(const DDSURFACEDATA* image, int x, int y) {
  return image && x >= 0 && y >= 0 && x < image->nWidth && y < image->nHeight;
}

}  // namespace

void SetCharaExcSurfaces(std::vector<DDSURFACEDATA>* surfaces) { charaExcSurfaces = surfaces; }
void SetSpriteVideoStretch(int on) { videoStretch = on; }
bool SpriteUsesFirstCopies() { return bUseD3D == 0 && videoStretch.load() != 0; }

void cChara::SetSpriteSource(cSpriteSource& s, int /*use*/, int sheet, int number, int column,
                             const cChara* /*chara*/, int /*extra*/) {
  s.customCellSize = 0;
  s.cellScale = 1;
  switch (sheet) {
    case 0:
      s.imageA = s.imageB = &SurfaceTable[kBlockSheet];
      s.imageA2 = s.imageB2 = &SurfaceTable[kBlockSheet + 1];
      s.sx = (number / 15) * 32;
      s.sy = (number % 15) * 32;
      break;
    case 1: {
      const int sheetIndex = number / 15;
      const bool mirrored = column >= 20;
      const int frame = mirrored ? column - 20 : column;
      s.sx = frame * 32;
      s.sy = (number % 15) * 32;
      const int image = kCharaSheet + 2 * sheetIndex + (mirrored ? 1 : 0);
      if (sheetIndex >= 0 && sheetIndex < 8 && image + kSecondCopyOffset < SURFACE_COUNT) {
        s.imageA = &SurfaceTable[image];
        s.imageA2 = &SurfaceTable[image + kSecondCopyOffset];
      } else {
        s.imageA = s.imageA2 = nullptr;
      }
      DDSURFACEDATA* first = s.imageA;
      if (first && first->lpLink) first = first->lpLink;
      if (!Inside(first, s.sx, s.sy)) {
        s.imageA = s.imageB = &SurfaceTable[kCharaSheet];
        s.imageA2 = s.imageB2 = &SurfaceTable[kCharaSheet + kSecondCopyOffset];
        s.sx = s.sy = 0;
      }
      break;
    }
    case 2:
      s.imageA = s.imageB = &SurfaceTable[kItemSheet];
      s.imageA2 = s.imageB2 = &SurfaceTable[kItemSheet + 1];
      s.sx = (number / 15) * 64;
      s.sy = (number % 15) * 32;
      break;
    case 3:
      s.imageA = s.imageA2 = &SurfaceTable[kShotWorkImage];
      s.sx = (number / 30) * 64;
      s.sy = (number % 30) * 32;
      break;
    case 4: {
      std::vector<DDSURFACEDATA>* pictures = charaExcSurfaces.load();
      const cDatabase* db = CurrentData().database;
      const std::size_t entry = static_cast<std::size_t>(number);
      if (number < 0 || pictures == nullptr || 4 * entry + 3 >= pictures->size()) {
        s.imageA = s.imageA2 = nullptr;
        break;
      }
      s.imageA = &(*pictures)[4 * entry];
      s.imageA2 = &(*pictures)[4 * entry + 2];
      int factor = 0;
      if (db && entry < db->bmpCharaExc.size() && db->bmpCharaExc[entry].largeCells != 0)
        factor = db->bmpCharaExc[entry].cellWidth;
      if (factor >= 1 && factor <= 16) {
        s.customCellSize = 1;
        s.cellScale = static_cast<std::uint8_t>(factor);
        const int perRow = 16 / factor;
        s.sx = (column % perRow) * factor * 32;
        s.sy = (column / perRow) * factor * 32;
      } else {
        s.sx = (column % 16) * 32;
        s.sy = (column / 16) * 32;
      }
      break;
    }
    default:
      s.imageA = s.imageA2 = nullptr;
      break;
  }
  const bool firstCopies = SpriteUsesFirstCopies();
  s.chosen = firstCopies ? s.imageA : s.imageA2;
  s.chosenOpposite = firstCopies ? s.imageB : s.imageB2;
}
