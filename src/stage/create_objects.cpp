/*
 * Creates stage objects from map placements and from launches. Characters and items are built from
 * a local copy of their definition, placed on the grid or at the launch point, shifted by copy
 * offsets, and kept only when inside the stage; each kept object takes the next id from the shared
 * counter. Launched objects also check for room against the scene's launched-byte total, get a
 * lifetime from the launch's range, and add their own byte count to that total. Blocks are written
 * into the live map cell under the point, where CheckBlockCrush marks the characters covering it
 * and, under the crush-stop switches, undoes the placement.
 */
#include "stage/create_objects.h"

#include <algorithm>
#include <vector>

#include "base/checked_at.h"
#include "chara/chara_ids.h"
#include "chara/chara_math.h"
#include "chara/chara_world.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "data/data_context.h"
#include "data/defs/block.h"
#include "data/defs/chara.h"
#include "data/defs/item.h"
#include "data/event/shot.h"
#include "data/stage/stage_data.h"
#include "data/system/stage_settings.h"
#include "chara/item.h"
#include "display/live_map.h"
#include "stage/crowd_index.h"
#include "stage/launch_bounds.h"
#include "stage/scene_stage.h"
#include "stage/stage_objects.h"

namespace {

// The lifetime of launches without a range limit: the largest int32.
constexpr std::int32_t kNoLifeLimit = 2147483647;

void MoveBy(cStageObj& object, double dx, double dy) {
  object.x += dx;
  object.y += dy;
  object.right += dx;
  object.bottom += dy;
}

// Copy offsets depend on the copy number and the facing. The origin follows the copy unless the
// KeepOrigin setting holds it.
void MoveCopy(cChara& chara, const cEdChara& def, int copy, int facing) {
  const double dx = def.GetCopyOffsetX(copy, facing);
  const double dy = def.GetCopyOffsetY(copy, facing);
  MoveBy(chara, dx, dy);
  if (!settings::KeepOrigin()) {
    chara.originX += dx;
    chara.originY += dy;
  }
}

// The box at a launch point: the judge box's inset from the point.
void PlaceAtPoint(cStageObj& object, double px, double py) {
  // right and bottom are the last pixel inside: a 32-wide judge box at x 100 spans 100 to 131.
  object.x = px + object.drawInsetX;
  object.right = object.x + object.judgeWidth - 1;
  object.y = py + object.drawInsetY;
  object.bottom = object.y + object.judgeHeight - 1;
}

// A launch's lifetime in sub-steps: tenths of a second, 6 frames each.
std::int32_t LaunchLife(const cEdShot& launch) {
  if (!launch.bRangeLimit) return kNoLifeLimit;
  // Worked in long long and clamped to int32. For example, a range of 10 with 4 sub-steps gives 10
  // * 6 * 4 = 240.
  const long long life = static_cast<long long>(launch.nRange) * 6 * SubSteps();
  return static_cast<std::int32_t>(std::clamp<long long>(life, INT32_MIN, INT32_MAX));
}

// A negative count makes no copies; a count of n makes n + 1, so 0 makes one.
int Copies(std::int8_t count) { return count < 0 ? 0 : count + 1; }

// Without a stage scene, a static vector is emptied and returned so callers can still record into
// it; it lasts only until the next such call.
std::vector<std::int32_t>& ChangedCells() {
  static std::vector<std::int32_t> none;
  cSceneStage* scene = StageScene();
  if (scene == nullptr) {
    none.clear();
    return none;
  }
  return scene->m_vecChangedCell;
}

// Places the definition into the cell, taking the placement back when a
// crush switch stops it; true when the block stays.
bool PlaceBlock(int index, int column, int row, const cEdShot& launch, const cEdBlock& definition) {
  // Without crush stops nothing can undo the placement, so the cell is not saved first.
  if (!launch.bCrushStopHero && !launch.bCrushStopChara) {
    LiveMap.PutBlock(index, definition);
    CheckBlockCrush(index, column, row, launch);
    return true;
  }
  // The whole cell is kept so that a stopped crush can restore it exactly.
  const cMapCell saved = LiveMap.Cell(index);
  LiveMap.PutBlock(index, definition);
  if (CheckBlockCrush(index, column, row, launch)) {
    LiveMap.Cell(index) = saved;
    return false;
  }
  return true;
}

}  // namespace

