/*
 * Checks the hit grid broad phase against plain walks over every box. The first test fills a
 * cHitGrid with random boxes, including inverted, huge, infinite and NaN edges, over coordinate
 * ranges up to far past 64-bit integers. It then requires each accepted Query to return exactly
 * the ordinals a linear HitBoxesOverlap walk finds, while a refused query must leave its output
 * alone. The second test runs the full hit pass with the broad phase never, always and by size
 * over random character and shot layouts. It requires identical return codes, stage hashes and
 * survivor counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "data/event/move.h"
#include "data/palette/palette.h"
#include "play_fixture.h"
#include "stage/hit_grid.h"
#include "chara/shot.h"
#include "stage/state_hash.h"

namespace {

// Used to build boxes and queries whose edges are infinite or not numbers.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The ordinals a plain walk over the boxes finds.
std::vector<std::uint32_t> PlainWalk(const std::vector<HitGridBox>& boxes, const HitGridBox& query) {
  std::vector<std::uint32_t> found;
  // Ordinals are insertion indices, visited in rising order, so the grid must answer in the order
  // boxes were added.
  for (std::uint32_t i = 0; i < boxes.size(); ++i)
    if (HitBoxesOverlap(boxes[i], query)) found.push_back(i);
  return found;
}

TEST(HitGrid, FindsWhatThePlainWalkFindsInItsOrder) {
  struct Case {
    const char* name;
    double base;    // added to every x
    double spread;  // x range of the boxes
    double huge;    // size of the odd box out of eight
  };
  // A spread of 256 or less switches to the grid-aligned lefts below; the other cases stretch the
  // same 300 random boxes over ever larger magnitudes.
  const Case cases[] = {
      {"one screen", 320, 640, 0},
      {"a few screens, huge boxes", 320, 2400, 5000},
      {"cell edges straddled", 0, 256, 0},
      {"negative coordinates", -3000, 2000, 900},
      {"near the 32-bit limit", 2147483647.0 - 1200, 2400, 0},
      {"below the 32-bit limit", -2147483648.0 - 1200, 2400, 70000},
      {"at the 53-bit limit", 9007199254740992.0, 1e6, 1e9},
      {"past the 64-bit range", 1e19, 1e15, 1e18},
      {"far apart", 0, 1e300, 1e200},
  };
  // Fixed seed, so every run builds the same boxes and queries.
  std::mt19937 random(7);
  auto uniform = [&](double low, double high) {
    // The raw 32-bit draw divided by 2^32 falls in [0, 1), so uniform(0, 5) yields 0 up to just
    // under 5 and its int cast yields 0 to 4.
    return low + (high - low) * (static_cast<double>(random()) / 4294967296.0);
  };
  for (const Case& c : cases) {
    std::vector<HitGridBox> boxes;
    cHitGrid grid;
    for (int i = 0; i < 300; ++i) {
      double left = c.base + uniform(0, c.spread);
      // Lefts land on base plus 0, 64, 128, 192 or 256, or up to 8 below one of them, e.g. base +
      // 128 - 3.5.
      if (c.spread <= 256) left = c.base + 64.0 * static_cast<int>(uniform(0, 5)) - uniform(0, 1) * 8;
      // Every eighth box (i = 7, 15, ...) takes the case's huge width when it has one; otherwise
      // widths run from -2, so some rights lie left of their lefts.
      const double width = i % 8 == 7 && c.huge > 0 ? c.huge : uniform(-2, 40);  // some inverted
      HitGridBox box{left, uniform(0, 480), left + width, 0};
      // Bottoms may sit up to 1 above the top, giving vertically inverted boxes too.
      box.bottom = box.top + uniform(-1, 40);
      boxes.push_back(box);
    }
    // Edges that are not finite, and not numbers.
    boxes.push_back({-kInf, 0, kInf, 480});
    boxes.push_back({c.base, -kInf, c.base + 10, kInf});
    boxes.push_back({kNaN, 0, c.base + 10, 480});
    boxes.push_back({c.base, kNaN, c.base + 10, 480});
    for (const HitGridBox& box : boxes) grid.Add(box);
    grid.Build();
    // The queries are every box itself, then 200 random boxes near the layout, then a NaN one and
    // one spanning all x: 510 in all.
    std::vector<HitGridBox> queries = boxes;
    for (int i = 0; i < 200; ++i) {
      const double left = c.base + uniform(-100, c.spread + 100);
      const double top = uniform(-50, 500);
      queries.push_back({left, top, left + uniform(0, 70), top + uniform(0, 70)});
    }
    queries.push_back({kNaN, 0, 10, 10});
    queries.push_back({-kInf, 100, kInf, 120});
    int answered = 0;
    for (const HitGridBox& query : queries) {
      // The sentinel shows whether a refused query touched the output; an accepted one must
      // replace it entirely to equal the walk.
      std::vector<std::uint32_t> found{99999};
      if (!grid.Query(query, found)) {
        EXPECT_EQ(found, std::vector<std::uint32_t>{99999}) << c.name << ": a refused query leaves the answer";
        continue;
      }
      ++answered;
      ASSERT_EQ(found, PlainWalk(boxes, query)) << c.name << " query " << query.left << ".." << query.right;
    }
    // Refusal is allowed, but fewer than 101 answers in a case fails it.
    EXPECT_GT(answered, 100) << c.name << ": most queries are small enough for the grid";
  }
}

// The hit pass with the broad phase against the plain walks, over random
// layouts of characters and shots in several groups: the same pairs in the
// same order leave the same stage (hit lists keep the order, first hits make
// characters invincible to the later ones, defeats and erased shots remove
// objects during the pass, rewards warp the hero mid-pass).
class HitPassLayouts : public PlayStage {
 protected:
  struct Layout {
    const char* name;
    unsigned seed;
    int charas;
    int shots;
    int groups;
    double base;    // x of the layout's left end
    double spread;  // its width
    double height;  // its height, from the hero's top
    bool hugeBoxes;
    bool rewards;  // some shots reward the warp item (the hero moves mid-pass)
  };

  void TearDown() override {
    // Restores the by-size default and drops the pointer to the test's local palette before the
    // fixture tears down.
    SetHitBroadPhase(HitBroadPhase::kBySize);
    context.commonPalette = nullptr;
    PlayStage::TearDown();
  }

  void Lay(const Layout& layout) {
    ClearStageObjects(*scene);
    std::mt19937 random(layout.seed);
    // Returns 0 to n - 1; n must be positive.
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto at = [&](double low, double span) { return low + span * (static_cast<double>(random()) / 4294967296.0); };
    cHero& hero = AddPlayerHero();
    hero.shotBox.SetBoth(0, 0, 24, 32);
    hero.bodyBox.SetBoth(0, 0, 24, 32);
    // With rewards the hero starts at the layout's left end, inside the shots' area, so rewards
    // and later hits meet it.
    Place(hero, layout.rewards ? layout.base : Px(10), Px(5));
    // Both hero boxes cover its 24 by 32 pixels from its position, right and bottom inclusive.
    for (CharaBox* box : {&hero.bodyBox, &hero.shotBox}) *box = Boxed(*box, hero.x, hero.y, hero.x + 23, hero.y + 31);
    scene->m_vecGroupObj[0].push_back(&hero);
    int id = 1;
    for (int i = 0; i < layout.charas; ++i) {
      CharaList.emplace_back();
      cCpuChara& c = CharaList.back();
      c.id = id++;
      c.controlKind = 1;
      c.group = below(layout.groups);
      c.present = c.onScreen = 1;
      // About one character in 12 blocks, and about one in 16 uses invincibility mode 2.
      c.def.blockChara = static_cast<std::uint8_t>(below(12) == 0);
      c.def.invincible = static_cast<std::uint8_t>(below(16) == 0 ? 2 : 0);
      c.def.bodyPower = below(3);
      c.hp = c.def.maxHp = 1 + below(4);
      const double x = at(layout.base, layout.spread);
      const double y = at(Px(5) - 20, layout.height);
      const double w = layout.hugeBoxes && below(10) == 0 ? at(200, 5000) : at(8, 40);
      c.x = x;
      c.y = y;
      c.bodyBox = Boxed(c.bodyBox, x, y, x + w, y + at(8, 40));
      // The shot box sits 2 pixels inside the body box on each side.
      c.shotBox = Boxed(c.shotBox, x + 2, y + 2, x + w - 2, c.bodyBox.bottom - 2);
      scene->m_vecGroupObj[static_cast<std::size_t>(c.group)].push_back(&c);
    }
    for (int i = 0; i < layout.shots; ++i) {
      ShotList.emplace_back();
      cShot& s = ShotList.back();
      s.id = id++;
      s.group = below(layout.groups);
      s.present = s.onScreen = 1;
      s.projectile = below(3) == 0 ? 0 : 1;
      s.pierceChara = below(2);
      s.pierceBlock = below(2);
      s.power = below(3);
      s.erasable = below(2);
      s.eraseValue = below(3);
      // About one shot in 20 rewards palette item 1, which the test fills with the warp.
      if (layout.rewards && below(20) == 0) {
        s.rewardKind = 1;
        s.rewardIndex = 1;
      }
      const double x = at(layout.base, layout.spread);
      const double y = at(Px(5) - 20, layout.height);
      const double w = layout.hugeBoxes && below(16) == 0 ? at(300, 3000) : at(4, 24);
      s.hitLeft = x;
      s.hitTop = y;
      s.hitRight = x + w;
      s.hitBottom = y + at(4, 24);
      // The judge box is the hit box grown by one pixel on every side.
      s.x = x - 1;
      s.y = y - 1;
      s.right = s.hitRight + 1;
      s.bottom = s.hitBottom + 1;
      scene->m_vecGroupShot[static_cast<std::size_t>(s.group)].push_back(&s);
    }
  }

  static CharaBox Boxed(CharaBox box, double left, double top, double right, double bottom) {
    box.left = left;
    box.top = top;
    box.right = right;
    box.bottom = bottom;
    return box;
  }

  // The pass results and the stage hashes of two frames of four sub-steps.
  std::vector<std::uint64_t> Play(const Layout& layout, HitBroadPhase mode) {
    SetHitBroadPhase(mode);
    for (std::int32_t& frames : stage.invincibility) frames = 0;  // hurt again in every sub-step
    Lay(layout);
    // Every flag set, so shots are tested in all four sub-steps.
    scene->m_vecShotTest.assign(4, 1);
    std::vector<std::uint64_t> trace;
    for (int frame = 0; frame < 2; ++frame) {
      for (int step = 1; step <= 4; ++step) {
        scene->m_nCurSubStep = step;
        // Each of the 8 sub-steps records the pass's return code and then the stage hash, so one
        // pair out of order shows up here.
        trace.push_back(static_cast<std::uint64_t>(scene->ResolveHits()));
        trace.push_back(HashStage(*scene));
      }
    }
    // The last two entries are the survivor counts, summed below to show objects were removed.
    trace.push_back(ShotList.size());
    trace.push_back(CharaList.size());
    return trace;
  }
};

TEST_F(HitPassLayouts, TheBroadPhaseMeetsThePairsOfThePlainWalksInTheirOrder) {
  cEdPalette palette;  // the reward: the hero warps a block to the right
  palette.items.resize(2);
  cEdCmd warp;
  warp.family = 1;
  warp.kind = 5;
  // The move data belongs to the command through MoveRef.
  warp.move = MoveRef(new cEdMove());
  warp.move->specMode = 5;
  warp.move->coordKind = 0;
  warp.move->targetXBlocks = 1;
  palette.items[1].cmds = {warp};
  palette.items[1].pickUpDisplay = 0;
  context.commonPalette = &palette;

  const Layout layouts[] = {
      {"crowd on one screen", 1, 160, 240, 4, Px(0), 640, 400, false, false},
      {"a few screens", 2, 250, 250, 8, Px(0), 2400, 400, false, false},
      {"huge boxes", 3, 120, 200, 3, Px(0), 1600, 400, true, false},
      {"rewards warp the hero mid-pass", 4, 100, 300, 3, Px(0), 600, 60, false, true},
      {"near the 32-bit limit", 5, 100, 150, 4, 2147483647.0 - 800, 1600, 400, true, false},
      {"at the 53-bit limit", 6, 80, 120, 3, 9007199254740992.0, 1e5, 400, true, false},
      {"past the 64-bit range", 7, 80, 120, 3, -1e19, 1e4, 400, true, false},
  };
  for (const Layout& layout : layouts) {
    // Each Play clears the stage and lays it again from the same seed, so all three modes start
    // from one identical layout.
    const std::vector<std::uint64_t> plain = Play(layout, HitBroadPhase::kNever);
    const std::vector<std::uint64_t> grid = Play(layout, HitBroadPhase::kAlways);
    const std::vector<std::uint64_t> bySize = Play(layout, HitBroadPhase::kBySize);
    // Any mode that skips, adds or reorders a pair changes some hash or return code and fails
    // here.
    EXPECT_EQ(grid, plain) << layout.name;
    EXPECT_EQ(bySize, plain) << layout.name;
    // The layout did something: objects were removed during the passes.
    EXPECT_LT(plain[plain.size() - 2] + plain.back(), static_cast<std::uint64_t>(layout.shots + layout.charas))
        << layout.name;
  }
}

}  // namespace
