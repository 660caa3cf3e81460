// Motion kinds of shots and the sword's following of its owner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "shot_fixture.h"

using ShotMotionTest = ShotStage;

namespace {

// A shot definition with a motion kind, three motion parameters and a speed, 40 unless given.
cEdShot Motion(int kind, int p1 = 0, int p2 = 0, int p3 = 0, int speed = 40) {
  cEdShot d;
  d.nMotion = static_cast<std::int8_t>(kind);
  d.nMotionParam[0] = static_cast<std::int16_t>(p1);
  d.nMotionParam[1] = static_cast<std::int16_t>(p2);
  d.nMotionParam[2] = static_cast<std::int16_t>(p3);
  d.nSpeed = static_cast<std::int16_t>(speed);
  return d;
}

}  // namespace

// Two sub-steps halve the launch speed of 4 to 2 per step, so p1 = 3 waits 48 pixels, or 24 steps.
// `turned` is the index of the first step with a vertical speed. The hero sits at world (420,
// 720), left of and below the shot at (900, 320). Each case adds a new owner and places the hero
// again.
TEST_F(ShotMotionTest, AimAtHeroTurnsOnItsPathChangeStep) {
  SetSubSteps(2);
  struct Case {
    int p1;
    int turnStep;
  } cases[] = {{0, 0}, {3, 24}};  // p1 x 16 / homing speed 2
  for (const Case& c : cases) {
    PlaceOnScreen(Hero(), 100, 400);  // below and left of the shot
    cEdShot d = Motion(1, c.p1);
    cShot& shot = Launched(AddChara(1, 1, 600, 0), d, Launch(900, 320, 4, 0, 4));
    int turned = -1;
    for (int i = 0; i < 40 && turned < 0; ++i) {
      Step(shot);
      if (shot.baseVy != 0) turned = i;
    }
    EXPECT_EQ(turned, c.turnStep) << c.p1;
    EXPECT_LT(shot.baseVx, 0) << "turned toward the hero";
    EXPECT_NEAR(std::hypot(shot.baseVx, shot.baseVy), 2.0, 1e-9);
  }
}

// Each homing kind gets a target in the hero's first slot, yet with 0 as its second parameter the
// shot keeps flying flat for five steps and marks its motion done.
TEST_F(ShotMotionTest, HomingWithEndZeroDoesNothing) {
  for (int kind : {4, 5, 6, 7}) {
    cCpuChara& other = AddChara(10 + kind, 2, 100, 100);
    Hero().targets[0] = &other;
    cEdShot d = Motion(kind, 0, 0, 2);
    cShot& shot = Launched(Hero(), d, Launch(900, 600, 4, 0, 4));
    for (int i = 0; i < 5; ++i) Step(shot);
    EXPECT_EQ(shot.baseVy, 0.0) << kind;
    EXPECT_EQ(shot.motionDone, 1) << kind;
  }
}

// The hero's target slots are all null from SetUp, so Launched leaves no target link. With one
// sub-step the shot keeps vx 4 and gains no vy.
TEST_F(ShotMotionTest, TargetKindsWithoutATargetGoStraight) {
  for (int kind : {3, 6}) {
    cEdShot d = Motion(kind, 0, 999);
    cShot& shot = Launched(Hero(), d, Launch(900, 600, 4, 0, 4));
    EXPECT_EQ(shot.targetLink, nullptr);
    for (int i = 0; i < 5; ++i) Step(shot);
    EXPECT_EQ(shot.baseVy, 0.0) << kind;
    EXPECT_DOUBLE_EQ(shot.baseVx, 4.0) << kind;
  }
}

// The shot is at world (820, 520). The first character is at (820, 320), 200 pixels above, and
// `later` starts at (820, 770), 250 below, so the first step climbs. Moving `later` to (820, 540),
// 20 below, makes the next step descend: the nearest is chosen again on each step. Lists are
// cleared per kind so that only these two are candidates.
TEST_F(ShotMotionTest, NearestHomingSwitchesToACloserCharacter) {
  for (int kind : {5, 7}) {
    charas.clear();
    scene.GroupObjects(2).clear();
    AddChara(1, 2, 500, 0);    // above the shot
    cCpuChara& later = AddChara(2, 2, 500, 450);  // far below at first
    cEdShot d = Motion(kind, 0, 999, 2);
    cShot& shot = Launched(Hero(), d, Launch(820, 520, 4, 0, 4));
    Step(shot);
    EXPECT_LT(shot.baseVy, 0) << kind << ": toward the upper one";
    PlaceOnScreen(later, 500, 220);  // now nearer, below
    Step(shot);
    EXPECT_GT(shot.baseVy, 0) << kind << ": switched to the nearer one";
  }
}