void CreateCharaFromPlacement(CpuCharaList& list, int bx, int by, std::int32_t* idCounter,
                              const cEdChara& entry, const cItem* carried) {
  cEdChara copy = entry;
  const int copies = Copies(copy.copies);
  for (int i = 0; i < copies; ++i) {
    cCpuChara chara;
    // Setup gets the cell's centre in map pixels, with the 10-cell margin included: column bx 0
    // gives (0 + 10) * 32 + 16 = 336.
    chara.Setup(*idCounter, &copy, carried, (bx + 10) * 32.0 + 16, (by + 10) * 32.0 + 16, i, nullptr);
    chara.PlaceOnGrid(bx, by);
    MoveCopy(chara, copy, i, copy.facing);
    // A copy outside the stage is dropped without taking an id, so the kept copies get consecutive
    // ids.
    if (!chara.IsInsideStage(1)) continue;
    chara.AfterMoveX();
    chara.AfterMoveY();
    list.push_back(chara);
    list.back().UpdateScreenBox();
    ++*idCounter;
  }
}

void CreateItemFromPlacement(std::list<cItem>& list, int bx, int by, std::int32_t* idCounter, const cEdItem& entry) {
  cEdItem copy = entry;
  cItem item;
  item.InitFromDef(*idCounter, copy, 0);
  item.PlaceAtCell(bx, by);
  // A placed item's two offsets (pixels) are the 16-bit values after its parent.
  MoveBy(item, copy.kept1, copy.kept2);
  if (!item.IsInsideStage(1)) return;
  item.KeepInAreaXByMode(2);
  item.KeepInAreaYByMode(2);
  list.push_back(item);
  list.back().UpdateScreenBox();
  ++*idCounter;
}

void CreateCharaAtLaunch(CpuCharaList& list, double px, double py, int group, int facing,
                         const cEdShot& launch, const cEdChara& definition, std::int32_t* idCounter,
                         cChara* summoner) {
  const int copies = Copies(definition.copies);
  cSceneStage* scene = StageScene();
  for (int i = 0; i < copies; ++i) {
    // Room is checked before each copy, so a launch can stop partway through its copies.
    if (!RoomToLaunchHolding(LaunchedKind::kChara, list.size(), scene != nullptr ? scene->m_nLaunchedBytes : 0))
      return;
    cEdChara copy = definition;
    // Each copy takes the launch's facing and group, and a score of 0 when the launch clears
    // definition settings.
    copy.facing = static_cast<std::uint8_t>(facing);
    copy.group = static_cast<std::int8_t>(group);
    if (launch.bClearDefSetting) copy.score = 0;
    cCpuChara chara;
    chara.Setup(*idCounter, &copy, nullptr, px + 16, py + 16, i, summoner);
    PlaceAtPoint(chara, px, py);
    MoveCopy(chara, copy, i, facing);
    if (!chara.IsInsideStage(1)) continue;
    chara.AfterMoveX();
    chara.AfterMoveY();
    list.push_back(chara);
    cCpuChara& listed = list.back();
    listed.UpdateScreenBox();
    // A character landing in a blocked place is taken out again after the crowd and id indexes are
    // regathered, and its id is not used.
    if (scene != nullptr && scene->IsPlaceBlocked(listed)) {
      cCrowdIndex::Regather();
      cCharaIds::Regather();
      list.pop_back();
      continue;
    }
    listed.LinkDefaultRefs(summoner);
    listed.life = LaunchLife(launch);
    listed.relay = launch.bHitTrigger;
    listed.relayKey = static_cast<std::uint8_t>(launch.nHitTriggerKey);
    if (scene != nullptr) {
      // The group list holds a pointer to the listed character, not a copy.
      scene->GroupObjects(listed.group).push_back(&listed);
      listed.launchedBytes = LaunchedCharaBytes(listed);
      // The byte count is stored on the object as well as added to the scene total that
      // RoomToLaunchHolding checks.
      scene->m_nLaunchedBytes += listed.launchedBytes;
    }
    ++*idCounter;
  }
}

