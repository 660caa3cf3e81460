// The movement, jump and stage-clear commands on small characters.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "chara/cmd_handlers.h"
#include "chara/cmd_move_math.h"
#include "chara/cmd_stage.h"
#include "data/event/move.h"
#include "data/worldmap/world_map.h"
#include "flow_fixture.h"

namespace {

using flowtest::Cmd;
using flowtest::FlowWorld;

// One table row: a direction code, the character's facing and flight flag, and the expected
// velocity and face at speed 10. Face is 1 when the motion has a leftward part, 2 when it has a
// rightward part, and 0 when it has neither.
struct DirCase {
  int code, facing;
  bool flying;
  double vx, vy;
  int face;
};

TEST(MoveDirections, CodesResolveByFacingAndFlight) {
  // Diagonal codes split speed 10 evenly over both axes, about 7.071 dots each. The walking
  // code-11 row keeps only the horizontal d, not a full 10.
  const double d = 10 * 0.7071067811865476;
  const DirCase cases[] = {
      {0, 0, false, -10, 0, 1},  {0, 1, false, 10, 0, 2},   {1, 0, false, 10, 0, 2},  {1, 1, true, -10, 0, 1},
      {2, 1, false, -10, 0, 1},  {3, 0, false, 10, 0, 2},   {4, 1, true, 0, 10, 0},   {4, 0, true, 0, -10, 0},
      {5, 1, true, 0, -10, 0},   {5, 0, true, 0, 10, 0},    {6, 0, true, 0, -10, 0},  {6, 0, false, 0, 0, 0},
      {7, 0, true, 0, 10, 0},    {8, 0, true, -d, -d, 1},   {9, 0, true, -d, d, 1},   {10, 0, true, d, -d, 2},
      {11, 0, true, d, d, 2},    {11, 0, false, d, 0, 2},   {13, 0, true, 0, 0, 0},
  };
  for (const DirCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " facing " << c.facing << " flying " << c.flying);
    double vx = 0, vy = 0;
    int face = -1;
    // The input direction is passed as 0 here; the next test feeds it through code 12.
    const int dir = ResolveDirection(c.code, c.facing, c.flying, 0);
    // The fourth argument false means the direction is not fixed, so face gets 1 or 2. The next
    // test sets it to true and sees 0.
    VelocityFromDirection(dir, 10, c.flying, false, vx, vy, face);
    EXPECT_NEAR(vx, c.vx, 1e-9);
    EXPECT_NEAR(vy, c.vy, 1e-9);
    EXPECT_EQ(face, c.face);
  }
}

TEST(MoveDirections, InputDirectionLosesDiagonalsWhenWalking) {
  struct InputCase {
    int input, facing;
    bool flying;
    int dir;
  };
  // Walkers lose the vertical part of a diagonal: input 5 gives left when walking and up-left when
  // flying. Input 0 and the unknown input 99 fall back to the facing (facing 1 gives right). Input
  // 4 keeps down even when walking.
  const InputCase cases[] = {
      {0, 1, false, kDirRight},        {0, 0, true, kDirLeft},         {5, 0, false, kDirLeft},
      {7, 0, false, kDirRight},        {8, 0, false, kDirRight},       {6, 1, false, kDirLeft},
      {5, 0, true, kDirUpLeft},        {4, 0, false, kDirDown},        {99, 1, false, kDirRight},
  };
  for (const InputCase& c : cases) {
    EXPECT_EQ(ResolveDirection(12, c.facing, c.flying, c.input), c.dir) << "input " << c.input;
  }
}

TEST(MoveDirections, FixedDirectionGivesNoFacingResult) {
  double vx = 0, vy = 0;
  int face = -1;
  // Face starts at -1, so the expected 0 shows the call wrote it and did not simply leave it
  // alone.
  VelocityFromDirection(kDirLeft, 3, false, true, vx, vy, face);
  EXPECT_EQ(face, 0);
  VelocityFromAngle(kDirRight, 90, 3, true, true, vx, vy, face);
  EXPECT_EQ(face, 0);
  // Right is 180 degrees; 90 more points straight down.
  EXPECT_NEAR(vx, 0, 1e-9);
  EXPECT_NEAR(vy, 3, 1e-9);
}

