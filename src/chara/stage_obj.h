// The base of every object on the stage map: characters, items and shots.
// It holds what they share (identity, position and size in stage pixels,
// the judge box and the drawn box, velocities, facing, animation, collision
// mode, visibility flags) and the geometry against the two scroll axes:
// clamping, screen boxes, on-screen and inside-stage tests, active ranges.
//
// Coordinates are map pixels from the top-left corner of the map including
// its 10-block margin; speeds are pixels per physics sub-step.
#pragma once

#include <cstdint>

#include "base/anim_pattern.h"
#include "chara/box_edge.h"
#include "chara/member_visit.h"

class cRunCmd;
class cScreenMargin;

class cStageObj {
 public:
  cStageObj();
  cStageObj(const cStageObj& other);
  cStageObj& operator=(const cStageObj& other) {
    Assign(other);
    return *this;
  }
  virtual ~cStageObj();  // slot 0

  // Slot 1: every member, the animation player deep-copied.
  virtual void Assign(const cStageObj& other);
  // Slot 2: scaled members := factor x base, then Rescale, then slot 3.
  virtual void SetScale(int newFactor, int oldFactor);
  virtual void ScaleHitBoxes(int /*factor*/) {}          // slot 3
  virtual void RescaleHook(int /*newF*/, int /*oldF*/) {}  // slot 4
  virtual void AfterX() {}                               // slot 5
  virtual void AfterY() {}                               // slot 6
  virtual void SetCenter(double /*sx*/, double /*sy*/) {}                     // slot 7
  virtual void SetCenterStop(double /*sx*/, double /*sy*/, cRunCmd* /*cmd*/) {}  // slot 8
  virtual void SetCenterX(double /*sx*/) {}                                   // slot 9
  virtual void SetCenterXStop(double /*sx*/, cRunCmd* /*cmd*/) {}             // slot 10
  virtual void SetCenterY(double /*sy*/) {}                                   // slot 11
  virtual void SetCenterYStop(double /*sy*/, cRunCmd* /*cmd*/) {}             // slot 12

  void Init(int id, int controlKind, int inputSlot, int group, int sheetNumber, const int* const* patterns,
            int startPattern, int drawInsetX, int drawInsetY, int judgeW, int judgeH, int drawW, int drawH,
            int facing, int collideMode, int level);
  // 0 walking; 1..3 screen-bound with block mode 0..2; others change nothing.
  void SetCollideMode(int mode);
  // The scaled judge and drawn sizes and insets := factor x their base.
  void ScaleMembers(int factor);
  void Rescale(int newFactor, int oldFactor);
  void RecentreX(int newFactor, int oldFactor);

  // Clamp codes: x 0..3, y 0..6 (see the source for their meaning).
  int KeepInAreaXByMode(int mode);
  int KeepInAreaYByMode(int mode);
  int MoveXStep(int mode);
  int MoveYStep(int mode);
  void ApplyGravity();
  void Decelerate(double& speed, int enabled) const;
  int FacingSign() const { return facing == 1 ? 1 : -1; }

  void UpdateScreenBox();
  bool IsOnScreen() const;
  bool IsOnScreenEx(int ignoreX, int ignoreY) const;
  bool IsInsideStage(int outerBounds) const;
  bool IsOutOfActiveRange(const cScreenMargin& range) const;
  bool TestBlockCorners() const;
  bool TestBlockCornersEx(int /*unused*/) const { return TestBlockCorners(); }
  void CopyJudgeRect(const cStageObj& other);

  // Drawn centre on the screen (integer halving of the drawn size).
  int ScreenCenterX() const { return screenLeft + drawWidth / 2; }
  int ScreenCenterY() const { return screenTop + drawHeight / 2; }

  // Steering toward points (movement commands, launched objects, shots).
  void TargetPointOfSelf(double& outX, double& outY, const cRunCmd& cmd) const;
  int MoveToward(cRunCmd& cmd, cStageObj* target, double toX, double toY, int follow, int arrivalTest);
  int MoveTowardX(cRunCmd& cmd, cStageObj* target, double toX, int follow, int arrivalTest);
  int MoveTowardY(cRunCmd& cmd, cStageObj* target, double toY, int follow, int arrivalTest);

