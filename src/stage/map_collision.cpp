// Characters against the map: the cell found along an edge or under the
// feet, the four side tests with their push-out to the 32-pixel grid, the
// view-edge push, the placement test, floor effects and item cells.
//
// Every edge coordinate is the double truncated toward zero; every search
// clamps its pixels into the map, so damaged positions or sizes never index
// outside it. Hit kinds are signed bytes, and any kind other than 1 (solid)
// and 2 (deadly) counts as passing.
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "chara/chara_math.h"
#include "chara/chara_world.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "chara/item.h"
#include "chara/item_pickup.h"
#include "display/live_map.h"
#include "data/system/stage_settings.h"
#include "data/event/flow_trigger.h"
#include "stage/play_objects.h"
#include "stage/scene_stage.h"
#include "chara/sound_requests.h"

namespace {
// Hit kinds as the live map reports them per group. KindAt reads 0 for every cell of an empty map,
// so an empty map never blocks.
constexpr int kPass = 0;
constexpr int kSolid = 1;
constexpr int kDeadly = 2;

int ClampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The map's extent in pixels along an axis (at least one pixel).
int ExtentX() {
  // 32 pixels per cell. A map with no columns still gives 1, so clamping into 0..extent-1 keeps a
  // range of 0..0.
  const int cells = LiveMap.m_nColumns;
  return cells > 0 ? cells * 32 : 1;
}
int ExtentY() {
  const int cells = LiveMap.m_nRows;
  return cells > 0 ? cells * 32 : 1;
}

bool MapEmpty() { return LiveMap.m_vecCells.empty(); }

// On an empty map the searches return cell 0, and here that cell reads as passing without asking
// the map.
std::int8_t KindAt(int cell, int group) { return MapEmpty() ? 0 : LiveMap.HitState(cell, group); }

// Screen-bound objects of block mode 0 pass through the map entirely.
bool IgnoresMap(const cStageObj& obj) { return obj.screenBound != 0 && obj.blockMode == 0; }
// Screen-bound objects of block mode 2 die on meeting any solid or deadly cell: every side test
// returns 2 for them.
bool DiesOnBlocks(const cStageObj& obj) { return obj.screenBound != 0 && obj.blockMode == 2; }

// The definition's size sets the sample count of the searches: FindEdgeCell takes one more sample
// than the size, and FindFootCell derives its own count.
int SizeCount(const cChara& obj) { return obj.def.size; }

// Only control kind 0 is tried as the hero; the cast yields null for any object that is not a
// cHero.
cHero* AsHero(cChara& obj) { return obj.controlKind == 0 ? dynamic_cast<cHero*>(&obj) : nullptr; }

// The object's box on the screen, as it is drawn: for the hero whole pixels
// of it and of an auto-scrolling view apart, with its draw size and inset.
void RefreshViewBox(cChara& obj) {
  obj.UpdateScreenBox();
  if (cHero* hero = AsHero(obj)) hero->UpdateScreenBox();
}

// Called on each landing, so the no-ground count restarts from 0 and the fall that CollideBottom
// set ends.
void ClearGround(cChara& obj) {
  obj.motion.noGroundCount = 0;
  obj.motion.falling = 0;
}
}  // namespace

