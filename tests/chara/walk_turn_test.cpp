// The walk's turns at ledges and after a push, the turn towards the last
// wall, the homing's lag, the charge's and the homing's aim, the warp to
// screen coordinates and the hero's jump after a long stay in the air.
#include <gtest/gtest.h>

#include <set>

#include "kit/input.h"
#include "chara/cmd_handlers.h"
#include "chara/run_flow.h"
#include "data/event/move.h"
#include "flow_fixture.h"

namespace {

using flowtest::Cmd;
using flowtest::FlowWorld;

// A 40 x 40 cell map (10-block margins) whose solid cells a test chooses.
std::set<int> solidCells;
bool SolidCell(int index, int /*group*/) { return solidCells.count(index) != 0; }
int CellIndex(int column, int row) { return column + (row << 6); }

struct MapWorld : FlowWorld {
  cScrollAxis axisX, axisY;
  MoveRef move = MoveRef(new cEdMove());
  cEdCmd def = Cmd(3);

  void SetUp() override {
    FlowWorld::SetUp();
    for (cScrollAxis* a : {&axisX, &axisY}) {
      a->margin = 10;
      a->base = 320;
      a->minimum = 320;
      a->limit = a->maximum = 30 * 32;
      a->objectBound = 40 * 32;
      a->cellCount = 40;
      a->position = 320;
    }
    axisX.pitch = 64;
    axisX.shift = 6;
    axisY.pitch = 40;
    World().axisX = &axisX;
    World().axisY = &axisY;
    World().cellSolid = SolidCell;
    solidCells.clear();
    move->commandAnime = 1;
  }
  void TearDown() override {
    solidCells.clear();
    FlowWorld::TearDown();
  }

  cRunCmd Instance(int kind, double speed, int time) {
    def.kind = static_cast<std::int8_t>(kind);
    def.move = move;
    cRunCmd inst;
    inst.Bind(&def);
    inst.dSpeed = speed;
    inst.nTime = inst.nRest = time;
    inst.nDirection = move->direction;
    return inst;
  }

  // A walker 24 x 32 standing with its feet on row 12 of column 20.
  cCpuChara& Walker(int facing) {
    cCpuChara& c = AddCpu();
    c.def.flying = 0;
    c.judgeWidth = 24;
    c.judgeHeight = 32;
    c.x = 20 * 32 + 4;
    c.y = 12 * 32;
    c.AfterMoveX();
    c.AfterMoveY();
    c.facing = facing;
    c.vx = 0;
    return c;
  }
};

TEST_F(MapWorld, WalkTurnsAtLedgesAndWhenPushedAside) {
  struct WalkCase {
    const char* what;
    int facing;
    double speed;
    bool groundLeft, groundRight;  // under the left and the right edge (row 13)
    int rule805, fixedDir;
    double knockVx;
    int facingAfter;
    double vx;
  };
  // The left edge x = 644 is in column 20, the right edge 667 too: column
  // 19 and 21 stand in for "only under one edge" by moving the walker.
  const WalkCase cases[] = {
      {"ground under both", 1, 2, true, true, 0, 0, 0, 1, 2},
      {"ledge ahead on the right", 1, 2, true, false, 0, 0, 0, 0, 2},
      {"ledge ahead on the left", 0, 2, false, true, 0, 0, 0, 1, -2},
      {"in the air", 1, 2, false, false, 0, 0, 0, 1, 2},
      {"negative speed swaps", 1, -2, true, false, 0, 0, 0, 1, -2},
      {"negative speed, older project", 1, -2, true, false, 1, 0, 0, 0, -2},
      {"a fixed direction still turns", 1, 2, true, false, 0, 1, 0, 0, 2},
      {"knocked back: no turn", 1, 2, true, false, 0, 0, 1.5, 1, 2},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.what);
    solidCells.clear();
    system.m_bRule805 = c.rule805;
    cCpuChara& w = Walker(c.facing);
    // Straddle two columns: left edge in column 19, right edge in column 20.
    w.x = 20 * 32 - 10;
    w.AfterMoveX();
    if (c.groundLeft) solidCells.insert(CellIndex(19, 13));
    if (c.groundRight) solidCells.insert(CellIndex(20, 13));
    w.def.fixedFacing = static_cast<std::uint8_t>(c.fixedDir);
    w.knockVx = c.knockVx;
    cRunCmd inst = Instance(3, c.speed, 10);
    MoveGroundCmd({w, nullptr, inst});
    EXPECT_EQ(w.facing, c.facingAfter);
    EXPECT_DOUBLE_EQ(w.vx, c.vx);
  }
  system.m_bRule805 = 0;
}