// Each test edits the shared move definition through *move before calling Instance. Def, the
// running command's definition, starts as kind 2.
struct MoveWorld : FlowWorld {
  cScrollAxis axisX, axisY;
  MoveRef move = MoveRef(new cEdMove());
  cEdCmd def = Cmd(2);

  void SetUp() override {
    FlowWorld::SetUp();
    // This is set after FlowWorld::SetUp, so the commands read this fixture's scroll axes.
    World().axisX = &axisX;
    World().axisY = &axisY;
  }

  cRunCmd Instance(double speed, int time) {
    // Some tests replace def with Cmd(10, ...), which would drop the move, so it is reattached on
    // every call.
    def.move = move;
    cRunCmd inst;
    inst.Bind(&def);
    inst.dSpeed = speed;
    inst.nTime = time;
    // The rest starts at the full time. The arrive test checks that MoveStraightCmd overwrites it
    // with the travel time.
    inst.nRest = time;
    inst.nDirection = move->direction;
    return inst;
  }
};

TEST_F(MoveWorld, ArriveMakesTheTravelTimeTheCommandsTime) {
  struct ArriveCase {
    double x, y, speed;
    int stop;
    int rest;
    double vx;
  };
  // Target: absolute block (5, 3), centre at (10 + 5) x 32 + 16, (10 + 3) x 32 + 16.
  const double tx = 15 * 32 + 16, ty = 13 * 32 + 16;
  // With a 16-dot judge box the centre is x + 8, hence the -8. Case one: 100 dots at speed 3 give
  // 33, truncated. Case two: 60 dots at speed -4 give 15. A 2-dot gap is under one step, so the
  // rest becomes 0; vx is 0 only when stopOnArrival is set.
  const ArriveCase cases[] = {
      {tx - 100 - 8, ty - 8, 3, 0, 33, 3},    // 100 dots at 3: 33 sub-steps
      {tx + 60 - 8, ty - 8, -4, 0, 15, 4},    // a negative speed counts by its size
      {tx - 2 - 8, ty - 8, 3, 1, 0, 0},       // less than one step: stopped there
      {tx - 2 - 8, ty - 8, 3, 0, 0, 3},       // without the stop it still moves
  };
  for (const ArriveCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.x << " speed " << c.speed);
    cCpuChara& ch = AddCpu();
    // The y values put the centre on ty, so vy is expected to stay 0.
    ch.def.flying = 1;
    ch.def.fixedFacing = 0;
    ch.judgeWidth = ch.judgeHeight = 16;
    ch.x = c.x;
    ch.y = c.y;
    *move = cEdMove();
    move->specMode = 1;
    move->coordKind = 2;
    move->targetXBlocks = 5;
    move->targetYBlocks = 3;
    move->moveX = move->moveY = 1;
    move->arrivalTiming = 1;
    move->stopOnArrival = static_cast<std::int8_t>(c.stop);
    move->commandAnime = 1;
    cRunCmd inst = Instance(c.speed, 600);
    MoveStraightCmd({ch, nullptr, inst});
    EXPECT_EQ(inst.nRest, c.rest);
    EXPECT_NEAR(ch.vx, c.vx, 1e-9);
    EXPECT_NEAR(ch.vy, 0, 1e-9);
  }
}

