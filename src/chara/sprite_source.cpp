/*
 * Turns a sheet kind and a cell number into source surfaces and pixel corners for drawing sprites
 * and 16-pixel icons. Sheets live in a fixed numbered surface table, where each character sheet
 * has a mirror surface next to it and a second copy 18 numbers higher. Special pictures come from
 * a separately registered vector that holds four images per entry. SetSpriteSource fills both
 * copies and then keeps the one SpriteUsesFirstCopies selects. The surface numbers that the
 * getters return change only when SelectSheetSurfaces runs.
 */
#include "chara/sprite_source.h"

#include <atomic>

#include "chara/chara.h"
#include "data/data_context.h"
#include "data/database/database.h"
#include "media/gfx/blit.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/surface_table.h"

namespace {

// Set through SetCharaExcSurfaces and null until then; this code never frees it.
std::atomic<std::vector<DDSURFACEDATA>*> charaExcSurfaces{nullptr};
std::atomic<int> videoStretch{0};
// These defaults equal what SelectSheetSurfaces picks when D3D is in use.
std::atomic<int> markSurface{44};
std::atomic<int> spriteWorkSurface{68};
std::atomic<int> effectWorkSurface{70};

// Numbered surfaces of the sheets.
constexpr int kBlockSheet = 2;
constexpr int kCharaSheet = 4;        // 4 + 2s, its mirror 5 + 2s
constexpr int kCharaSheets = 8;
constexpr int kSecondCopyOffset = 18;  // a sheet's second copy is 18 numbers higher
constexpr int kItemSheet = 40;
constexpr int kItemMini = 42;
constexpr int kMarkSheet = 43;
constexpr int kWorkImage = 63;         // 63 facing 0, 64 facing 1

bool Inside(const DDSURFACEDATA* image, int x, int y) {
  // A linked image is measured by the size of the image it links to.
  if (image && image->lpLink) image = image->lpLink;
  return image && x >= 0 && y >= 0 && x < image->nWidth && y < image->nHeight;
}

DDSURFACEDATA* Surface(int n) { return n >= 0 && n < SURFACE_COUNT ? &SurfaceTable[n] : nullptr; }

// The cell size factor an entry of the special pictures declares (0 none).
int ExcCellFactor(int entry) {
  const cDatabase* db = CurrentData().database;
  if (!db || entry < 0 || static_cast<std::size_t>(entry) >= db->bmpCharaExc.size()) return 0;
  const auto& e = db->bmpCharaExc[static_cast<std::size_t>(entry)];
  // The factor counts only when largeCells is set and it lies in 1..16; otherwise it is 0, meaning
  // plain 32-pixel cells.
  return e.largeCells != 0 && e.cellWidth >= 1 && e.cellWidth <= 16 ? e.cellWidth : 0;
}

// The first of entry `entry`'s four images in the special pictures, or null:
// the list's entry 0 names no picture and is not loaded, so entry e's images
// start at 4 (e - 1).
DDSURFACEDATA* ExcImages(int entry) {
  std::vector<DDSURFACEDATA>* pictures = charaExcSurfaces.load();
  if (entry < 1 || pictures == nullptr) return nullptr;
  // Entry 3, for example, uses images 8..11, and all four must exist.
  const std::size_t first = 4 * (static_cast<std::size_t>(entry) - 1);
  return first + 3 < pictures->size() ? &(*pictures)[first] : nullptr;
}

// The corner of frame `frame` in a special picture with its cell factor.
void ExcCell(int factor, int frame, int& sx, int& sy) {
  if (factor > 0) {
    // Cells are factor × 32 pixels, with 16 / factor per row. With factor 4, frame 5 lies at (1 ×
    // 128, 1 × 128) = (128, 128). Without a factor there are 16 cells of 32 pixels per row.
    const int perRow = 16 / factor;
    sx = (frame % perRow) * factor * 32;
    sy = (frame / perRow) * factor * 32;
  } else {
    sx = (frame % 16) * 32;
    sy = (frame / 16) * 32;
  }
}

}  // namespace

