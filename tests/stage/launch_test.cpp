// Firing through FireShots: the launch record's running values, volleys,
// mirroring, aiming without a target, and the values that launch nothing.
#include "stage/launch.h"

#include "stage/stage_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/data_hooks.h"
#include "shot_fixture.h"

using LaunchTest = ShotStage;

namespace {

// Degrees of the reversed base velocity, wrapped into 0..360 and rounded to six places: a leftward
// shot reads 0, upward 90, rightward 180, downward 270 (y grows downward, so vy > 0 gives
// atan2(-vy, ...) = -90, then 270).
double AngleOf(const cShot& s) {
  double a = std::atan2(-s.baseVy, -s.baseVx) * 57.29577951308232;
  if (a < 0) a += 360;
  return std::round(a * 1e6) / 1e6;
}

// A single-shot definition with only direction and speed set; everything else keeps its default.
cEdShot OneShot(int direction, int speed = 40) {
  cEdShot d;
  d.nShotCount = 1;
  d.nDirection = static_cast<std::int8_t>(direction);
  d.nSpeed = static_cast<std::int16_t>(speed);
  return d;
}

}  // namespace

// All three shots share x and stand 32 pixels apart in y, take ids 0, 1, 2 in launch order and
// each get a link in the owner, which leaves the next id at 3.
TEST_F(LaunchTest, StraightARowOfThreeToTheRight) {
  scene.m_AxisX.position = 320;
  scene.m_AxisY.position = 320;
  cCpuChara& c = AddChara(1, 1, 100, 200);
  c.facing = 1;
  cEdShot d = OneShot(0);
  d.nShotCount = 3;
  d.nFormation[0] = 1;
  FireShots(shots, c, 0, d);
  ASSERT_EQ(shots.size(), 3u);
  int i = 0;
  for (const cShot& s : shots) {
    EXPECT_DOUBLE_EQ(s.x, 452);
    EXPECT_DOUBLE_EQ(s.y, 496 + 32 * i);
    EXPECT_EQ(s.id, i);
    EXPECT_GT(s.baseVx, 0);
    ++i;
  }
  EXPECT_EQ(scene.m_nNextShotId, 3);
  EXPECT_EQ(c.shotLinks.size(), 3u);
}

// With a 30-degree angle, a character facing right (1) fires at 180 - 30 = 150 in AngleOf's terms,
// and one facing left fires at 30.
TEST_F(LaunchTest, MirroredAngleFacingRightAndLeft) {
  struct Case {
    int facing;
    double angle;
  } cases[] = {{1, 150}, {0, 30}};
  for (const Case& c : cases) {
    shots.clear();
    cCpuChara& owner = AddChara(1, 1, 100, 200);
    owner.facing = c.facing;
    cEdShot d = OneShot(c.facing == 1 ? 0 : 0);
    d.nAngle = 30;
    FireShots(shots, owner, 0, d);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(AngleOf(shots.front()), c.angle, 1e-6) << c.facing;
  }
}

// One shot plus two clones gives three; each step adds 10 degrees, 10 speed units and 1 life unit:
// angles 10, 20, 30; speeds 4, 5, 6 pixels (the nSpeed of 40 gives 4); lifeSteps 6, 12, 18; levels
// 0, 1, 2.
TEST_F(LaunchTest, CloneVolleysStepTheAngleSpeedRangeAndLife) {
  cCpuChara& owner = AddChara(1, 1, 100, 200);
  owner.facing = 0;
  cEdShot d = OneShot(2);
  d.nCloneCount = 2;
  d.nAngle = 10;
  d.nAngleStep = 10;
  d.nSpeedStep = 10;
  d.bLifeLimit = 1;
  d.nLife = 1;
  d.nLifeStep = 1;
  FireShots(shots, owner, 0, d);
  ASSERT_EQ(shots.size(), 3u);
  int i = 0;
  for (const cShot& s : shots) {
    EXPECT_NEAR(AngleOf(s), 10 + 10 * i, 1e-6);
    EXPECT_NEAR(std::hypot(s.baseVx, s.baseVy), 4.0 + i, 1e-9);
    EXPECT_EQ(s.lifeSteps, 6 * (1 + i));
    EXPECT_EQ(s.level, i);
    ++i;
  }
}