// The two shots differ only in the sign of vx; the wave runs across the path on each side.
TEST_F(ShotMotionTest, WaveLaunchedLeftStartsHalfAPeriodLater) {
  cEdShot d = Motion(8, 4, 4, 0);
  cShot& right = Launched(Hero(), d, Launch(900, 600, 4, 0, 4));
  cShot& left = Launched(Hero(), d, Launch(900, 600, -4, 0, 4));
  Step(right);
  Step(left);
  EXPECT_EQ(right.def.nMotionParam[0], 64) << "the amplitude is stored back in pixels";
  EXPECT_DOUBLE_EQ(left.wavePhase - right.wavePhase, 45.0) << "180 degrees at 4 degrees per frame";
  // Both wave across their path: right along (0, -1), left along (0, 1).
  EXPECT_NEAR(right.waveCos, 0, 1e-12);
  EXPECT_NEAR(right.waveSin, -1, 1e-12);
  EXPECT_NEAR(left.waveSin, 1, 1e-12);
  EXPECT_GT(std::fabs(right.baseVy), 0);
}

// With wave speed 0, ten steps at 4 take x from 900 to 940 with no vertical speed, and y stays a
// finite number.
TEST_F(ShotMotionTest, WaveSpeedZeroMakesNoWave) {
  cEdShot d = Motion(8, 4, 0, 90);
  cShot& shot = Launched(Hero(), d, Launch(900, 600, 4, 0, 4));
  for (int i = 0; i < 10; ++i) Step(shot);
  EXPECT_EQ(shot.baseVy, 0.0);
  EXPECT_TRUE(std::isfinite(shot.y));
  EXPECT_DOUBLE_EQ(shot.x, 940);
}

// Kinds 10, -1 and 127 lie outside 0 to 9; each shot makes one plain step of 4, from 900 to 904.
TEST_F(ShotMotionTest, OutOfRangeMotionKindFliesStraight) {
  for (int kind : {10, -1, 127}) {
    cEdShot d = Motion(kind);
    cShot& shot = Launched(Hero(), d, Launch(900, 600, 4, 0, 4));
    Step(shot);
    EXPECT_DOUBLE_EQ(shot.x, 904) << kind;
  }
}

// The checks start at step index 5, once the shot has begun to fall. From then on, each step adds
// exactly the stage gravity 0.4 to vy while vx stays 4. The falling shot is no longer screen-bound
// and ends below its start.
TEST_F(ShotMotionTest, FallingShotKeepsItsSpeedAndGainsGravity) {
  stage.gravity = 0.4;
  SetSubSteps(1);
  cEdShot d = Motion(9, 1);  // falls after 16 pixels: 4 steps at 4
  cShot& shot = Launched(Hero(), d, Launch(900, 600, 4, 0, 4));
  double lastVy = 0;
  for (int i = 0; i < 10; ++i) {
    Step(shot);
    if (i > 4) {
      EXPECT_NEAR(shot.vy - lastVy, 0.4, 1e-9) << i;
      EXPECT_DOUBLE_EQ(shot.vx, 4.0);
    }
    lastVy = shot.vy;
  }
  EXPECT_EQ(shot.screenBound, 0);
  EXPECT_GT(shot.y, 600);
}

// Sword type 1 has three 24 x 8 parts lasting 1, 1 and 2, all on side 0.
class SwordTest : public ShotStage {
 protected:
  void SetUp() override {
    ShotStage::SetUp();
    db.swordTypes.resize(2);
    cEdSwordType& type = db.swordTypes[1];
    type.parts.resize(3);
    const int durations[] = {1, 1, 2};
    for (int i = 0; i < 3; ++i) {
      type.parts[i].width = 24;
      type.parts[i].height = 8;
      type.parts[i].duration = durations[i];
      type.parts[i].side = 0;
    }
  }

