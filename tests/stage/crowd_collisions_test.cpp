// The character-collision pass among many characters: with the block
// characters filed in a grid it must meet the same block characters in the
// same order as the plain walks of the whole list, and see a block
// character that its own command moved, or that was added, in the middle of
// a pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

#include "chara/cmd_dispatch.h"
#include "data/defs/chara.h"
#include "data/event/shot.h"
#include "data/event/command.h"
#include "data/event/move.h"
#include "kit/input.h"
#include "platform/os/crt_rand.h"
#include "play_fixture.h"
#include "stage/create_objects.h"
#include "stage/crowd_index.h"
#include "stage/hit_grid.h"
#include "stage/state_hash.h"

namespace {

class CrowdCollisions : public PlayStage {
 protected:
  void SetUp() override {
    PlayStage::SetUp();
    for (int x = 0; x < kWidth; ++x) PutBlock(x, kHeight - 1);
    Rebuild();
    InputVector.resize(1);
    scene->SetState(kStagePlay);
  }
  void TearDown() override {
    SetHitBroadPhase(HitBroadPhase::kBySize);
    PlayStage::TearDown();
  }

  void AddHero() {
    cHero& hero = AddPlayerHero();
    Place(hero, Px(1), Px(kHeight - 3));
    scene->m_vecGroupObj[0].push_back(&hero);
  }

  cCpuChara& AddChara(int id, bool block, double x, double y, int w, int h) {
    CharaList.emplace_back();
    cCpuChara& c = CharaList.back();
    c.id = id;
    c.controlKind = 1;
    c.group = 1;
    c.present = c.onScreen = c.awake = 1;
    c.hp = c.def.maxHp = 1000;
    c.life = 2147483647;  // no life limit
    c.rangeWidenedX = c.rangeWidenedY = 1;  // active wherever the screen is
    c.def.blockChara = block ? 1 : 0;
    Place(c, x, y, w, h);
    scene->m_vecGroupObj[1].push_back(&c);
    return c;
  }

  // One character's collisions, as the values they leave: the result, the
  // character's place and its contacts.
  void Collide(cCpuChara& c, std::vector<double>& seen) {
    c.ClearContacts();
    seen.push_back(scene->CollideCharas(c));
    seen.insert(seen.end(), {c.x, c.y,
                             static_cast<double>(c.contactLeft + 2 * c.contactRight + 4 * c.contactAbove +
                                                 8 * c.contactBelow + 16 * c.riding)});
  }

  struct Layout {
    const char* name;
    unsigned seed;
    int charas;
    int blockEvery;  // one in this many is a block character
    double base;     // x of the layout's left end
    double spread;   // its width
    int hugeEvery;   // one in this many boxes is thousands of pixels wide (0: none)
    int zeroEvery;   // one in this many boxes has no width or no height (0: none)
    bool screenBound;  // some characters are held in the view and hit blocks
    // The others on the screen, and the block characters asleep where the
    // screen is not (they stay where they are, however far out).
    bool walkersOnScreen;
    bool meets;  // the walkers are expected to meet block characters
  };

  void Lay(const Layout& layout) {
    ClearStageObjects(*scene);
    AddHero();
    std::mt19937 random(layout.seed);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto at = [&](double low, double span) { return low + span * (static_cast<double>(random()) / 4294967296.0); };
    for (int i = 0; i < layout.charas; ++i) {
      const bool block = below(layout.blockEvery) == 0;
      int w = 8 + below(40), h = 8 + below(40);
      if (layout.hugeEvery > 0 && below(layout.hugeEvery) == 0) w = 1000 + below(4000);
      if (layout.zeroEvery > 0 && below(layout.zeroEvery) == 0) (below(2) == 0 ? w : h) = 0;
      // Whole-pixel places on the 64-pixel columns' edges, or anywhere.
      double x = below(3) == 0 ? layout.base + 64.0 * below(static_cast<int>(layout.spread / 64) + 1) - below(2)
                               : at(layout.base, layout.spread);
      if (layout.walkersOnScreen && !block) x = at(Px(0), 600);
      cCpuChara& c = AddChara(i + 1, block, x, at(Px(kHeight - 9), 7 * 32.0), w, h);
      if (layout.walkersOnScreen && block) c.rangeWidenedX = c.rangeWidenedY = 0;
      c.vx = at(-3, 6);
      c.vy = at(-2, 4);
      if (layout.screenBound && below(4) == 0) {
        c.screenBound = 1;
        c.blockMode = static_cast<std::uint8_t>(below(3));
      }
    }
  }