// With no target an aimed shot ignores the upward direction and flies the way the owner faces: 0
// for facing 0, 180 for facing 1.
TEST_F(LaunchTest, AimWithoutATargetFliesTheWayTheCharacterFaces) {
  for (int facing : {0, 1}) {
    shots.clear();
    cCpuChara& owner = AddChara(1, 1, 100, 200);
    owner.facing = facing;
    cEdShot d = OneShot(6);  // straight up, but aimed
    d.bAim = 1;
    d.bMirrorAngle = 0;
    FireShots(shots, owner, 0, d);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(AngleOf(shots.front()), facing ? 180 : 0, 1e-6);
  }
}

// The target sits at the same x and 200 pixels lower, so the aimed velocity points straight down,
// which AngleOf reads as 270.
TEST_F(LaunchTest, AimTowardAStillTarget) {
  cCpuChara& owner = AddChara(1, 1, 100, 200);
  cCpuChara& target = AddChara(2, 2, 100, 400);  // straight below
  owner.targets[0] = &target;
  cEdShot d = OneShot(7);
  d.bAim = 1;
  d.nLaunchKind = 2;  // one object of a fan, from below the character
  FireShots(shots, owner, 0, d);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NEAR(AngleOf(shots.front()), 270, 1e-6);
}

// Launch kinds 6 and -1, directions 13 and -3, reference kind 3 with launch kind 3, and reference
// kind -1 with launch kind 5 each produce no shot.
TEST_F(LaunchTest, ValuesOutsideTheTablesLaunchNothing) {
  cCpuChara& owner = AddChara(1, 1, 100, 200);
  struct Case {
    int launchKind, direction, refKind;
  } cases[] = {{6, 2, 0}, {-1, 2, 0}, {0, 13, 0}, {0, -3, 0}, {3, 2, 3}, {5, 2, -1}};
  for (const Case& c : cases) {
    cEdShot d = OneShot(c.direction);
    d.nLaunchKind = static_cast<std::int8_t>(c.launchKind);
    d.nRefKind = static_cast<std::int8_t>(c.refKind);
    d.nFormation[1] = 1;
    FireShots(shots, owner, 0, d);
    EXPECT_TRUE(shots.empty()) << c.launchKind << " " << c.direction << " " << c.refKind;
  }
}

// While a replay of version 777 or older plays, input kind 9 gives code 0,
// the front: shots and summons aimed by input go the way the owner faces.
class OldReplayLaunch : public ShotStage {
 protected:
  // The hooks make every input-kind lookup believe a replay of version 777 is playing; TearDown
  // sets them back to null so later tests see ordinary play.
  void SetUp() override {
    ShotStage::SetUp();
    SetKindToCodePlayback([] { return true; });
    SetKindToCodeReplayVersion([] { return std::uint32_t{777}; });
  }
  void TearDown() override {
    SetKindToCodePlayback(nullptr);
    SetKindToCodeReplayVersion(nullptr);
    ShotStage::TearDown();
  }
};

// Input kind 9 with direction 12 fires toward the facing: 0 for facing 0 and 180 for facing 1.
TEST_F(OldReplayLaunch, InputAimedShotsAndSummonsGoTheWayTheOwnerFaces) {
  for (int facing : {0, 1}) {
    shots.clear();
    cCpuChara& owner = AddChara(1, 1, 100, 200);
    owner.facing = facing;
    cEdShot d = OneShot(12);
    FireShots(shots, owner, 9, d);
    ASSERT_EQ(shots.size(), 1u) << "facing " << facing;
    EXPECT_NEAR(AngleOf(shots.front()), facing ? 180 : 0, 1e-6);
  }
  stage.blockPalette = {cEdBlock(), cEdBlock()};
  stage.blockPalette[1].graphic = 3;
  cEdShot d = OneShot(12);
  d.nLaunchKind = 4;  // from the centre
  d.nSummonPalette = 1;
  d.nSummonIndex = 1;
  SummonBlocks(AddChara(1, 1, 100, 200), 9, d);
  // Cells are 32 pixels, hence the shift by 5: column (320 + 100 + 16) >> 5 = 436 >> 5 = 13 and
  // row (320 + 200 + 16) >> 5 = 536 >> 5 = 16.
  const int column = (320 + 100 + 16) >> 5, row = (320 + 200 + 16) >> 5;
  EXPECT_EQ(LiveMap.BlockOf(LiveMap.IndexOfCell(column, row)).graphic, 3);
}