// Samples size + 1 points along a vertical or horizontal edge, clamped into the map, and keeps the
// cell of the greatest hit kind. For example, size 2 and a judge height of 33 sample y1, y1 + 32
// and y1 + 64. A slanted segment, a negative count or an empty map gives cell 0.
int cSceneStage::FindEdgeCell(const cChara& obj, int x1, int y1, int x2, int y2) {
  const int w = ExtentX(), h = ExtentY();
  x1 = ClampInt(x1, 0, w - 1);
  x2 = ClampInt(x2, 0, w - 1);
  y1 = ClampInt(y1, 0, h - 1);
  y2 = ClampInt(y2, 0, h - 1);
  const int count = SizeCount(obj) + 1;
  if (count <= 0 || MapEmpty()) return 0;
  int best = -1;
  int result = 0;
  if (x1 == x2) {
    // Down the edge; a tie keeps the upper cell.
    int y = y1;
    for (int i = 0; i < count; ++i) {
      const int cell = LiveMap.IndexOfPixel(x1, y);
      const int kind = LiveMap.HitState(cell, obj.group);
      if (kind > best) {
        best = kind;
        result = cell;
      }
      y = ClampInt(WrapAdd(y, obj.baseJudgeHeight - 1), 0, h - 1);
    }
    return result;
  }
  if (y1 == y2) {
    // Along the edge; a tie goes to the sample nearest the middle.
    const int middle = (x1 + x2) >> 1;
    int bestDistance = INT_MAX;
    int x = x1;
    for (int i = 0; i < count; ++i) {
      const int cell = LiveMap.IndexOfPixel(x, y1);
      const int kind = LiveMap.HitState(cell, obj.group);
      const int distance = std::abs(x - middle);
      if (kind > best || (kind == best && distance < bestDistance)) {
        best = kind;
        bestDistance = distance;
        result = cell;
      }
      x = ClampInt(WrapAdd(x, obj.baseJudgeWidth - 1), 0, w - 1);
    }
    return result;
  }
  return 0;
}

// Samples the row under the feet from the left edge to the right edge and keeps the greatest hit
// kind, with ties going to the sample nearest the middle. Odd sizes take size + 2 samples and even
// sizes take size + 1, so sizes 3 and 4 both take 5.
int cSceneStage::FindFootCell(const cChara& obj) {
  const int size = SizeCount(obj);
  // A size below 1 lies outside the data: none samples nothing, 0 samples
  // the left edge alone (the stride would divide by zero).
  if (size < 0 || MapEmpty()) return 0;
  const int w = ExtentX(), h = ExtentY();
  const int count = size == 0 ? 1 : ((size & 1) ? size + 2 : size + 1);
  const int left = DoubleToInt(obj.x);
  const int rightEdge = DoubleToInt(obj.right);
  const int row = ClampInt(DoubleToInt(obj.bottom), 0, h - 1);
  // Integer stride: a judge width of 31 with 3 samples steps 15, so a left edge of 100 samples
  // 100, 115 and then the right edge.
  const int stride = count > 1 ? obj.judgeWidth / (count - 1) : 0;
  // Summed in 64 bits so that two large edges cannot overflow before the halving.
  const int middle = static_cast<int>((static_cast<long long>(left) + rightEdge) >> 1);
  int best = -1;
  long long bestDistance = LLONG_MAX;
  int result = 0;
  int x = ClampInt(left, 0, w - 1);
  for (int i = 0; i < count; ++i) {
    const int cell = LiveMap.IndexOfPixel(x, row);
    const int kind = LiveMap.HitState(cell, obj.group);
    const long long distance = std::llabs(static_cast<long long>(x) - middle);
    if (kind > best || (kind == best && distance < bestDistance)) {
      best = kind;
      bestDistance = distance;
      result = cell;
    }
    // The last sample is set to the right edge itself, so the remainder that the integer stride
    // drops never leaves that edge unsampled.
    x = (i == count - 2) ? rightEdge : WrapAdd(x, stride);
    x = ClampInt(x, 0, w - 1);
  }
  return result;
}

// Takes cell coordinates, not pixels. The four corners are clamped into the map's columns and
// rows, and the greatest hit kind wins; a tie keeps the earlier corner in the order top-left,
// top-right, bottom-left, bottom-right.
int cSceneStage::FindCornerCell(int left, int top, int right, int bottom, int group) {
  if (MapEmpty()) return 0;
  const int columns[4] = {left, right, left, right};
  const int rows[4] = {top, top, bottom, bottom};
  int best = -1;
  int result = 0;
  for (int i = 0; i < 4; ++i) {
    const int column = ClampInt(columns[i], 0, LiveMap.m_nColumns - 1);
    const int row = ClampInt(rows[i], 0, LiveMap.m_nRows - 1);
    const int cell = LiveMap.IndexOfCell(column, row);
    if (cell < 0) continue;
    const int kind = LiveMap.HitState(cell, group);
    if (kind > best) {
      best = kind;
      result = cell;
    }
  }
  return result;
}