void SetCharaExcSurfaces(std::vector<DDSURFACEDATA>* surfaces) { charaExcSurfaces = surfaces; }
void SetSpriteVideoStretch(int on) { videoStretch = on; }
// First copies are used only when D3D is off and video stretch is on.
bool SpriteUsesFirstCopies() { return bUseD3D == 0 && videoStretch.load() != 0; }

void SelectSheetSurfaces() {
  const bool first = SpriteUsesFirstCopies();
  markSurface = first ? kMarkSheet : kMarkSheet + 1;
  spriteWorkSurface = first ? 67 : 68;
  effectWorkSurface = bUseD3D == 0 ? 68 : 70;
}
int MarkSurfaceNumber() { return markSurface; }
int SpriteWorkSurfaceNumber() { return spriteWorkSurface; }
int EffectWorkSurfaceNumber() { return effectWorkSurface; }

void cChara::SetSpriteSource(cSpriteSource& s, int use, int sheet, int number, int column, const cStageObj* object,
                             int extra) {
  s.customCellSize = 0;
  s.cellScale = 1;
  // Facing is 1 only for the facing use with an object that faces 1.
  const int facing = use == kSpriteFacing && object && object->facing == 1 ? 1 : 0;
  switch (sheet) {
    case 0:
      s.imageA = s.imageB = Surface(kBlockSheet);
      s.imageA2 = s.imageB2 = Surface(kBlockSheet + 1);
      // The block sheet runs 15 cells down each column; number 17 sits at (32, 64).
      s.sx = (number / 15) * 32;
      s.sy = (number % 15) * 32;
      break;
    case 1: {
      // Each sheet holds 15 rows. Number 47, for example, is sheet 3, row 2, with surfaces 10 and
      // 11 and second copies 28 and 29.
      const int sheetIndex = number / 15;
      s.sy = (number % 15) * 32;
      const bool known = sheetIndex >= 0 && sheetIndex < kCharaSheets;
      const int first = kCharaSheet + 2 * sheetIndex;
      if (use == kSpriteFacing) {
        s.sx = (column + extra) * 32;
        if (known) {
          s.imageA = Surface(first + facing);
          s.imageA2 = Surface(first + facing + kSecondCopyOffset);
          s.imageB = Surface(first + 1 - facing);
          // The opposite-facing image is the neighbouring mirror surface.
          s.imageB2 = Surface(first + 1 - facing + kSecondCopyOffset);
        } else {
          s.imageA = s.imageA2 = nullptr;
        }
      } else {
        // Columns 20 and above read the mirror surface at column − 20.
        const bool mirrored = column >= 20;
        s.sx = (mirrored ? column - 20 : column) * 32;
        if (known) {
          s.imageA = Surface(first + (mirrored ? 1 : 0));
          s.imageA2 = Surface(first + (mirrored ? 1 : 0) + kSecondCopyOffset);
        } else {
          s.imageA = s.imageA2 = nullptr;
        }
      }
      // A cell outside its picture (or a sheet beyond the eight) is drawn
      // from the first cell of the first character sheet.
      if (!Inside(s.imageA, s.sx, s.sy)) {
        s.imageA = s.imageB = Surface(kCharaSheet);
        s.imageA2 = s.imageB2 = Surface(kCharaSheet + kSecondCopyOffset);
        s.sx = s.sy = 0;
      }
      break;
    }
    case 2:
      s.imageA = s.imageB = Surface(kItemSheet);
      s.imageA2 = s.imageB2 = Surface(kItemSheet + 1);
      // Each item number spans a 64-pixel pair of cells, and item use adds extra × 32 to choose
      // between them.
      s.sx = (number / 15) * 64 + (use == kSpriteItem ? extra * 32 : 0);
      s.sy = (number % 15) * 32;
      break;
    case 3:
      if (use == kSpriteFacing) {
        s.imageA = s.imageA2 = Surface(kWorkImage + facing);
        s.imageB = s.imageB2 = Surface(kWorkImage + 1 - facing);
      } else {
        s.imageA = s.imageA2 = Surface(kWorkImage);
      }
      // The work image has 30 rows per 64-pixel column.
      s.sx = (number / 30) * 64;
      s.sy = (number % 30) * 32;
      break;
    case 4: {
      DDSURFACEDATA* images = ExcImages(number);
      if (images == nullptr) {
        s.imageA = s.imageA2 = nullptr;
        break;
      }
      // Images 0 and 1 are the first copy by facing, and images 2 and 3 are the second copy.
      const int frame = use == kSpriteFacing ? column + extra : column;
      const int own = use == kSpriteFacing ? facing : 0;
      s.imageA = images + own;
      s.imageA2 = images + 2 + own;
      if (use == kSpriteFacing) {
        s.imageB = images + 1 - own;
        s.imageB2 = images + 3 - own;
      }
      const int factor = ExcCellFactor(number);
      if (factor > 0) {
        s.customCellSize = 1;
        s.cellScale = static_cast<std::uint8_t>(factor);
      }
      ExcCell(factor, frame, s.sx, s.sy);
      break;
    }
    default:
      break;
  }
  const bool firstCopies = SpriteUsesFirstCopies();
  s.chosen = firstCopies ? s.imageA : s.imageA2;
  s.chosenOpposite = firstCopies ? s.imageB : s.imageB2;
}