TEST_F(MapWorld, APushedWalkerTurnsAndKeepsPaceWithItsPusher) {
  struct PushCase {
    int facing;
    double pusherMove;  // the block character's move since its saved position
    bool pusherKnown;
    double vx;
  };
  const PushCase cases[] = {
      {1, 3, true, -2 + 3},       // pushed from the left while it moves away
      {1, -3, true, -2 - 6},      // it comes after the walker: doubled
      {0, 3, true, 2 + 6},
      {0, -3, true, 2 - 3},
      {1, 0, true, -2},
      {1, -3, false, -2},         // a pusher no longer on the stage adds nothing
  };
  for (const PushCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "facing " << c.facing << " pusher move " << c.pusherMove);
    solidCells = {CellIndex(20, 13)};
    cCpuChara& pusher = AddCpu();
    pusher.id = 700;
    pusher.x = 300;
    pusher.SavePosition();
    pusher.x += c.pusherMove;
    cCpuChara& w = Walker(c.facing);
    w.id = 701;
    w.pushedAside = 1;
    w.pusherId = c.pusherKnown ? pusher.id : 555;
    cRunCmd inst = Instance(3, 2, 10);
    MoveGroundCmd({w, nullptr, inst});
    EXPECT_EQ(w.facing, 1 - c.facing);
    EXPECT_DOUBLE_EQ(w.vx, c.vx);
    EXPECT_EQ(w.pushedAside, 0);
    pusher.id = w.id = 0;
  }
}

TEST_F(MapWorld, TurnFacesTheSideOfTheLastWallAfterTheContactEnded) {
  struct WallCase {
    int how, wallSide, facing;
  };
  const WallCase cases[] = {{10, 0, 0}, {10, 1, 1}, {11, 0, 1}, {11, 1, 0}};
  for (const WallCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "how " << c.how << " wall " << c.wallSide);
    cCpuChara& ch = AddCpu();
    ch.def.fixedFacing = 1;
    ch.facing = 1 - c.facing;
    ch.motion.wallSide = c.wallSide;
    ch.ClearContacts();  // a new sub-step: the contact itself is gone
    def = Cmd(9, {c.how});
    cRunCmd inst;
    inst.Bind(&def);
    inst.nTime = inst.nRest = 6;
    TurnCmd({ch, nullptr, inst});
    EXPECT_EQ(ch.facing, c.facing);
  }
}

TEST_F(MapWorld, HomingFollowsTheTargetsPathOneIntervalLate) {
  cCpuChara& flyer = AddCpu();
  flyer.def.flying = 1;
  flyer.judgeWidth = flyer.judgeHeight = flyer.drawWidth = flyer.drawHeight = 16;
  flyer.x = 400;
  flyer.y = 400;
  flyer.UpdateScreenBox();
  cCpuChara& target = AddCpu();
  target.judgeWidth = target.judgeHeight = target.drawWidth = target.drawHeight = 16;
  target.hp = 10;
  target.x = 600;
  target.y = 400;
  move->targetSlot = 0;
  cRunCmd inst = Instance(6, 2, 100);
  inst.nRadius = 2;  // re-aim every two sub-steps
  // Empty slot: nothing, not even the count.
  MoveHomingCmd({flyer, nullptr, inst});
  EXPECT_EQ(inst.nCount, 0);
  EXPECT_EQ(inst.bStarted, 0);
  flyer.targets[0] = &target;
  // Each entry: where the target is now, and the sign of the velocity then.
  struct Step {
    double targetX;
    int sign;
  };
  const Step steps[] = {
      {600, 1},   // first: aims at the target now
      {200, 1},   // between aims: the last aim stays
      {200, 1},   // aims where the target was one interval ago (600)
      {200, 1},
      {200, -1},  // now the point recorded at 200
      {600, -1},
      {600, -1},  // still the recorded 200
      {600, -1},
      {600, 1},
  };
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "sub-step " << n++);
    target.x = s.targetX;
    target.UpdateScreenBox();
    flyer.vx = 0;
    MoveHomingCmd({flyer, nullptr, inst});
    EXPECT_EQ(flyer.vx > 0 ? 1 : -1, s.sign);
  }
  EXPECT_EQ(inst.nCount, 9);
  flyer.targets[0] = nullptr;
}