  // A sword made straight from Init with an empty launch record and no target link, then
  // registered with its owner so that the owner's shot links include it.
  cShot& Sword(cChara& owner) {
    cEdShot d;
    d.nMotion = 1;
    SHOTLAUNCH r{};
    cShot sword;
    sword.Init(0, owner, 12, d, r);
    cShot& added = AddShot(shots, scene.m_vecGroupShot, sword);
    added.targetLink = nullptr;
    owner.AddShotLink(&added, 4);
    return added;
  }
};

// The frame is recorded before each Move, and the step on which Move returns 1 is counted too, so
// 27 includes the ending step. The cap of 100 stops a sword that never ends.
TEST_F(SwordTest, FramesLastTheirDurationPlusOneAndTheSwordEndsAfterTheLast) {
  cShot& sword = Sword(Hero());
  EXPECT_EQ(sword.projectile, 0);
  int steps = 0;
  std::vector<int> frameOfStep;
  while (steps < 100) {
    frameOfStep.push_back(sword.swordFrame);
    ++steps;
    if (sword.Move()) break;
  }
  EXPECT_EQ(steps, 27);
  EXPECT_EQ(std::count(frameOfStep.begin(), frameOfStep.end(), 0), 7);
  EXPECT_EQ(std::count(frameOfStep.begin(), frameOfStep.end(), 1), 7);
  EXPECT_EQ(std::count(frameOfStep.begin(), frameOfStep.end(), 2), 13);
}

// While the owner is present the sword keeps going. Changing the owner's id makes the owner
// unfindable, and the next Move ends the sword.
TEST_F(SwordTest, EndsOnItsNextStepWhenTheOwnerIsGone) {
  cCpuChara& owner = AddChara(7, 1, 200, 200);
  cShot& sword = Sword(owner);
  EXPECT_EQ(sword.Move(), 0);
  owner.id = 999;  // no character has the sword's owner id any more
  EXPECT_EQ(sword.Move(), 1);
}

// Removed during a walk, the owner waits in the list to be erased: it has
// left the stage all the same.
TEST_F(SwordTest, EndsOnItsNextStepWhenTheOwnerIsRemovedDuringAWalk) {
  // The WalkGuard keeps the removed owner in the list until the block closes, and Move must still
  // return 1 inside it.
  cCpuChara& owner = AddChara(7, 1, 200, 200);
  cShot& sword = Sword(owner);
  EXPECT_EQ(sword.Move(), 0);
  {
    cSceneStage::WalkGuard walk(scene);
    scene.RemoveChara(owner);
    EXPECT_EQ(sword.Move(), 1);
  }
}

// The hero's box spans world x 620 to 651 and starts at y 520. A sword in front of or behind the
// owner lands at 652 when it faces right, or 620 - 24 = 596 when it faces left. Its y is the
// owner's centre, 536, less half the part height, 4. Side 1 flips the facing against the owner's.
TEST_F(SwordTest, PlacementBesideTheOwner) {
  struct Case {
    int side, ownerFacing;
    int facing;
    double x;
  } cases[] = {
      {0, 1, 1, 320 + 300 + 31 + 1},  // in front, facing right: right of the owner
      {0, 0, 0, 320 + 300 - 24},      // in front, facing left
      {1, 1, 0, 320 + 300 - 24},      // behind an owner facing right: left of it, facing left
      {1, 0, 1, 320 + 300 + 31 + 1},
  };
  for (const Case& c : cases) {
    for (cEdSwordPart& p : db.swordTypes[1].parts) p.side = c.side;
    Hero().facing = c.ownerFacing;
    cShot& sword = Sword(Hero());
    sword.Move();
    EXPECT_EQ(sword.facing, c.facing) << c.side << " " << c.ownerFacing;
    EXPECT_DOUBLE_EQ(sword.x, c.x) << c.side << " " << c.ownerFacing;
    EXPECT_DOUBLE_EQ(sword.y, 320 + 200 + 16 - 4);
  }
}