// Tests the side the object moves toward first; screen-bound objects of block mode 1 always test
// the right first. A 2 (death) from the first side ends the test, so a dead object is not pushed
// out.
int cSceneStage::CollideX(cChara& obj) {
  if (IgnoresMap(obj)) return 0;
  const bool rightFirst = (obj.screenBound != 0 && obj.blockMode == 1) || obj.vx > 0;
  if (rightFirst) {
    if (CollideRight(obj) == 2) return 2;
    return CollideLeft(obj);
  }
  if (CollideLeft(obj) == 2) return 2;
  return CollideRight(obj);
}

// Tests right and then left, whatever the velocity.
int cSceneStage::RecheckX(cChara& obj) {
  if (IgnoresMap(obj)) return 0;
  if (CollideRight(obj) == 2) return 2;
  return CollideLeft(obj);
}

namespace {
// Hit kind 2 kills the hero and whatever is not a computer character; a
// computer character meets it as a solid block.
bool DeadlyKills(const cChara& obj, int kind) { return kind == kDeadly && obj.controlKind != 1; }
}  // namespace

int cSceneStage::CollideLeft(cChara& obj) {
  if (IgnoresMap(obj)) return 0;
  const int left = DoubleToInt(obj.x);
  // Samples the left edge from the top row down to the bottom row.
  const int cell = FindEdgeCell(obj, left, DoubleToInt(obj.y), left, DoubleToInt(obj.bottom));
  const int kind = KindAt(cell, obj.group);
  if (kind != kSolid && kind != kDeadly) return 0;
  if (DeadlyKills(obj, kind)) return 2;
  if (DiesOnBlocks(obj)) return 2;
  obj.contactLeft = 1;
  obj.pushVx = 0;
  // To the next block boundary: an x exactly on one moves a whole block.
  obj.x += 32 - (left & 31);
  obj.AfterMoveX();
  obj.motion.wallSide = 0;
  obj.FireTrigger(kTriggerTouchedBlock);
  obj.FireTrigger(kTriggerBlockAtSide);
  obj.FireTrigger(kTriggerBlockAtLeft);
  return 0;
}

int cSceneStage::CollideRight(cChara& obj) {
  if (IgnoresMap(obj)) return 0;
  const int rightEdge = DoubleToInt(obj.right);
  const int cell = FindEdgeCell(obj, rightEdge, DoubleToInt(obj.y), rightEdge, DoubleToInt(obj.bottom));
  const int kind = KindAt(cell, obj.group);
  if (kind != kSolid && kind != kDeadly) return 0;
  if (DeadlyKills(obj, kind)) return 2;
  if (DiesOnBlocks(obj)) return 2;
  obj.contactRight = 1;
  obj.pushVx = 0;
  // Puts the right edge on the last pixel before the block's column: a right edge of 100 gives 100
  // & 31 = 4, so x falls by 5 and the edge reaches 95.
  obj.x -= (rightEdge & 31) + 1;
  obj.AfterMoveX();
  obj.motion.wallSide = 1;
  obj.FireTrigger(kTriggerTouchedBlock);
  obj.FireTrigger(kTriggerBlockAtSide);
  obj.FireTrigger(kTriggerBlockAtRight);
  return 0;
}

// cellUnder is reset first, so it stays -1 unless CollideBottom finds ground on this pass. The
// bottom goes first while the object falls (vy > 0).
int cSceneStage::CollideY(cChara& obj) {
  if (IgnoresMap(obj)) return 0;
  obj.motion.cellUnder = -1;
  const bool bottomFirst = (obj.screenBound != 0 && obj.blockMode == 1) || obj.vy > 0;
  if (bottomFirst) {
    if (CollideBottom(obj) == 2) return 2;
    return CollideTop(obj);
  }
  if (CollideTop(obj) == 2) return 2;
  return CollideBottom(obj);
}

