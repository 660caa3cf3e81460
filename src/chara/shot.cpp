/*
 * Builds, moves and collides the stage's shots and swords. Init copies the command's definition,
 * sizes the hit box, turns the launch velocity into per-sub-step parts, and turns lifetime and
 * flight distance into sub-step counts. Move then runs once per sub-step. It rebuilds vx and vy
 * from auto-scroll, the motion handler, acceleration and base velocity, and returns 1 when life or
 * range runs out. MoveX and MoveY apply those speeds, and changes of x and scale refresh the
 * attack box. The link setters and destructor keep each shot paired with its characters' shot
 * links, and the group lists index shots by def.nGroup.
 */
#include "chara/shot.h"

#include <cmath>
#include <cstdlib>

#include "base/checked_at.h"
#include "chara/chara.h"
#include "chara/chara_math.h"
#include "chara/chara_world.h"
#include "chara/steering.h"
#include "data/data_context.h"
#include "data/database/database.h"
#include "data/stage/stage_data.h"
#include "data/system/stage_settings.h"
#include "display/live_map.h"
#include "chara/shot_launch.h"

namespace {

// Pattern 0 (swords): three frames of 7 ticks, then the end step; pattern 1
// (shots): two frames of 8 ticks, looping.
const int kShotSwingSteps[] = {0, 7, 0, 1, 7, 0, 2, 7, 0, kAnimEnd, 0, 0};
const int kShotFlightSteps[] = {0, 8, 0, 1, 8, 0, kAnimLoop, 0, 0};
// Index 0 is the swing pattern and index 1 the flight pattern; Init picks between them by the
// projectile flag.
const int* const kShotPatterns[] = {kShotSwingSteps, kShotFlightSteps, nullptr};

// Every shot plays the same two patterns: one set serves them all.
const AnimPatternSet& ShotPatternSet() {
  // Built on the first call only; every later call returns the same set.
  static const AnimPatternSet set = MakeAnimPatternSet(kShotPatterns);
  return set;
}

// The command kind for which Init builds a sword instead of a flying shot.
constexpr int kSwordCommand = 12;

}  // namespace

void ShotHitSize(int controlKind, int& width, int& height) {
  const cStageData& stage = LiveStageValues();
  // Control kind 0 reads shotSizes[0] and [1]; every other kind reads shotSizes[2] and [3].
  const int entry = controlKind == 0 ? 0 : 2;
  width = stage.shotSizes[entry];
  height = stage.shotSizes[entry + 1];
}

cShot::cShot() = default;

cShot::cShot(const cShot& other) : cStageObj(other) { CopyOwnMembers(*this, other); }

// Self-assignment returns at once; otherwise the base part goes through Assign before this class's
// members follow, as in the copy constructor.
cShot& cShot::operator=(const cShot& other) {
  if (this == &other) return *this;
  Assign(other);
  CopyOwnMembers(*this, other);
  return *this;
}

// Releasing the links removes this shot from its characters' shot links before it is destroyed.
cShot::~cShot() { ReleaseLinks(); }

// Setting the same character again removes and re-adds the pair; nullptr only releases the old
// link.
void cShot::SetTargetLink(cChara* chara) {
  if (targetLink) targetLink->RemoveShotLink(this, kShotTargetLink);
  targetLink = chara;
  if (chara) chara->AddShotLink(this, kShotTargetLink);
}

void cShot::SetOwnerLink(cChara* chara) {
  if (ownerLink) ownerLink->RemoveShotLink(this, kShotOwnerLink);
  ownerLink = chara;
  if (chara) chara->AddShotLink(this, kShotOwnerLink);
}

void cShot::ReleaseLinks() {
  if (targetLink) targetLink->RemoveShotLink(this, kShotTargetLink);
  if (ownerLink) ownerLink->RemoveShotLink(this, kShotOwnerLink);
  targetLink = nullptr;
  ownerLink = nullptr;
}

void cShot::ScaleHitBoxes(int factor) {
  // The live box is the base box times the factor. Example: factor 2 with base inset 4 and width 8
  // gives inset 8 and width 16.
  hitInsetX = WrapMul(factor, baseHitInsetX);
  hitInsetY = WrapMul(factor, baseHitInsetY);
  hitWidth = WrapMul(factor, baseHitWidth);
  hitHeight = WrapMul(factor, baseHitHeight);
}