TEST_F(MoveWorld, InertiaBrakesWhileOpposedAndIsCapped) {
  struct InertiaCase {
    double push, v, brake, max, after;
    int decelFlag;
  };
  SubSteps(2);
  // With two sub-steps, velocity 120 gives a step of 120 / 2 / 60 = 1. When opposed, the step is
  // scaled by inertialTurn: 2 + (-1 x 3) = -1, and -0.5 + 1 x 0.5 = 0. A result past dMaxSpeed is
  // cut back: 4.5 + 1 = 5.5 becomes 5.
  const InertiaCase cases[] = {
      {0, 120, 3, 5, 1, 0},        // 120 / 2 / 60
      {2, -120, 3, 5, -1, 1},      // opposed: x 3, flag kept
      {-0.5, 120, 0.5, 5, 0, 1},   // opposed, slower brake
      {4.5, 120, 3, 5, 5, 0},      // capped
      {-4.5, -120, 3, 5, -5, 0},
  };
  for (const InertiaCase& c : cases) {
    cCpuChara& ch = AddCpu();
    ch.pushVx = c.push;
    // The flag starts at 1 in each case, so the expected 0 shows that ApplyMove cleared it. It is
    // kept only when the push is opposed.
    ch.decelFlagX = 1;
    *move = cEdMove();
    move->inertial = 1;
    move->inertialTurn = c.brake;
    move->commandAnime = 1;
    cRunCmd inst = Instance(0, 10);
    inst.dMaxSpeed = c.max;
    ApplyMove(ch, c.v, 0, 0, inst, *move, 0);
    EXPECT_NEAR(ch.pushVx, c.after, 1e-9) << "push " << c.push << " v " << c.v;
    EXPECT_EQ(ch.decelFlagX, c.decelFlag);
    // Inertial motion changes pushVx only; vx stays 0.
    EXPECT_EQ(ch.vx, 0);
  }
}

TEST_F(MoveWorld, ChargeAtAnEmptyOrDyingTargetDoesNotMove) {
  cCpuChara& ch = AddCpu();
  cCpuChara& target = AddCpu();
  target.x = 500;
  for (cCpuChara* c : {&ch, &target}) {
    c->drawWidth = c->drawHeight = 32;
    c->UpdateScreenBox();
  }
  *move = cEdMove();
  move->commandAnime = 1;
  move->targetSlot = 1;
  for (int which = 0; which < 2; ++which) {
    // The first pass leaves the slot empty; the second points it at a target with hp 0. Neither
    // moves the charger over three calls.
    ch.targets[1] = which == 0 ? nullptr : &target;
    target.hp = 0;
    cRunCmd inst = Instance(3, 10);
    for (int step = 0; step < 3; ++step) MoveChargeCmd({ch, nullptr, inst});
    EXPECT_EQ(ch.vx, 0) << which;
  }
  // A live target: the charge moves towards it on every sub-step.
  target.hp = 10;
  cRunCmd inst = Instance(3, 10);
  MoveChargeCmd({ch, nullptr, inst});
  MoveChargeCmd({ch, nullptr, inst});
  // Two calls at speed 3 sum to vx 6, so each call adds its speed to vx rather than setting it.
  EXPECT_NEAR(ch.vx, 6, 1e-9);
}

// Keeping on the screen: a character past the right edge zone moves left
// by the codes that name left (by facing or outright); code 12 (the input
// direction) and codes past 11 name no direction here.
TEST_F(MoveWorld, KeepOnScreenMovesOnlyByTheListedCodes) {
  struct Case {
    int code, facing;
    double vx;
  } cases[] = {
      {0, 0, -3}, {1, 1, -3}, {2, 1, -3}, {8, 1, -3}, {9, 0, -3},
      {3, 0, 0},  {0, 1, 0},  {12, 0, 0}, {12, 1, 0}, {13, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " facing " << c.facing);
    cCpuChara& ch = AddCpu();
    ch.def.flying = 1;
    ch.facing = c.facing;
    ch.drawWidth = ch.drawHeight = 32;
    ch.x = 620;  // screen left 620: within 32 of the right edge
    ch.y = 200;
    *move = cEdMove();
    move->commandAnime = 1;
    move->keepFacing = 1;
    move->direction = static_cast<std::int8_t>(c.code);
    cRunCmd inst = Instance(3, 10);
    MoveOnScreenCmd({ch, nullptr, inst});
    EXPECT_NEAR(ch.vx, c.vx, 1e-9);
  }
}