int cSceneStage::CollideBottom(cChara& obj) {
  if (IgnoresMap(obj)) return 0;
  const int bottomEdge = DoubleToInt(obj.bottom);
  obj.motion.cellUnder = FindEdgeCell(obj, DoubleToInt(obj.x), bottomEdge, DoubleToInt(obj.right), bottomEdge);
  const int kind = KindAt(obj.motion.cellUnder, obj.group);
  if (kind != kSolid && kind != kDeadly) {
    obj.motion.cellUnder = -1;
    // Saturates at INT_MAX instead of overflowing.
    if (obj.motion.noGroundCount < INT_MAX) obj.motion.noGroundCount += 1;
    // The equality makes this fire once, after 8 * SubSteps() tests in a row find nothing
    // underfoot. A hero that is riding something is not set falling.
    if (obj.motion.noGroundCount == 8 * SubSteps()) {
      if (obj.controlKind == 0) {
        if (!obj.riding) {
          if (cHero* hero = AsHero(obj)) hero->jumpRelease = 1;
          obj.motion.falling = 1;
        }
      } else {
        obj.motion.falling = 1;
      }
    }
    return 0;
  }
  // The landing cell is recorded before a non-computer object dies on it; a computer character
  // goes on to land as if the cell were solid.
  if (kind == kDeadly) {
    obj.motion.landingCell = obj.motion.cellUnder;
    if (obj.controlKind != 1) return 2;
  }
  if (DiesOnBlocks(obj)) return 2;
  // Unless the setting lets objects land while rising, an object that is not screen-bound and is
  // moving up passes through the floor it overlaps.
  if (!settings::LandWhileRising() && obj.screenBound == 0 && obj.vy < 0) return 0;
  if (kind == kSolid) {
    // For the hero, the foot search replaces the edge sample and favours the middle cell; a deadly
    // cell keeps the edge sample.
    if (obj.controlKind == 0) obj.motion.cellUnder = FindFootCell(obj);
    obj.motion.landingCell = obj.motion.cellUnder;
  }
  ClearGround(obj);
  obj.Land();
  return 0;
}

int cSceneStage::CollideTop(cChara& obj) {
  if (IgnoresMap(obj)) return 0;
  const int top = DoubleToInt(obj.y);
  const int cell = FindEdgeCell(obj, DoubleToInt(obj.x), top, DoubleToInt(obj.right), top);
  const int kind = KindAt(cell, obj.group);
  if (kind != kSolid && kind != kDeadly) return 0;
  if (DeadlyKills(obj, kind)) return 2;
  if (DiesOnBlocks(obj)) return 2;
  // Any solid or deadly cell above stops the object, whatever its vertical speed.
  obj.HitCeiling();
  return 0;
}

// Re-tests only the bottom edge and then always the top. Unlike CollideBottom, finding no floor
// changes neither cellUnder nor the no-ground count, and on a deadly cell the hero's cellUnder
// comes from the foot search.
int cSceneStage::RecheckY(cChara& obj) {
  if (IgnoresMap(obj)) return 0;
  const int bottomEdge = DoubleToInt(obj.bottom);
  const int cell = FindEdgeCell(obj, DoubleToInt(obj.x), bottomEdge, DoubleToInt(obj.right), bottomEdge);
  const int kind = KindAt(cell, obj.group);
  if (kind == kSolid || kind == kDeadly) {
    if (DiesOnBlocks(obj) && kind == kSolid) return 2;
    if (kind == kDeadly) {
      obj.motion.cellUnder = obj.controlKind == 0 ? FindFootCell(obj) : cell;
      obj.motion.landingCell = obj.motion.cellUnder;
      if (obj.controlKind != 1) return 2;
      if (DiesOnBlocks(obj)) return 2;
      if (!settings::LandWhileRising() && obj.screenBound == 0 && obj.vy < 0) return 0;
    } else {
      if (!settings::LandWhileRising() && obj.screenBound == 0 && obj.vy < 0) return 0;
      obj.motion.cellUnder = obj.controlKind == 0 ? FindFootCell(obj) : cell;
      obj.motion.landingCell = obj.motion.cellUnder;
    }
    ClearGround(obj);
    obj.Land();
  }
  // The top is tested even after a landing, so an object wedged between floor and ceiling meets
  // both.
  return CollideTop(obj);
}