// The charge and the homing aim from the mover's drawn centre at the
// target's drawn centre (screen pixels), compensate the auto-scroll only
// as the one-axis steering does, and stop with the centre on the point.
TEST_F(MapWorld, ChargeAndHomingSteerBetweenDrawnCentres) {
  struct Case {
    const char* what;
    bool flying;
    int stop;
    double scroll;
    double targetX;
    int targetJudgeW, targetDrawW;
    double vx, x;  // the mover's velocity and position after one sub-step
  } cases[] = {
      // A walker on a scrolling screen, the target not moving with it: the
      // speed stands as it is.
      {"scroll", false, 0, 1, 600, 32, 32, 2, 400},
      // The judge centre (388) lies behind the mover's (416), the drawn
      // centre (screen 108) ahead of its (96): the drawn one counts.
      {"drawn centre", false, 0, 0, 380, 16, 96, 2, 400},
      // Within one step with stop on arrival: put on the point, stopped.
      {"arrival", true, 1, 0, 402, 32, 32, 0, 402},
  };
  for (const int kind : {5, 6}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << ": " << c.what);
      axisX.autoSpeed = c.scroll;
      cCpuChara& mover = AddCpu();
      mover.def.flying = c.flying ? 1 : 0;
      mover.judgeWidth = mover.judgeHeight = mover.drawWidth = mover.drawHeight = 32;
      mover.x = mover.y = 400;
      cCpuChara& target = AddCpu();
      target.judgeWidth = c.targetJudgeW;
      target.judgeHeight = target.drawHeight = 32;
      target.drawWidth = c.targetDrawW;
      target.x = c.targetX;
      target.y = 400;
      for (cCpuChara* ch : {&mover, &target}) {
        ch->AfterMoveX();
        ch->AfterMoveY();
        ch->UpdateScreenBox();
      }
      mover.targets[0] = &target;
      *move = cEdMove();
      move->commandAnime = 1;
      move->stopOnArrival = static_cast<std::uint8_t>(c.stop);
      cRunCmd inst = Instance(kind, c.flying ? 3 : 2, 100);
      if (kind == 5) {
        MoveChargeCmd({mover, nullptr, inst});
      } else {
        MoveHomingCmd({mover, nullptr, inst});
      }
      EXPECT_NEAR(mover.vx, c.vx, 1e-9);
      EXPECT_NEAR(mover.vy, 0, 1e-9);
      EXPECT_NEAR(mover.x, c.x, 1e-9);
      mover.targets[0] = nullptr;
    }
  }
  axisX.autoSpeed = 0;
}