void DrawSpriteIcon(DDSURFACEDATA* target, int x, int y, int sheet, int cell, int frame) {
  if (!target) return;
  switch (sheet) {
    case 0:
      // Icons shrink a 32-pixel cell to 16 × 16, taken from the second copy.
      DDBltStretch(target, x, y, 16, 16, Surface(kBlockSheet + 1), (cell / 15) * 32, (cell % 15) * 32, 32, 32, 1);
      break;
    case 1: {
      const int s = cell / 15;
      // Sheets beyond the eight draw nothing at all.
      if (s < 0 || s >= kCharaSheets) return;
      DDBltStretch(target, x, y, 16, 16, Surface(kCharaSheet + 2 * s + kSecondCopyOffset), frame * 32,
                   (cell % 15) * 32, 32, 32, 1);
      break;
    }
    case 2:
      // The mini item sheet already holds 16-pixel cells, so they are copied unscaled.
      DDBlt(target, x, y, 16, 16, Surface(kItemMini), (cell / 15) * 32, (cell % 15) * 16, 1);
      break;
    case 3:
      DDBltStretch(target, x, y, 16, 16, Surface(kWorkImage), (cell / 30) * 64, (cell % 30) * 32, 32, 32, 1);
      break;
    case 4: {
      DDSURFACEDATA* images = ExcImages(cell);
      if (images == nullptr) return;
      const int factor = ExcCellFactor(cell);
      int sx = 0, sy = 0;
      ExcCell(factor, frame, sx, sy);
      const int size = (factor > 0 ? factor : 1) * 32;
      // The source square follows the cell factor; image 2 is the second copy facing 0.
      DDBltStretch(target, x, y, 16, 16, images + 2, sx, sy, size, size, 1);
      break;
    }
    default:
      break;
  }
}

int GiantSheetIndex(int number, int flag) {
  // Outside first-copy mode, flag 0 moves to the second copy only when this surface has zero
  // width, and flag 1 moves whenever the second copy has width.
  if (SpriteUsesFirstCopies()) return number;
  const DDSURFACEDATA* own = Surface(number);
  const DDSURFACEDATA* second = Surface(number + kSecondCopyOffset);
  if (flag == 0 && own && own->nWidth == 0 && second) return number + kSecondCopyOffset;
  if (flag == 1 && second && second->nWidth > 0) return number + kSecondCopyOffset;
  return number;
}