void cSceneStage::PushAtViewEdgeX(cChara& obj) {
  const cScrollAxis& axis = AxisX();
  // Applies only on an auto-scrolling axis or to screen-bound objects. The screen box is refreshed
  // first so that the test uses the current position.
  if (!axis.autoScroll && obj.screenBound == 0) return;
  RefreshViewBox(obj);
  // The inset lets the drawn box reach that many pixels past the view edge before a push. It is
  // held in 64 bits so the sums cannot overflow.
  const std::int64_t inset = obj.drawInsetX;
  if (obj.screenLeft + inset < 0) {
    obj.contactLeft = 1;
    obj.x = axis.position;
    obj.AfterMoveX();
  } else if (obj.screenRight - inset + 1 >= axis.viewSize) {
    obj.contactRight = 1;
    // Places the right edge on the view's last pixel: position 320, view size 640 and judge width
    // 32 give x = 927.
    obj.x = axis.position + axis.viewSize - obj.judgeWidth - 1;
    obj.AfterMoveX();
  }
}

int cSceneStage::PushAtViewEdgeY(cChara& obj) {
  const cScrollAxis& axis = AxisY();
  if (!axis.autoScroll && obj.screenBound == 0) return 0;
  RefreshViewBox(obj);
  const std::int64_t inset = obj.drawInsetY;
  if (obj.screenTop + inset < 0) {
    obj.contactAbove = 1;
    obj.y = axis.position;
    obj.AfterMoveY();
    return 0;
  }
  // A screen-bound object is only held at the bottom; any other object is placed there and
  // reported as dying (2).
  if (obj.screenBottom - inset + 1 >= axis.viewSize) {
    obj.contactBelow = 1;
    obj.y = axis.position + axis.viewSize - obj.judgeHeight - 1;
    obj.AfterMoveY();
    // Fell out through the bottom of a scrolling view.
    if (obj.screenBound == 0) return 2;
  }
  return 0;
}

bool cSceneStage::IsPlaceBlocked(cChara& obj) {
  if (IgnoresMap(obj)) return false;
  // Uses the object's cell rectangle, and here every kind but 0 blocks, not only solid and deadly;
  // after that, OverlapsBlockChara decides.
  const int cell = FindCornerCell(obj.cellLeft, obj.cellTop, obj.cellRight, obj.cellBottom, obj.group);
  if (KindAt(cell, obj.group) != kPass) return true;
  return OverlapsBlockChara(obj);
}

void cSceneStage::StickToGround(cChara& obj) {
  const int n = SubSteps();
  // Without gravity sticking, only a grounded object moving down no faster than 1/n per sub-step
  // is pulled. The row 4 pixels under its feet is probed at the x it moves to, and a non-passing
  // cell sets vy to 7/n (with n = 4: a limit of 0.25 and a pull of 1.75).
  if (!settings::GroundStickByGravity()) {
    if (obj.vy < 0 || obj.vy > 1.0 / n || obj.riding || obj.motion.falling) return;
    const int row = WrapAdd(DoubleToInt(obj.bottom), 4);
    const int cell =
        FindEdgeCell(obj, DoubleToInt(obj.x + obj.vx), row, DoubleToInt(obj.right + obj.vx), row);
    if (KindAt(cell, obj.group) != kPass) obj.vy = 7.0 / n;
    return;
  }
  // With gravity sticking, any object that is not rising gains 1 of downward speed.
  if (obj.vy >= 0) obj.vy += 1;
}