TEST_F(MapWorld, WarpToScreenCoordinatesByProjectAge) {
  struct ScreenCase {
    int rule822;
    bool flying;
    double x, y;
  };
  // Scroll (320, 320); offset 3 blocks + 4 dots across, 2 blocks down.
  const ScreenCase cases[] = {
      {0, true, 320 + 100 - 12 + 16.5, 320 + 64 - 16 + 16.5},
      {0, false, 320 + 100 - 12 + 16.5, 320 + 64 - 0 + 16.5},
      {1, true, 320 + 100 + 5, 320 + 64 + 2},  // plus the judge box's own offset
      {1, false, 320 + 100 + 5, 320 + 64 + 2},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "rule 822 " << c.rule822 << " flying " << c.flying);
    system.m_bRule822 = c.rule822;
    cCpuChara& ch = AddCpu();
    ch.def.flying = c.flying ? 1 : 0;
    ch.judgeWidth = 24;
    ch.judgeHeight = 32;
    ch.drawInsetX = 5;
    ch.drawInsetY = 2;
    ch.x = ch.y = 500;
    ch.AfterMoveX();
    ch.AfterMoveY();
    cEdCmd warp = Cmd(20);
    warp.move = MoveRef(new cEdMove());
    warp.move->specMode = 5;
    warp.move->coordKind = 2;
    warp.move->targetXBlocks = 3;
    warp.move->targetXDots = 4;
    warp.move->targetYBlocks = 2;
    WarpCmdEvent({ch, nullptr, warp});
    EXPECT_DOUBLE_EQ(ch.x, c.x);
    EXPECT_DOUBLE_EQ(ch.y, c.y);
    EXPECT_EQ(ch.motion.screenLockX, 1);
    EXPECT_EQ(ch.motion.screenLockY, 1);
  }
  system.m_bRule822 = 0;
  // Any warp first clears a screen lock, even one that goes nowhere.
  cCpuChara& locked = AddCpu();
  locked.judgeWidth = locked.judgeHeight = 32;
  locked.x = locked.y = 500;
  locked.motion.screenLockX = locked.motion.screenLockY = 1;
  cEdCmd still = Cmd(20);
  still.move = MoveRef(new cEdMove());
  WarpCmdEvent({locked, nullptr, still});
  EXPECT_EQ(locked.motion.screenLockX, 0);
  EXPECT_EQ(locked.motion.screenLockY, 0);
}

TEST_F(MapWorld, TheHeroJumpsAgainAfterALongStayInTheAir) {
  cHero& hero = Hero();
  solidCells = {CellIndex(20, 13)};
  def = Cmd(10, {0, 0, 3, 0, 0});
  struct AirCase {
    bool onGround;
    double vy;  // the hero's vertical speed before the command
    double after;
  };
  // Eight frames without ground set the release flag; standing again clears it.
  const AirCase cases[] = {{true, 0, -4}, {false, 2, 2}};
  for (const AirCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "on the ground " << c.onGround);
    hero.jumpRelease = 1;
    hero.jumpDone = 0;
    hero.jumpHold = 0;
    hero.jumpReady = 1;
    hero.motion = MotionState();
    hero.motion.cellUnder = c.onGround ? CellIndex(20, 13) : -1;
    hero.vy = c.vy;
    cRunCmd inst;
    inst.Bind(&def);
    inst.nTime = inst.nRest = 20;
    inst.dJumpSpeed = -4;
    JumpCmd({hero, nullptr, inst});
    EXPECT_DOUBLE_EQ(hero.vy, c.after);
    EXPECT_EQ(hero.jumpRelease, c.onGround ? 0 : 1);
  }
}

TEST_F(MapWorld, AJumpEndsOnLandingThoughTheContactFlagsWereCleared) {
  solidCells = {CellIndex(20, 13)};
  struct LandCase {
    bool hero;
    bool onGround;
    int rest;  // the command's remaining time afterwards
  };
  const LandCase cases[] = {{false, true, 0}, {false, false, 19}, {true, true, 0}, {true, false, 19}};
  for (const LandCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.hero ? "hero" : "computer") << " on the ground " << c.onGround);
    cChara& ch = c.hero ? static_cast<cChara&>(Hero()) : AddCpu();
    if (c.hero) Hero().jumpDone = 0;
    ch.ClearContacts();
    ch.riding = 0;
    ch.vy = 0;
    ch.motion = MotionState();
    ch.motion.cellUnder = c.onGround ? CellIndex(20, 13) : -1;
    // A flow whose key condition (button 1) is not held: its jump is started.
    cEdFlow flow;
    flow.keyConds.resize(1);
    flow.keyConds[0].keys[11] = 1;
    cRunFlow run;
    run.lpFlow = &flow;
    run.vecKeyCond = {&flow.keyConds[0]};
    cInput device;  // nothing held
    device.RecordSequences();
    Hero().input = &device;
    def = Cmd(10, {1, 0, 3, 0, 0});
    cRunCmd inst;
    inst.Bind(&def);
    inst.nTime = inst.nRest = 20;
    inst.bStarted = 1;
    JumpCmd({ch, &run, inst});
    --inst.nRest;  // as the command's run counts it
    EXPECT_EQ(inst.nRest < 0 ? 0 : inst.nRest, c.rest);
    Hero().input = nullptr;
  }
}

}  // namespace