// A negative shot count, and a negative clone count with a valid shot count, each launch nothing.
TEST_F(LaunchTest, NegativeCountsLaunchNothing) {
  cCpuChara& owner = AddChara(1, 1, 100, 200);
  cEdShot d = OneShot(2);
  d.nShotCount = -5;
  FireShots(shots, owner, 0, d);
  d.nShotCount = 1;
  d.nCloneCount = -1;
  FireShots(shots, owner, 0, d);
  EXPECT_TRUE(shots.empty());
}

// Volleys dropped and fired again: the new shots take the freed slots (the
// same addresses), yet each is in its owner's and its target's links and
// in its group list exactly once, in launch order, with its own id.
TEST_F(LaunchTest, ShotsFiredIntoFreedSlotsAreLinkedAndGroupedOnce) {
  cCpuChara& owner = AddChara(1, 3, 100, 200);
  cCpuChara& target = AddChara(2, 1, 400, 200);
  owner.targets[0] = &target;
  cEdShot d = OneShot(2);
  d.nShotCount = 5;
  d.nLaunchKind = 4;
  d.nMotion = 3;  // aims at the target once: keeps the target link
  // A shot that stays throughout, so that the pool keeps its block.
  cCpuChara& keeper = AddChara(3, 5, 100, 300);
  cEdShot kept = OneShot(2);
  FireShots(shots, keeper, 0, kept);
  // Addresses of the previous volley's shots, used to check that at least one new shot lands in a
  // freed slot.
  std::vector<const cShot*> dropped;
  for (int volley = 0; volley < 3; ++volley) {
    FireShots(shots, owner, 0, d);
    ASSERT_EQ(shots.size(), 6u) << volley;
    std::vector<const cShot*> fired;
    for (const cShot& s : shots)
      if (s.ownerLink == &owner) fired.push_back(&s);
    ASSERT_EQ(fired.size(), 5u);
    if (volley > 0)
      EXPECT_TRUE(std::any_of(fired.begin(), fired.end(), [&](const cShot* s) {
        return std::find(dropped.begin(), dropped.end(), s) != dropped.end();
      })) << "no slot reused in volley " << volley;

    // Group list 3 must hold exactly this volley, in launch order, with no leftovers from freed
    // slots.
    const ShotGroup& group = scene.m_vecGroupShot[3];
    EXPECT_EQ(std::vector<const cShot*>(group.begin(), group.end()), fired) << volley;
    for (const cChara* holder : {static_cast<const cChara*>(&owner), static_cast<const cChara*>(&target)}) {
      std::vector<const cShot*> linked;
      for (const ShotLink& l : holder->shotLinks) linked.push_back(l.shot);
      EXPECT_EQ(linked, fired) << "holder " << holder->id << " volley " << volley;
    }
    // Ids run on across volleys: 1 to 5, then 6 to 10, then 11 to 15.
    int id = 1 + volley * 5;
    for (const cShot* s : fired) {
      EXPECT_EQ(s->id, id++);
      EXPECT_EQ(s->targetLink, &target);
      EXPECT_EQ(s->removed, 0);
    }

    dropped = fired;
    // Erases every shot but the first (the keeper's); EraseShot returns the next iterator and must
    // also drop the owner's and target's links and the group entries, as checked below.
    for (auto it = std::next(shots.begin()); it != shots.end();) it = EraseShot(shots, scene.m_vecGroupShot, it);
    EXPECT_TRUE(owner.shotLinks.empty());
    EXPECT_TRUE(target.shotLinks.empty());
    EXPECT_TRUE(scene.m_vecGroupShot[3].empty());
    EXPECT_EQ(keeper.shotLinks.size(), 1u);
    EXPECT_EQ(scene.m_vecGroupShot[5].size(), 1u);
  }
  owner.targets[0] = nullptr;
}