  // The result and the stage hash of every sub-step of six frames, and how
  // often a character was touching a block character or riding one.
  struct Trace {
    std::vector<std::uint64_t> steps;
    int contacts = 0;
  };
  Trace Play(const Layout& layout, HitBroadPhase mode) {
    SetHitBroadPhase(mode);
    // A fresh scene and random state: the hash covers the scene's counters.
    ClearStageObjects(*scene);
    scene.reset();
    Build(4);
    scene->SetState(kStagePlay);
    srand(1);
    Lay(layout);
    Trace trace;
    for (int frame = 0; frame < 6; ++frame) {
      for (int step = 1; step <= stage.subSteps; ++step) {
        trace.steps.push_back(static_cast<std::uint64_t>(scene->RunSubStep(step)));
        trace.steps.push_back(HashStage(*scene));
        for (const cCpuChara& c : CharaList)
          trace.contacts += c.riding + c.contactLeft + c.contactRight + c.contactAbove + c.contactBelow;
      }
    }
    trace.steps.push_back(CharaList.size());
    return trace;
  }
};

TEST_F(CrowdCollisions, TheGridMeetsTheBlockCharactersOfThePlainWalkInItsOrder) {
  const Layout layouts[] = {
      {"a crowd on one screen", 1, 160, 4, Px(0), 640, 0, 0, false, false, true},
      {"a crowd over the stage", 2, 200, 3, Px(-5), Px(kWidth + 5) - Px(-5), 0, 0, false, false, true},
      {"huge block characters", 3, 120, 3, Px(0), 640, 6, 0, false, false, true},
      {"boxes without width or height", 4, 150, 3, Px(0), 640, 0, 4, false, false, true},
      {"held in the view", 5, 150, 3, Px(0), 640, 0, 0, true, false, true},
      {"negative coordinates, huge ones reaching the screen", 6, 120, 3, -4000, 3000, 2, 8, true, true, true},
      {"far outside the stage", 7, 120, 3, 1e9, 2000, 8, 8, true, true, false},
  };
  for (const Layout& layout : layouts) {
    const Trace plain = Play(layout, HitBroadPhase::kNever);
    const Trace grid = Play(layout, HitBroadPhase::kAlways);
    const Trace bySize = Play(layout, HitBroadPhase::kBySize);
    EXPECT_EQ(grid.steps, plain.steps) << layout.name;
    EXPECT_EQ(bySize.steps, plain.steps) << layout.name;
    if (layout.meets) EXPECT_GT(plain.contacts, 0) << layout.name << ": the crowd met its block characters";
  }
}

// Between two characters of the pass a block character moves only by its own
// commands (here a warp that a defeat or a flow operation could run); one
// may also be launched. Either is seen by the next character's collisions.
TEST_F(CrowdCollisions, ABlockCharacterMovedOrAddedDuringThePassIsMet) {
  auto play = [&](HitBroadPhase mode) {
    SetHitBroadPhase(mode);
    ClearStageObjects(*scene);
    AddHero();
    for (int i = 0; i < 30; ++i) AddChara(i + 1, true, Px(0) + 40.0 * i, Px(2), 24, 32);
    cCpuChara& first = CharaList.front();
    cCpuChara& walker = AddChara(100, false, Px(15), Px(kHeight - 2), 24, 32);
    cCpuChara& other = AddChara(101, false, Px(18), Px(kHeight - 2), 24, 32);
    std::vector<double> seen;
    cCrowdIndex::Session pass(CharaList);
    auto collide = [&](cCpuChara& c) { Collide(c, seen); };
    collide(walker);  // nothing near: the grid is filed
    cEdCmd warp;  // the first block character warps beside the walker, by its own command
    warp.kind = 5;
    warp.move = MoveRef(new cEdMove());
    warp.move->specMode = 5;
    warp.move->coordKind = 0;
    warp.move->targetXBlocks = 15;
    warp.move->targetXDots = 12;
    warp.move->targetYBlocks = kHeight - 4;
    DispatchEventCmd({first, nullptr, warp});
    seen.push_back(first.x);
    collide(walker);
    AddChara(200, true, other.x + 12, other.y, 24, 32);  // launched into the other one
    collide(other);
    return seen;
  };
  const std::vector<double> plain = play(HitBroadPhase::kNever);
  EXPECT_EQ(play(HitBroadPhase::kAlways), plain);
  ASSERT_EQ(plain.size(), 13u);
  EXPECT_EQ(plain[3], 0) << "nothing touched the walker at first";
  EXPECT_EQ(plain[4], Px(15) + 12) << "the warp went where it should";
  EXPECT_NE(plain[8], 0) << "the warped block character pushed the walker";
  EXPECT_NE(plain[12], 0) << "the added block character pushed the other walker";
}

// A block character's box also changes in the middle of the pass by what is
// not its own command: another character's command aimed at it through a
// target slot, its own warp taken back from a blocked place, a launch taken
// back off the list, a character given a block character's definition. The
// next collision meets the box as it is then.
TEST_F(CrowdCollisions, EveryChangeOfABlockCharactersBoxIsMet) {
  enum class Change { kGiant, kTenfoldGiant, kWarpTakenBack, kLaunchTakenBack, kBecomesBlock };
  const double floorY = Px(kHeight - 2);
  auto play = [&](HitBroadPhase mode, Change change) {
    SetHitBroadPhase(mode);
    ClearStageObjects(*scene);
    AddHero();
    for (int i = 0; i < 30; ++i) AddChara(i + 1, true, Px(0) + 40.0 * i, Px(2), 24, 32);
    cCpuChara& rowMember = *std::next(CharaList.begin(), 4);
    cCpuChara& far = AddChara(99, false, Px(1), floorY, 24, 32);
    cCpuChara& walker = AddChara(100, false, Px(15), floorY, 24, 32);
    // Beside the walker, or under it for the warp.
    const bool under = change == Change::kWarpTakenBack || change == Change::kBecomesBlock;
    cCpuChara& block = AddChara(31, change != Change::kBecomesBlock, under ? Px(15) - 6 : Px(15) - 26, floorY, 24, 32);
    cCpuChara& actor = AddChara(101, false, Px(3), floorY, 24, 32);
    std::vector<double> seen;
    auto collide = [&](cCpuChara& c) { Collide(c, seen); };
    cCrowdIndex::Session pass(CharaList);
    collide(far);  // the grid is filed
    switch (change) {
      case Change::kGiant:
      case Change::kTenfoldGiant: {
        cEdCmd state;  // giant size, through the first target slot
        state.kind = 8;
        state.params = {1, 5, change == Change::kGiant ? 2 : 10};
        actor.targets[0] = &block;
        DispatchEventCmd({actor, nullptr, state});
        EXPECT_GT(block.judgeWidth, 24);
        break;
      }
      case Change::kWarpTakenBack: {
        cEdCmd warp;  // onto a block character of the row: blocked, taken back
        warp.kind = 5;
        warp.move = MoveRef(new cEdMove());
        warp.move->specMode = 1;
        block.targets[0] = &rowMember;
        DispatchEventCmd({block, nullptr, warp});
        EXPECT_EQ(block.x, Px(15) - 6) << "the warp was taken back";
        break;
      }
      case Change::kLaunchTakenBack: {
        cEdChara definition;
        definition.Clear();
        definition.blockChara = 1;
        const cEdShot launch;
        std::int32_t ids = 200;
        const std::size_t before = CharaList.size();
        CreateCharaAtLaunch(CharaList, rowMember.x, rowMember.y, 1, 0, launch, definition, &ids, nullptr);
        EXPECT_EQ(CharaList.size(), before) << "the launch onto a block character was taken back";
        CreateCharaAtLaunch(CharaList, Px(15) + 20, floorY, 1, 0, launch, definition, &ids, nullptr);
        EXPECT_EQ(CharaList.size(), before + 1);
        CharaList.back().present = 1;
        break;
      }
      case Change::kBecomesBlock: {
        cCpuChara blockLike = block;
        blockLike.def.blockChara = 1;
        block = blockLike;
        break;
      }
    }
    collide(walker);
    return seen;
  };
  const struct {
    const char* name;
    Change change;
  } cases[] = {
      {"grown by another's command", Change::kGiant},
      {"grown tenfold by another's command", Change::kTenfoldGiant},
      {"its own warp taken back", Change::kWarpTakenBack},
      {"a launch taken back, then one beside the walker", Change::kLaunchTakenBack},
      {"a character under the walker becomes a block character", Change::kBecomesBlock},
  };
  for (const auto& c : cases) {
    const std::vector<double> plain = play(HitBroadPhase::kNever, c.change);
    EXPECT_EQ(play(HitBroadPhase::kAlways, c.change), plain) << c.name;
    ASSERT_EQ(plain.size(), 8u) << c.name;
    const std::vector<double> untouched{0, Px(15), floorY, 0};
    EXPECT_NE(std::vector<double>(plain.begin() + 4, plain.end()), untouched)
        << c.name << ": the block character met the walker";
  }
}

// The grid answers only while a pass holds it open, and over a list whose
// size pays for it unless forced.
TEST_F(CrowdCollisions, TheGridAnswersOnlyInsideAPass) {
  AddHero();
  for (int i = 0; i < 40; ++i) AddChara(i + 1, i % 2 == 0, Px(0) + 16.0 * i, Px(5), 24, 32);
  std::vector<cCpuChara*> found;
  const HitGridBox box{Px(0), Px(5), Px(0) + 40, Px(5) + 10};
  EXPECT_FALSE(cCrowdIndex::QueryBlockCharas(box, found));
  {
    cCrowdIndex::Session pass(CharaList);
    ASSERT_TRUE(cCrowdIndex::QueryBlockCharas(box, found));
    std::vector<int> ids;
    for (const cCpuChara* c : found) ids.push_back(c->id);
    EXPECT_EQ(ids, (std::vector<int>{1, 3}));  // block characters only, in list order
    SetHitBroadPhase(HitBroadPhase::kNever);
    EXPECT_FALSE(cCrowdIndex::QueryBlockCharas(box, found));
  }
  SetHitBroadPhase(HitBroadPhase::kBySize);
  EXPECT_FALSE(cCrowdIndex::QueryBlockCharas(box, found));
}

}  // namespace