  std::int32_t id = 0;
  std::int32_t life = 0;  // sub-steps left; 2147483647 no limit
  std::int32_t facing = 0;  // 0 left, 1 right
  std::int16_t level = 0;   // "分身値": per-level parameters are multiplied by it
  std::int32_t sheetNumber = 0;
  std::int32_t sheetKind = 0;
  cAnimPattern anim;
  std::int32_t screenLeft = 0, screenTop = 0, screenRight = 0, screenBottom = 0;
  std::int32_t drawInsetX = 0, drawInsetY = 0;
  std::int32_t drawWidth = 0, drawHeight = 0;
  std::int32_t baseDrawInsetX = 0, baseDrawInsetY = 0;
  std::int32_t baseDrawWidth = 0, baseDrawHeight = 0;
  std::int32_t spare1 = 0;
  std::int32_t controlKind = 0;  // 0 player, 1 computer
  std::int32_t inputSlot = 0;
  std::int32_t group = 0;
  // The judge box: edges that tell the crowd index of their changes.
  BoxEdge x = 0, y = 0;           // top-left
  BoxEdge right = 0, bottom = 0;  // x + judge width - 1, y + judge height - 1
  std::int32_t cellLeft = 0, cellTop = 0, cellRight = 0, cellBottom = 0;
  double vx = 0, vy = 0;
  double pushVx = 0, pushVy = 0;  // inertial movement (shots: acceleration)
  double deceleration = 0;
  std::int32_t spare2[2] = {};
  std::int32_t decelFlagX = 0, decelFlagY = 0;
  std::int32_t scrollFollower = 0;
  std::int32_t judgeWidth = 0, judgeHeight = 0;
  std::int32_t baseJudgeWidth = 0, baseJudgeHeight = 0;
  std::int32_t screenBound = 0;   // flying: held in the view, no gravity
  std::uint8_t blockMode = 0;     // 0 passes blocks, 1 hits them, 2 dies on them
  std::int32_t present = 0;
  std::int32_t onScreen = 0;
  std::uint8_t appearanceMet = 0;
  // Taken off the stage while a walk of its list held it: skipped by every
  // walk, erased when the walk ends.
  std::int32_t removed = 0;

  // The member lists (chara/member_visit.h). `removed` belongs to the walk
  // that set it, so a copy starts without it.
  template <class V>
  static void VisitLinks(V&) {}
  template <class V>
  static void VisitState(V& v) {
    using C = cStageObj;
    v.Ints(&C::id, &C::life, &C::facing, &C::level, &C::sheetNumber, &C::sheetKind);
    v(&C::anim);
    v.Ints(&C::screenLeft, &C::screenTop, &C::screenRight, &C::screenBottom, &C::drawInsetX, &C::drawInsetY,
           &C::drawWidth, &C::drawHeight, &C::baseDrawInsetX, &C::baseDrawInsetY, &C::baseDrawWidth,
           &C::baseDrawHeight, &C::spare1, &C::controlKind, &C::inputSlot, &C::group);
    v(&C::x);
    v(&C::y);
    v(&C::right);
    v(&C::bottom);
    v.Ints(&C::cellLeft, &C::cellTop, &C::cellRight, &C::cellBottom);
    v(&C::vx);
    v(&C::vy);
    v(&C::pushVx);
    v(&C::pushVy);
    v(&C::deceleration);
    v.Ints(&C::spare2);
    v.Ints(&C::decelFlagX, &C::decelFlagY, &C::scrollFollower, &C::judgeWidth, &C::judgeHeight, &C::baseJudgeWidth,
           &C::baseJudgeHeight, &C::screenBound);
    v.Ints(&C::blockMode, &C::present, &C::onScreen, &C::appearanceMet, NotCopied{&C::removed});
  }
};