TEST_F(MoveWorld, FreezeStopsEveryMotion) {
  cCpuChara& ch = AddCpu();
  // All six velocity components start at 2, so a zero sum together with frozen = 1 shows the
  // cancel cleared them. The horizontal screen lock is released as well.
  ch.vx = ch.vy = ch.pushVx = ch.pushVy = ch.knockVx = ch.knockVy = 2;
  ch.motion.screenLockX = 1;
  cRunCmd inst = Instance(0, 1);
  MoveCancelCmd({ch, nullptr, inst});
  EXPECT_EQ(ch.vx + ch.vy + ch.pushVx + ch.pushVy + ch.knockVx + ch.knockVy, 0);
  EXPECT_EQ(ch.frozen, 1);
  EXPECT_EQ(ch.motion.screenLockX, 0);
}

TEST_F(MoveWorld, ComputerJumpGivesUpAfterFourFramesInTheAir) {
  SubSteps(2);
  cCpuChara& ch = AddCpu();
  def = Cmd(10, {0, 0, 2, 0, 0});
  cRunCmd inst = Instance(0, 100);
  inst.dJumpSpeed = -5;
  // Falling keeps the computer from taking off. The 20-step bound ends the loop even if the
  // command never finishes.
  ch.motion.falling = 1;
  int steps = 0;
  while (inst.nRest != 0 && steps < 20) {
    JumpCmd({ch, nullptr, inst});
    ++steps;
  }
  EXPECT_EQ(steps, 9);  // counter 0..8: 4 frames of 2 sub-steps, then given up
  EXPECT_EQ(ch.vy, 0);
  // On the ground it takes off at once with the jump speed.
  cRunCmd again = Instance(0, 100);
  again.dJumpSpeed = -5;
  ch.motion.falling = 0;
  JumpCmd({ch, nullptr, again});
  EXPECT_EQ(ch.vy, -5);
  EXPECT_EQ(ch.motion.jumping, 1);
  EXPECT_EQ(again.bStarted, 1);
}

// One stage-clear row: the command 17 parameters and text, then the expected part, stage name, map
// cell, next-start flag and start facing.
struct StageClearCase {
  std::vector<std::int32_t> params;
  std::string text;
  std::int32_t part;
  std::string name;
  std::int32_t mapX, mapY;
  std::int32_t nextStart, startFacing;
};

TEST_F(MoveWorld, StageClearByMode) {
  // Progress and WorldMap are shared globals, so they are saved here and restored after the cases.
  const int savedPart = Progress.m_nPartNumber;
  const int savedW = WorldMap.width, savedH = WorldMap.height;
  WorldMap.width = 20;
  WorldMap.height = 15;
  Progress.m_nPartNumber = 3;
  Hero().facing = 1;
  // Mode 0 gives the current part plus one (3 + 1 = 4) and clears next-start. In mode 1 the map
  // cell is clamped to the 20 x 15 map: 25, 40 becomes 19, 14, and -3, -1 becomes 0, 0 in mode 2.
  // Mode 2 cuts the name after the last dot. Mode 7 leaves the incoming part 55 and name "old"
  // untouched.
  const StageClearCase cases[] = {
      {{0, 0, 0, 0, 0, 0, 0, 0, 0}, "", 4, "", 7, 7, 0, 0},
      {{1, 9, 1, 25, 40, 1, 5, 6, 0}, "", 9, "", 19, 14, 1, 0},
      {{2, 0, 1, -3, -1, 1, 2, 2, 2}, "default\\stg4\\field.stg4_000", 3, "default\\stg4\\field.", 0, 0, 1, 1},
      {{3, 0, 0, 0, 0, 0, 0, 0, 1}, "", 0, "", 7, 7, 0, 0},
      {{7, 0, 0, 0, 0, 0, 0, 0, 1}, "", 55, "old", 7, 7, 0, 0},
  };
  for (const StageClearCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.params[0]);
    Progress.m_nMapX = Progress.m_nMapY = 7;
    Progress.m_bNextStart = 1;
    Progress.m_nNextStartFacing = 0;
    cEdCmd cmd = Cmd(17, c.params);
    cmd.text = c.text;
    std::int32_t part = 55;
    std::string name = "old";
    ChooseNextStage(cmd, part, name);
    EXPECT_EQ(part, c.part);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(Progress.m_nMapX, c.mapX);
    EXPECT_EQ(Progress.m_nMapY, c.mapY);
    EXPECT_EQ(Progress.m_bNextStart, c.nextStart);
    EXPECT_EQ(Progress.m_nNextStartFacing, c.startFacing);
  }
  Progress.m_nPartNumber = savedPart;
  WorldMap.width = savedW;
  WorldMap.height = savedH;
}

}  // namespace