void CreateItemAtLaunch(std::list<cItem>& list, double px, double py, const cEdShot& launch,
                        const cEdItem& definition, std::int32_t* idCounter) {
  cSceneStage* scene = StageScene();
  // An item launch makes a single object and checks for room once.
  if (!RoomToLaunchHolding(LaunchedKind::kItem, list.size(), scene != nullptr ? scene->m_nLaunchedBytes : 0)) return;
  cEdItem copy = definition;
  cItem item;
  item.InitFromDef(*idCounter, copy, 0);
  PlaceAtPoint(item, px, py);
  MoveBy(item, copy.kept1, copy.kept2);
  if (!item.IsInsideStage(1)) return;
  item.KeepInAreaXByMode(2);
  item.KeepInAreaYByMode(2);
  item.life = LaunchLife(launch);
  list.push_back(item);
  if (scene != nullptr) {
    list.back().launchedBytes = LaunchedItemBytes(list.back());
    scene->m_nLaunchedBytes += list.back().launchedBytes;
  }
  ++*idCounter;
}

void CreateBlockAtLaunch(double px, double py, const cEdShot& launch, const cEdBlock& definition) {
  // The cell under the point's centre: 16 moves to the middle, 0.5 rounds, and >> 5 divides by 32.
  // For example, px 100 gives 116.5, which is column 3.
  const int column = DoubleToInt(px + 16.5) >> 5;
  const int row = DoubleToInt(py + 16.5) >> 5;
  // Column and row are tested: a column past the row's end would otherwise
  // land in the next row.
  const int index = LiveMap.IndexOfCell(column, row);
  if (index < 0) return;
  const cEdBlock& current = LiveMap.BlockOf(index);
  // Under the FixedBlockRule setting every fixed block is kept. Otherwise a fixed block is kept
  // only when it has a graphic and currently appears.
  if (settings::FixedBlockRule()) {
    if (current.fixed) return;
  } else if (current.fixed && current.graphic != 0 && LiveMap.BlockAppears(index)) {
    return;
  }
  // Mode 0 places the block, 1 empties the cell, and 2 toggles it; any other mode changes nothing.
  switch (launch.nBlockMode) {
    case 1:
      // The cell becomes the map's empty cell: nothing drawn, nothing hit.
      LiveMap.PutEmpty(index);
      break;
    case 0:
      PlaceBlock(index, column, row, launch, definition);
      break;
    case 2: {
      std::vector<std::int32_t>& changed = ChangedCells();
      // In mode 2 a cell is changed at most once while it is listed in the scene's changed cells.
      if (std::find(changed.begin(), changed.end(), index) != changed.end()) return;
      // A visible block is cleared; otherwise the block is placed, and a placement stopped by a
      // crush is not recorded.
      if (LiveMap.BlockOf(index).graphic != 0 && LiveMap.BlockAppears(index)) {
        LiveMap.PutEmpty(index);
      } else if (!PlaceBlock(index, column, row, launch, definition)) {
        return;
      }
      changed.push_back(index);
      break;
    }
    default:
      break;
  }
}

int CheckBlockCrush(int cell, int column, int row, const cEdShot& launch) {
  const double left = column * 32.0, top = row * 32.0;
  // The cell box ends 31.9 past its corner, just short of the next cell at +32.
  const double right = left + 31.9, bottom = top + 31.9;
  auto covers = [&](cChara& chara) {
    // A character counts only when the cell's hit state for its group is non-zero.
    return LiveMap.HitState(cell, chara.group) != 0 && IsBoxOverlap(chara, left, top, right, bottom);
  };
  for (cHero& hero : HeroVector) {
    if (hero.defeated || !covers(hero)) continue;
    // Each covering hero gets a grace count of 2. With the stop switch on, the first one found
    // ends the scan with 1, and later characters stay unmarked.
    hero.motion.graceCounter = 2;
    if (launch.bCrushStopHero) return 1;
  }
  for (cCpuChara& chara : CharaList) {
    // CPU characters must also be present; every hero is checked before any of them.
    if (!chara.present || chara.defeated || !covers(chara)) continue;
    chara.motion.graceCounter = 2;
    if (launch.bCrushStopChara) return 1;
  }
  return 0;
}