namespace {

// A launched character whose place is blocked is taken off the end of the
// list again, in the middle of a pass: the index must not keep it, and must
// see the next one launched in its place. Ids are found as the plain walk
// finds them: the first that is not removed.
TEST_F(CrowdCollisions, TheIndexFollowsALaunchTakenBackAndFindsIds) {
  SetHitBroadPhase(HitBroadPhase::kAlways);
  AddHero();
  for (int i = 0; i < 30; ++i) AddChara(i + 1, i % 3 == 0, Px(0) + 20.0 * i, Px(5), 24, 32);
  cCrowdIndex::Session pass(CharaList);
  std::vector<cCpuChara*> found;
  const HitGridBox far{Px(18), Px(10), Px(18) + 10, Px(10) + 10};
  ASSERT_TRUE(cCrowdIndex::QueryBlockCharas(far, found));
  EXPECT_TRUE(found.empty());
  cCpuChara& launched = AddChara(31, true, Px(18), Px(10), 24, 32);
  ASSERT_TRUE(cCrowdIndex::QueryBlockCharas(far, found));
  EXPECT_EQ(found, std::vector<cCpuChara*>{&launched});
  scene->m_vecGroupObj[1].remove(&launched);
  cCrowdIndex::Regather();
  CharaList.pop_back();
  cCpuChara& next = AddChara(31, true, Px(2), Px(10), 24, 32);
  ASSERT_TRUE(cCrowdIndex::QueryBlockCharas(far, found));
  EXPECT_TRUE(found.empty());
  ASSERT_TRUE(cCrowdIndex::QueryBlockCharas({Px(2), Px(10), Px(2) + 1, Px(10) + 1}, found));
  EXPECT_EQ(found, std::vector<cCpuChara*>{&next});

  CharaList.front().removed = 1;
  struct IdCase {
    int id;
    const cChara* expect;
  };
  const IdCase cases[] = {
      {0, &HeroVector.back()}, {1, nullptr}, {2, &*std::next(CharaList.begin())}, {31, &next}, {32, nullptr}, {-5, nullptr},
  };
  for (const IdCase& c : cases) EXPECT_EQ(scene->FindCharaById(c.id), c.expect) << c.id;
  AddChara(7, false, Px(3), Px(3), 24, 32);  // an id out of order: the list is walked
  EXPECT_EQ(scene->FindCharaById(7), &*std::next(CharaList.begin(), 6));
  CharaList.front().removed = 0;
}

}  // namespace