// The vertical centre stays put (the base keeps the horizontal one).
void cShot::RescaleHook(int newFactor, int oldFactor) {
  if (newFactor == oldFactor) return;
  // Example: base judge height 16 going from factor 1 to 2 moves y up by 1 × 8 pixels, half of the
  // 16 pixels of growth.
  y -= static_cast<double>(WrapSub(newFactor, oldFactor)) * (baseJudgeHeight / 2);
  KeepInAreaYByMode(2);
}

void cShot::AttackBoxX() {
  // x is truncated before the inset is added, and the right edge is inclusive. Example: x 100.7,
  // inset -2, width 12 gives left 98 and right 109.
  hitLeft = static_cast<double>(DoubleToInt(x)) + hitInsetX;
  hitRight = hitLeft + hitWidth - 1;
}

void cShot::AttackBoxY() {
  hitTop = static_cast<double>(DoubleToInt(y)) + hitInsetY;
  hitBottom = hitTop + hitHeight - 1;
}

void cShot::Init(int newId, cChara& owner, int commandKind, cEdShot& d, const SHOTLAUNCH& launch) {
  // With a zero factor the boxes would scale to nothing; the copy into def is taken after the fix.
  if (d.nScale == 0) d.nScale = 1;
  def = d;
  // A purely vertical launch keeps the owner's facing.
  const int shotFacing = launch.vx > 0 ? 1 : launch.vx < 0 ? 0 : owner.facing;
  int width = 16, height = 16;
  // A sword takes its judge size from the first part of the sword type numbered by def.nMotion;
  // without a database it stays 16 by 16.
  if (commandKind == kSwordCommand) {
    const cDatabase* db = CurrentData().database;
    if (db) {
      const cEdSwordType& type = CheckedAt(db->swordTypes, def.nMotion);
      const cEdSwordPart& first = CheckedAt(type.parts, 0);
      width = first.width;
      height = first.height;
    }
    projectile = 0;
  } else {
    projectile = 1;
  }
  ownerId = owner.id;
  cStageObj::Init(newId, owner.controlKind, owner.inputSlot, def.nGroup, def.nGraphic, nullptr, 0, 0, 0, width,
                  height, 16, 16, shotFacing, 1, launch.cloneIndex);
  anim.Share(ShotPatternSet());
  anim.SetPattern(projectile ? 1 : 0, 1);
  // Both the stored and the live group take the owner's group, so IndexShot later files the shot
  // there.
  if (def.bUserGroup) {
    def.nGroup = owner.def.group;
    group = owner.def.group;
  }
  // The hit box is centred in a 16 by 16 cell. Example: a hit size of 8 by 12 gives insets 4 and
  // 2.
  if (projectile) {
    int w = 16, h = 16;
    ShotHitSize(owner.controlKind, w, h);
    baseHitInsetX = 8 - w / 2;
    baseHitInsetY = 8 - h / 2;
    baseHitWidth = w;
    baseHitHeight = h;
  } else {
    baseHitInsetX = baseHitInsetY = 0;
    baseHitWidth = width;
    baseHitHeight = height;
  }
  hitInsetX = baseHitInsetX, hitInsetY = baseHitInsetY;
  hitWidth = baseHitWidth, hitHeight = baseHitHeight;
  SetScale(def.nScale, 1);

  x = launch.x;
  ClampX();
  y = launch.y;
  KeepInAreaYByMode(2);

  const int s = SubSteps();
  const double sd = s;
  // Example: launch vx 6 with 3 sub-steps gives baseVx 2 per sub-step.
  baseVx = launch.vx / sd;
  baseVy = launch.vy / sd;
  if (def.bAccelerate) {
    accelerating = 1;
    // Example: nAccel 5, nAccelStep 2, level 1 and s 2 give (5 + 2) × 0.1 / 2 = 0.35.
    acceleration = (def.nAccel + static_cast<double>(level) * def.nAccelStep) * 0.1 / sd;
    SetAcceleration(pushVx, pushVy, launch.vx, launch.vy);
  } else {
    accelerating = 0;
    acceleration = 0;
    pushVx = pushVy = 0;
  }
  vx = vy = 0;
  scrollFollower = def.bFollowScroll;
  // Example: lifetime 10 with s 2 gives 10 × 2 × 6 = 120 sub-steps.
  if (def.bLifeLimit) lifeSteps = WrapMul(WrapMul(launch.lifetime, s), 6);
  if (def.bRangeLimit) {
    const int w = judgeWidth;
    const double b = std::fabs(launch.speed / sd);
    // The distance in pixels, distance × 16, less the judge width and floored at 0. Example:
    // distance 10, width 16, speed 4, s 2: v 144, b 2, 72 sub-steps.
    int v = WrapSub(WrapMul(launch.distance, 32) / 2, w);
    if (v < 0) v = 0;
    if (v > 0 && b > 0) {
      rangeSteps = DoubleToInt(v / b);
    } else {
      // With no distance left or no speed the shot gets one frame, cut to w / b sub-steps when one
      // frame's travel exceeds its width.
      rangeSteps = s;
      if (DoubleToInt(sd * b) > w) rangeSteps = DoubleToInt(w / b);
    }
    if (rangeSteps < s) {
      // A range shorter than one frame of travel is flown in one frame.
      const double f = v / sd;
      // Splitting by |vx| + |vy| makes the two parts together cover f per sub-step.
      const double sum = std::fabs(launch.vx) + std::fabs(launch.vy);
      if (sum != 0) {
        baseVx = f * launch.vx / sum;
        baseVy = f * launch.vy / sum;
      } else {
        baseVx = baseVy = 0;
      }
      rangeSteps = s;
    }
  }
  motionStep = swordFrame = motionStart = motionEnd = motionDone = 0;
  // Assigned directly, without AddShotLink, so this does not register the link with the character.
  targetLink = CheckedAt(owner.targets, def.nLinkSlot);
  ownerLink = &owner;
  consumed = 0;
  removeAfterHit = 0;
  hitList.clear();
  hitTrigger = def.bHitTrigger;
  hitTriggerKey = def.nHitTriggerKey;
  power = def.nPower;
  impact = def.nImpact;
  hitEffect = def.nHitEffect;
  sizeFactor = def.nScale;
  pierceChara = def.bPierceChara;
  pierceBlock = def.bPierceBlockChara;
  erasable = def.bHitShots;
  eraseValue = def.nCancelValue;
  rewardKind = static_cast<std::uint8_t>(def.nGiveItemPalette);
  rewardIndex = def.nGiveItem;
}