namespace {

TEST_F(MoveWorld, TurnTowardsAndAwayFromTargets) {
  struct TurnCase {
    int how;
    double targetX;
    bool slotFilled;
    int facing;
  };
  // The character stands at x 100. Mode 2 turns it right for a target at 200 and left for one at
  // 100; mode 3 does the opposite. Modes 4 and 12 leave the facing unchanged.
  const TurnCase cases[] = {
      {0, 0, false, 0},  {1, 0, false, 1},   {2, 200, true, 1}, {3, 200, true, 0}, {2, 100, true, 0},
      {3, 100, true, 1}, {4, 0, false, -1},  {9, 50, true, 1},  {12, 0, false, -1},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "how " << c.how << " target at " << c.targetX);
    cCpuChara& ch = AddCpu();
    // Fixed facing is needed, because a free character is never turned.
    ch.def.fixedFacing = 1;
    ch.x = 100;
    ch.facing = 5;  // neither side: shows when nothing changed
    cCpuChara& t = AddCpu();
    t.x = c.targetX;
    // Every slot points at t, so whichever slot the mode reads is filled.
    if (c.slotFilled) ch.targets.assign(4, &t);
    def = Cmd(9, {c.how});
    cRunCmd inst = Instance(0, 12);
    TurnCmd({ch, nullptr, inst});
    EXPECT_EQ(ch.facing, c.facing == -1 ? 5 : c.facing);
    // An empty target slot leaves the counter, so the next sub-step retries.
    EXPECT_EQ(inst.nCount, c.how >= 2 && c.how <= 9 && !c.slotFilled ? 0 : 1);
  }
  // A character without fixed direction is never turned.
  cCpuChara& free = AddCpu();
  free.def.fixedFacing = 0;
  free.facing = 0;
  def = Cmd(9, {1});
  cRunCmd inst = Instance(0, 12);
  TurnCmd({free, nullptr, inst});
  // The free character is neither turned nor counted: nCount stays 0.
  EXPECT_EQ(free.facing, 0);
  EXPECT_EQ(inst.nCount, 0);
}

}  // namespace