// Summons: blocks into the map, only computer characters, the unsigned
// index test.
class SummonTest : public ShotStage {
 protected:
  void SetUp() override {
    ShotStage::SetUp();
    stage.blockPalette = {cEdBlock(), cEdBlock()};
    stage.blockPalette[1].graphic = 3;
    stage.blockPalette[1].collision = 1;
    owner = &AddChara(1, 1, 100, 200);
  }
  int BlockAtCentre() {
    // The same cell as in the replay test: (320 + 100 + 16) >> 5 = 13 and (320 + 200 + 16) >> 5 =
    // 16.
    const int column = (320 + 100 + 16 - 16 + 16) >> 5, row = (320 + 200 + 16 - 16 + 16) >> 5;
    return LiveMap.BlockOf(LiveMap.IndexOfCell(column, row)).graphic;
  }
  cCpuChara* owner = nullptr;
};

// Both shots of one summon land on the same cell; block mode 2 toggles that cell once per summon,
// so the first summon places graphic 3 and the second clears it to 0.
TEST_F(SummonTest, ToggleSummonChangesACellOncePerSummon) {
  cEdShot d;
  d.nShotCount = 2;  // both from the centre: one cell
  d.nLaunchKind = 4;
  d.nDirection = 2;
  d.nBlockMode = 2;
  d.nSummonPalette = 1;
  d.nSummonIndex = 1;
  SummonBlocks(*owner, 0, d);
  EXPECT_EQ(BlockAtCentre(), 3) << "placed once, not placed and removed";
  SummonBlocks(*owner, 0, d);
  EXPECT_EQ(BlockAtCentre(), 0) << "the next summon toggles it back";
}

TEST_F(SummonTest, IndexOutsideTheListSummonsNothing) {
  // Index 2 is past the two-entry block palette; -1 and 32767 are outside it as well; none of them
  // places a block.
  for (int index : {2, -1, 32767}) {
    cEdShot d;
    d.nShotCount = 1;
    d.nLaunchKind = 4;
    d.nSummonPalette = 1;
    d.nSummonIndex = static_cast<std::int16_t>(index);
    SummonBlocks(*owner, 0, d);
    EXPECT_EQ(BlockAtCentre(), 0) << index;
  }
}

// Entry 1 (op 0) is refused; entry 2 (op 1) is summoned, and the group choice 9 falls back to the
// definition's group 6.
TEST_F(SummonTest, OnlyComputerCharactersAreSummoned) {
  stage.charaPalette = {cEdChara(), cEdChara(), cEdChara()};
  stage.charaPalette[1].op = 0;
  stage.charaPalette[1].graphic = 1;
  stage.charaPalette[2].op = 1;
  stage.charaPalette[2].graphic = 1;
  stage.charaPalette[2].group = 6;
  const std::size_t before = CharaList.size();
  cEdShot d;
  d.nShotCount = 1;
  d.nLaunchKind = 4;
  d.nSummonPalette = 1;
  d.nSummonIndex = 1;
  SummonCharas(*owner, 0, d);
  EXPECT_EQ(CharaList.size(), before);
  d.nSummonIndex = 2;
  d.nSummonGroup = 9;  // no such choice: the definition's own group
  SummonCharas(*owner, 0, d);
  ASSERT_EQ(CharaList.size(), before + 1);
  EXPECT_EQ(CharaList.back().group, 6);
  // Unlinks and clears the summoned character and every group list so that the fixture's teardown
  // finds none of them.
  CharaList.back().Unlink();
  CharaList.clear();
  for (auto& g : scene.m_vecGroupObj) g.clear();
}