void cShot::SetAcceleration(double& ax, double& ay, double velocityX, double velocityY) const {
  const double a = acceleration;
  // Both components nonzero: split along the unit velocity, e.g. (3, 4) has length 5 and shares
  // 0.6 and 0.8; one component: all on that axis with its sign; none: both 0.
  if (velocityX != 0 && velocityY != 0) {
    const double l = std::sqrt(velocityX * velocityX + velocityY * velocityY);
    ax = SpeedPerFrame(a * velocityX / l);
    ay = SpeedPerFrame(a * velocityY / l);
  } else if (velocityX != 0) {
    ax = velocityX < 0 ? -SpeedPerFrame(a) : SpeedPerFrame(a);
    ay = 0;
  } else if (velocityY != 0) {
    ax = 0;
    ay = velocityY < 0 ? -SpeedPerFrame(a) : SpeedPerFrame(a);
  } else {
    ax = ay = 0;
  }
}

int cShot::Move() {
  if (!projectile) return FollowOwner();
  const cScrollAxis& ax = AxisX();
  const cScrollAxis& ay = AxisY();
  // vx takes the auto-scroll speed only for a scroll follower while settings::ShotScroll() is
  // false and the axis is not at its edge; vy is rebuilt only for screen-bound shots.
  if (settings::ShotScroll() || !scrollFollower) {
    vx = 0;
    if (screenBound) vy = 0;
  } else {
    vx = ax.atEdge ? 0 : ax.autoSpeed;
    if (screenBound) vy = ay.atEdge ? 0 : ay.autoSpeed;
  }
  // Kinds outside the table, or without a handler, fly straight.
  if (def.nMotion >= 0 && def.nMotion < kShotMotionKinds) {
    const ShotMotionHandler handler = ShotMotionTable[def.nMotion];
    if (handler) (this->*handler)();
  }
  if (accelerating) {
    baseVx += pushVx;
    if (screenBound)
      baseVy += pushVy;
    else
      vy += pushVy;
  }
  vx += baseVx;
  if (screenBound) vy += baseVy;
  if (def.bLifeLimit) {
    // Checked before the decrement: lifeSteps N lets N more sub-steps pass and ends on the next
    // call.
    if (lifeSteps <= 0) return 1;
    --lifeSteps;
  }
  if (vx != 0) facing = vx > 0 ? 1 : 0;
  if (def.bRangeLimit) {
    if (rangeSteps > 0) {
      --rangeSteps;
    } else {
      // With bStopAtRange the shot stops instead of ending: base speed and motion kind are
      // cleared, and a scroll follower keeps only the auto-scroll speed.
      if (!def.bStopAtRange) return 1;
      baseVx = baseVy = 0;
      def.nMotion = 0;
      if (!scrollFollower) {
        vx = vy = 0;
      } else {
        if (!ax.atEdge) vx = ax.autoSpeed;
        if (screenBound && !ay.atEdge) vy = ay.autoSpeed;
      }
    }
  }
  return 0;
}