namespace {

// A 40 x 30 cell map whose only solid cell is (20, 12).
bool OneSolidCell(int index, int /*group*/) { return index == 20 + (12 << 6); }

struct WarpWorld : MoveWorld {
  void SetUp() override {
    MoveWorld::SetUp();
    // A 10-block margin around the stage on each side.
    for (cScrollAxis* a : {&axisX, &axisY}) {
      // 320 = 10 blocks of 32 dots, the margin before the stage. The stage spans 30 blocks and
      // objects may go out to 40.
      a->base = 320;
      a->minimum = 320;
      a->limit = a->maximum = 30 * 32;
      a->objectBound = 40 * 32;
      a->cellCount = 40;
    }
    // Pitch 64 and shift 6 match the x + (y << 6) cell index that OneSolidCell compares against.
    axisX.pitch = 64;
    axisX.shift = 6;
    World().cellSolid = OneSolidCell;
  }
  void TearDown() override { MoveWorld::TearDown(); }
};

TEST_F(WarpWorld, WarpsByDirectionAndNeverIntoABlock) {
  struct WarpCase {
    int direction, halfBlocks;
    bool flying;
    double dx, dy;
  };
  // Diagonals move d / sqrt(2) on each axis, to the last bit: down-left by
  // 12 half blocks lands elsewhere when d is multiplied by 0.7071067811865476.
  const double e = 48 / std::sqrt(2.0), g = 192 / std::sqrt(2.0);
  const WarpCase cases[] = {
      {10, 3, true, e, -e},     // up-right
      {10, 3, false, e, -e},    // a walker too: the diagonal is kept
      {9, 12, true, -g, g},     // down-left
      {3, 2, false, 32, 0},     // right, straight into the solid cell: stays
      {2, 2, false, -32, 0},
      {2, 40, false, 0, 0},     // out of the stage: stays
  };
  for (const WarpCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction << " by " << c.halfBlocks);
    cCpuChara& ch = AddCpu();
    ch.def.flying = c.flying ? 1 : 0;
    ch.judgeWidth = ch.judgeHeight = 32;
    // The character sits in cell (19, 12), just left of the solid cell (20, 12).
    ch.x = 19 * 32;
    ch.y = 12 * 32;
    ch.AfterMoveX();
    ch.AfterMoveY();
    cEdCmd warp = Cmd(20);
    warp.move = MoveRef(new cEdMove());
    warp.move->specMode = 0;
    warp.move->direction = static_cast<std::int8_t>(c.direction);
    // Distance is in half blocks of 16 dots: 3 gives 48 dots and 12 gives 192. Going 40 left is
    // 640 dots, which would leave x at -32, outside the stage.
    warp.move->distance = static_cast<std::int16_t>(c.halfBlocks);
    WarpCmdEvent({ch, nullptr, warp});
    const bool blocked = c.direction == 3;
    // The blocked row lists dx 32, but the expectation uses 0 for it: the warp into the solid cell
    // does not happen.
    EXPECT_EQ(ch.x, 19 * 32 + (blocked ? 0 : c.dx));
    EXPECT_EQ(ch.y, 12 * 32 + c.dy);
  }
}

}  // namespace

namespace {

TEST_F(MoveWorld, HeroJumpTakesOffOncePerSubStepAndRearmsOnLanding) {
  cHero& hero = Hero();
  def = Cmd(10, {0, 0, 3, 0, 0});
  cRunCmd inst = Instance(0, 10);
  inst.dJumpSpeed = -4;
  JumpCmd({hero, nullptr, inst});
  // On the ground the hero takes off at once with the jump speed.
  EXPECT_EQ(hero.vy, -4);
  EXPECT_EQ(inst.bStarted, 1);
  // Vy is reset so the second call in the same sub-step can show that no new takeoff happened.
  hero.vy = 0;
  JumpCmd({hero, nullptr, inst});  // the same sub-step: nothing more
  EXPECT_EQ(hero.vy, 0);
  // Later sub-steps while rising: no second takeoff.
  hero.jumpDone = 0;
  hero.vy = -3;
  JumpCmd({hero, nullptr, inst});
  EXPECT_EQ(hero.vy, -3);
  // Standing again without key conditions: the command may jump again.
  hero.jumpDone = 0;
  hero.vy = 0;
  // Riding counts as standing. The command rearms itself: bStarted and jumpHold are cleared and
  // jumpReady is set.
  hero.riding = 1;  // standing (here on a block character)
  JumpCmd({hero, nullptr, inst});
  EXPECT_EQ(inst.bStarted, 0);
  EXPECT_EQ(hero.jumpHold, 0);
  EXPECT_EQ(hero.jumpReady, 1);
  // A flying hero does not jump.
  hero.jumpDone = 0;
  hero.def.flying = 1;
  hero.riding = 0;
  // A fresh instance is used, so the rearmed state of inst plays no part in the flying check.
  cRunCmd fly = Instance(0, 10);
  fly.dJumpSpeed = -4;
  JumpCmd({hero, nullptr, fly});
  EXPECT_EQ(hero.vy, 0);
}

}  // namespace