int cSceneStage::ApplyFloorEffect(cHero& hero) {
  // Applies only to a hero that neither ignores the map nor is screen-bound. A new floor cell is
  // read only when floorCount is 0, so each effect runs its n sub-steps before the next one is
  // taken.
  if (IgnoresMap(hero) || hero.screenBound != 0) return 0;
  const int n = SubSteps();
  int result = 0;
  const int cell = hero.motion.cellUnder;
  if (cell >= 0 && !MapEmpty() && hero.floorCount == 0 && KindAt(cell, hero.group) != kPass) {
    const cEdBlock& block = LiveMap.BlockOf(cell);
    switch (block.special) {
      case 1: {
        SendSoundRequest(10);
        // specialX is read as a signed-byte jump height.
        const double speed = hero.JumpSpeedFromHeight(static_cast<std::int8_t>(block.specialX));
        hero.vy = speed;
        // A jump of that speed whose height the key no longer changes.
        hero.motion.jumping = 1;
        hero.motion.jumpStarted = 1;
        hero.jumpRelease = 0;
        hero.jumpHold = 0;
        // A spring cell that carries an item hands it over at once, and the pickup's result is
        // returned.
        if (block.itemKind != 0) result = TakeBlockItem(hero);
        break;
      }
      case 2:
        hero.flagCell = 1;
        break;
      case 3:
        hero.floorKind = 3;
        // Friction: a specialX of 90 scales vx by 0.9 on each of n sub-steps.
        hero.floorValue = block.specialX * 0.01;
        hero.floorCount = n;
        break;
      case 4:
      case 5:
        hero.floorKind = block.special;
        // Conveyor: a specialX of 50 with n = 2 moves vx by 2.5 per sub-step, leftward for kind 4
        // and rightward for kind 5, and clears any push against the belt.
        hero.floorValue = block.specialX * 0.1 / n;
        hero.floorCount = n;
        break;
      default:
        break;
    }
    // Any other special floor cell clears the flag that special 2 set.
    if (block.special != 2) hero.flagCell = 0;
  }
  if (hero.floorCount != 0) {
    switch (hero.floorKind) {
      case 3:
        hero.vx *= hero.floorValue;
        break;
      case 4:
        hero.vx -= hero.floorValue;
        if (hero.pushVx > 0) hero.pushVx = 0;
        break;
      case 5:
        hero.vx += hero.floorValue;
        if (hero.pushVx < 0) hero.pushVx = 0;
        break;
      default:
        break;
    }
    hero.floorCount -= 1;
    // When the effect runs out, the hero is stuck back to the ground.
    if (hero.floorCount <= 0) {
      hero.floorCount = 0;
      StickToGround(hero);
    }
  }
  return result;
}

int cSceneStage::TakeBlockItem(cHero& hero) {
  // Screen-bound heroes never take cell items.
  if (hero.screenBound != 0) return 0;
  const int n = SubSteps();
  bool taken = false;
  const int cell = hero.motion.cellUnder;
  if (cell >= 0 && !MapEmpty() && hero.itemCellWait == 0 && KindAt(cell, hero.group) != kPass) {
    const cEdBlock& block = LiveMap.BlockOf(cell);
    if (block.itemKind != 0) {
      if (cEdItem* def = FindItemDef(block.itemKind, block.itemIndex)) {
        // A temporary item: the cell keeps its own.
        cItem item;
        item.InitFromDef(-1, *def, 0);
        item.present = 1;
        const int result = RunItemPickup(&item, hero);
        // A nonzero pickup result is returned at once, before the wait starts.
        if (result != 0) return result;
        // After that, 60 * n sub-steps pass before the cell gives an item again, unless the wait
        // is cleared below.
        hero.itemCellWait = 60 * n;
        taken = true;
      }
    }
  }
  if (hero.itemCellWait != 0) {
    // Falling clears the wait. Otherwise the wait counts down, and a hero standing on a landed
    // cell that took nothing on this call has the wait cleared and is stuck to the ground.
    if (hero.motion.falling) {
      hero.itemCellWait = 0;
    } else {
      if (hero.itemCellWait > 0) hero.itemCellWait -= 1;
      if (hero.motion.cellUnder >= 0 && hero.motion.landingCell > 0 && !taken) {
        hero.itemCellWait = 0;
        StickToGround(hero);
      }
    }
  }
  return 0;
}