int cShot::MoveX() {
  if (pushVx != 0) vx += pushVx;
  if (vx == 0) return 0;
  // The speed is clamped to ±SpeedLimit before x moves; a zero speed leaves x and the boxes as
  // they are.
  const double limit = SpeedLimit();
  if (vx > limit) vx = limit;
  if (vx < -limit) vx = -limit;
  x += vx;
  ClampX();
  return 0;
}

int cShot::MoveY() {
  if (pushVy != 0) vy += pushVy;
  if (vy != 0) {
    MoveYStep(2);
    KeepInAreaYByMode(2);
  }
  return 0;
}

int cShot::ClampX() {
  const cScrollAxis& axis = AxisX();
  const int w = judgeWidth;
  // Only objects narrower than margin × 32 are clamped; the product is taken in 64 bits.
  const bool small = static_cast<std::int64_t>(w) < static_cast<std::int64_t>(axis.margin) * 32;
  int result = 0;
  if (x >= 0 && x + w - 1 >= axis.objectBound && small) {
    // Example: bound 640, width 16, x 630: the right edge 645 passes it, so x becomes 624.
    x = static_cast<double>(axis.objectBound) - w;
    result = 3;
  } else if (x < 0 && small) {
    x = 0;
    result = 3;
  }
  // The right edge, attack box and cell columns are refreshed even without a clamp.
  right = x + w - 1;
  AfterX();
  cellLeft = CellOf(x);
  cellRight = CellOf(right);
  return result;
}

namespace {

// The hit kind of map cell (column, row) for a group; cells outside the map
// (beside a row or beyond the last) pass.
bool CellStops(int column, int row, int group) {
  const int index = LiveMap.IndexOfCell(column, row);
  return index >= 0 && LiveMap.HitState(index, group) != 0;
}

// Cells from first to last (inclusive), clamped to [0, count): the offsets
// 0, 32, 64, ... and size - 1 of a wide box meet exactly these cells.
void CellRange(std::int64_t start, std::int64_t size, int count, int& first, int& last) {
  // The shift floors to 32-pixel cells. Example: start 40, size 70 gives cells 1 to 3. A box
  // wholly outside leaves first past last, so the loops run zero times.
  const std::int64_t a = start >> 5;
  const std::int64_t b = (start + (size > 0 ? size - 1 : 0)) >> 5;
  first = static_cast<int>(a < 0 ? 0 : a);
  last = static_cast<int>(b >= count ? count - 1 : b);
}

}  // namespace

int cShot::HitsBlock() {
  if (def.nBlockPass == 1) return 0;
  // Up to 32 pixels wide, only the four corner cells from the cached columns and rows are tested.
  if (judgeWidth <= 32) {
    return CellStops(cellLeft, cellTop, group) || CellStops(cellLeft, cellBottom, group) ||
                   CellStops(cellRight, cellTop, group) || CellStops(cellRight, cellBottom, group)
               ? 1
               : 0;
  }
  int c0, c1, r0, r1;
  CellRange(DoubleToInt(x), judgeWidth, LiveMap.m_nColumns, c0, c1);
  CellRange(DoubleToInt(y), judgeHeight, LiveMap.m_nRows, r0, r1);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c)
      if (CellStops(c, r, group)) return 1;
  return 0;
}

// EraseShot finds the pointer through the same def.nGroup, so that field must not change while the
// shot is indexed.
void IndexShot(ShotGroupLists& groups, cShot& shot) { CheckedAt(groups, shot.def.nGroup).push_back(&shot); }

cShot& AddShot(ShotObjectList& list, ShotGroupLists& groups, const cShot& shot) {
  list.push_back(shot);
  cShot& added = list.back();
  IndexShot(groups, added);
  return added;
}

ShotObjectList::iterator EraseShot(ShotObjectList& list, ShotGroupLists& groups, ShotObjectList::iterator position) {
  cShot* shot = &*position;
  ShotGroup& group = CheckedAt(groups, shot->def.nGroup);
  // Only the first matching pointer is removed; the object leaves the list either way.
  for (auto it = group.begin(); it != group.end(); ++it) {
    if (*it == shot) {
      group.erase(it);
      break;
    }
  }
  return list.erase(position);
}
