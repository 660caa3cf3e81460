// Target searches: order and ties, presence and screen modes, filters,
// back references and ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <list>
#include <random>
#include <utility>
#include <vector>

#include "base/broad_phase.h"
#include "chara/chara_group.h"
#include "chara/chara_ids.h"
#include "chara/chara_search.h"
#include "chara_fixture.h"
#include "support/plain_nearest.h"

namespace {

class SearchTest : public ::testing::Test {
 protected:
  SearchTest() {
    world.heroes.resize(1);
    for (int i = 0; i < 4; ++i) {
      world.charas.emplace_back();
      cCpuChara& c = world.charas.back();
      c.id = i + 1;
      c.present = 1;
      c.onScreen = 1;
      c.drawWidth = c.drawHeight = 32;
      list.push_back(&c);
    }
  }
  cChara& At(int i) { return *list[static_cast<size_t>(i)]; }
  void Place(int i, int left, int top, int onScreen = 1) {
    At(i).screenLeft = left;
    At(i).screenTop = top;
    At(i).onScreen = onScreen;
  }
  CharaSpan List() const { return list; }
  CharaStage world;
  std::vector<cChara*> list;
};

TEST_F(SearchTest, NearestByModeWithTies) {
  // Centres at (16 + left, 16 + top); the point is (116, 116).
  Place(0, 0, 100);     // distance 100
  Place(1, 200, 100);   // distance 100, later: loses the tie
  Place(2, 150, 100, 0);  // 50, off screen
  Place(3, 100, 100);
  At(3).present = 0;    // nearest of all, not present
  CharaFilter none;
  EXPECT_EQ(FindNearestChara(116, 116, List(), 0, none), &At(0));
  EXPECT_EQ(FindNearestChara(116, 116, List(), 1, none), &At(2));
  EXPECT_EQ(FindNearestChara(116, 116, List(), 2, none), &At(0));
  EXPECT_EQ(FindNearestChara(116, 116, List(), 3, none), nullptr);
  // Mode 0 falls back to off-screen candidates only when none on screen passes.
  At(0).defeated = 1;
  At(1).defeated = 1;
  EXPECT_EQ(FindNearestChara(116, 116, List(), 0, none), &At(2));
  // Not present: never the nearest, but the first match may be it.
  CharaFilter byId;
  byId.excludeId = 1;
  byId.id = 3;
  EXPECT_EQ(FindFirstChara(List(), byId), &At(3));
}

TEST_F(SearchTest, FilterTable) {
  At(0).variables[2] = 6;
  At(0).def.charaId = 7;
  At(0).def.invincible = 2;
  At(0).def.blockChara = 1;
  struct Case {
    CharaFilter f;
    bool passes;
  };
  auto var = [](int op, int value) {
    CharaFilter f;
    f.byVariable = 1;
    f.variableIndex = 2;
    f.op = op;
    f.value = value;
    return f;
  };
  CharaFilter id7, id8, inv1, inv2, block, self;
  id7.byCharaId = 1;
  id7.charaId = 7;
  id8.byCharaId = 1;
  id8.charaId = 8;
  inv1.excludeInvincible1 = 1;
  inv2.excludeInvincible2 = 1;
  block.excludeBlockCharas = 1;
  self.excludeId = 1;
  self.id = 1;
  const Case cases[] = {
      {var(0, 6), true},  {var(1, 6), false}, {var(2, 7), false}, {var(3, 6), true}, {var(4, 5), true},
      {var(5, 6), false}, {var(6, 3), true},  {var(6, 4), false}, {var(6, 0), true}, {var(7, 0), false},
      {var(7, 4), true},  {var(9, 6), false}, {id7, true},         {id8, false},      {inv1, true},
      {inv2, false},      {block, false},     {self, false},
  };
  for (const Case& c : cases) EXPECT_EQ(PassesFilter(At(0), c.f), c.passes) << c.f.op << " " << c.f.value;
  At(0).defeated = 1;
  EXPECT_FALSE(PassesFilter(At(0), CharaFilter()));
}

TEST_F(SearchTest, BackReferencesAndIds) {
  cChara& owner = At(0);
  At(1).SetTargetSlot(0, &owner, 1);
  At(2).SetTargetSlot(0, &owner, 1);
  At(3).SetTargetSlot(1, &owner, 1);
  CharaFilter none;
  EXPECT_EQ(FindBackRef(owner.backRefs, 0, 1, 0, none), &At(2));  // the later referrer
  EXPECT_EQ(FindBackRef(owner.backRefs, 1, 1, 0, none), &At(3));
  At(2).group = 5;
  EXPECT_EQ(FindBackRef(owner.backRefs, 0, 0, 0, none), &At(1));
  At(1).defeated = 1;
  EXPECT_EQ(FindBackRef(owner.backRefs, 0, 0, 0, none), nullptr);

  world.heroes.front().id = 3;
  EXPECT_EQ(FindCharaById(3), &world.heroes.front());
  At(3).defeated = 1;
  EXPECT_EQ(FindCharaById(4), &At(3));
  EXPECT_EQ(FindCharaById(99), nullptr);
  for (cChara* c : list) c->Unlink();
}

// The table of ids a stage step holds answers as the walk of the list does,
// whichever way the broad phase is forced: removed characters are not found,
// the hero comes first, characters added meanwhile are found, and a list
// whose ids do not rise is walked.
TEST_F(SearchTest, IdsOfAStepAnswerAsTheWalk) {
  for (int i = 0; i < 40; ++i) {
    world.charas.emplace_back();
    world.charas.back().id = 10 + 2 * i;
  }
  world.heroes.front().id = 12;  // shared with a listed character
  // After the fixture's four (ids 1 to 4): ids 10, 12, ... 88.
  std::next(world.charas.begin(), 20)->removed = 1;  // id 42: removed, not yet erased
  const std::vector<int> ids = {1, 4, 10, 11, 12, 14, 42, 44, 88, 89, 90, 91, -1, INT_MAX};
  auto answers = [&](HitBroadPhase mode) {
    SetHitBroadPhase(mode);
    cCharaIds::Session step(world.charas);
    // Where each answer stands: -1 none, -2 the hero, else its place in the list.
    std::vector<int> found;
    auto ask = [&](int id) {
      const cChara* c = FindCharaById(id);
      int place = c == nullptr ? -1 : -2;
      int i = 0;
      for (const cCpuChara& listed : world.charas) {
        if (&listed == c) place = i;
        ++i;
      }
      found.push_back(place);
    };
    for (int id : ids) ask(id);
    world.charas.emplace_back();
    world.charas.back().id = 90;  // launched during the step
    for (int id : ids) ask(id);
    world.charas.pop_back();  // taken back, and another launched in its place
    cCharaIds::Regather();
    world.charas.emplace_back();
    world.charas.back().id = 91;
    for (int id : ids) ask(id);
    world.charas.pop_back();
    cCharaIds::Regather();
    std::next(world.charas.begin(), 30)->id = 14;  // ids no longer rise: the first with it wins
    for (int id : ids) ask(id);
    std::next(world.charas.begin(), 30)->id = 62;
    return found;
  };
  const std::vector<int> plain = answers(HitBroadPhase::kNever);
  EXPECT_EQ(plain[0], 0);
  EXPECT_EQ(plain[4], -2);
  EXPECT_EQ(plain[6], -1);  // removed
  EXPECT_EQ(plain[7], 21);
  EXPECT_EQ(plain[ids.size() + 10], 44);  // the one launched during the step
  EXPECT_EQ(plain[3 * ids.size() + 5], 6);  // id 14 twice
  EXPECT_EQ(answers(HitBroadPhase::kAlways), plain);
  EXPECT_EQ(answers(HitBroadPhase::kBySize), plain);
  SetHitBroadPhase(HitBroadPhase::kBySize);
}

TEST_F(SearchTest, NearestMatchesThePlainWalkOnRandomCrowds) {
  struct Crowd {
    const char* what;
    int size;
    int lowest, highest;  // screen box corners, in steps of `step`
    int step;
    int onScreenPercent;
  };
  const Crowd crowds[] = {
      {"empty", 0, 0, 640, 1, 50},
      {"one", 1, 0, 640, 1, 50},
      {"ties on a coarse grid", 40, 0, 96, 16, 70},
      {"a group of the stress size", 32, -300, 940, 1, 90},
      {"mostly off screen", 60, -2000, 2000, 1, 10},
      {"far corners of the int range", 40, INT_MIN, INT_MAX, 1, 50},
  };
  std::mt19937 rng(7);
  auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
  auto corner = [&](const Crowd& crowd) {
    if (crowd.lowest == INT_MIN) {  // near either end, so that distances pass 2147483647
      const int inward = static_cast<int>(rng() % 48);
      return chance(50) ? INT_MIN + inward : INT_MAX - inward;
    }
    const int steps = (crowd.highest - crowd.lowest) / crowd.step + 1;
    return crowd.lowest + static_cast<int>(rng() % static_cast<unsigned>(steps)) * crowd.step;
  };
  for (const Crowd& crowd : crowds) {
    for (int round = 0; round < 12; ++round) {
      SCOPED_TRACE(testing::Message() << crowd.what << ", round " << round);
      std::list<cCpuChara> charas;
      std::vector<cChara*> members;
      for (int i = 0; i < crowd.size; ++i) {
        cCpuChara& c = charas.emplace_back();
        c.id = static_cast<int>(rng() % 8);  // ids repeat: the exclusion takes every one
        c.screenLeft = corner(crowd);
        c.screenTop = corner(crowd);
        const int sizes[] = {32, 16, 15, 1, 0, -7};  // halved toward zero
        c.drawWidth = sizes[rng() % 6];
        c.drawHeight = sizes[rng() % 6];
        c.present = chance(85);
        c.onScreen = chance(crowd.onScreenPercent);
        c.defeated = chance(10);
        c.def.invincible = static_cast<std::uint8_t>(rng() % 3);
        c.def.blockChara = chance(15);
        c.def.charaId = static_cast<std::uint8_t>(rng() % 3);
        c.variables[2] = static_cast<std::int32_t>(rng() % 5);
        members.push_back(&c);
        if (chance(3)) members.push_back(nullptr);
      }
      CharaGroup group;
      for (cChara* c : members) group.push_back(c);
      // From each member's own centre (the searcher in its group) and from points around.
      std::vector<std::pair<int, int>> points;
      for (const cChara* c : members) {
        if (!c) continue;
        auto clamp = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
        points.emplace_back(clamp(static_cast<long long>(c->screenLeft) + c->drawWidth / 2),
                            clamp(static_cast<long long>(c->screenTop) + c->drawHeight / 2));
      }
      for (int i = 0; i < 4; ++i) points.emplace_back(corner(crowd), corner(crowd));
      for (const auto& [x, y] : points) {
        CharaFilter none, shotsPass, self, byId, byVariable, all;
        shotsPass.excludeInvincible2 = 1;
        self.excludeId = 1;
        self.id = static_cast<int>(rng() % 8);
        byId.byCharaId = 1;
        byId.charaId = 1;
        byVariable.byVariable = 1;
        byVariable.variableIndex = 2;
        byVariable.op = 2;
        byVariable.value = 2;
        all = byVariable;
        all.excludeId = 1;
        all.id = self.id;
        all.excludeInvincible1 = all.excludeInvincible2 = all.excludeBlockCharas = 1;
        for (const CharaFilter& filter : {none, shotsPass, self, byId, byVariable, all}) {
          for (int mode = 0; mode <= 3; ++mode) {
            ASSERT_EQ(FindNearestChara(x, y, group.Members(), mode, filter), qmtest::PlainNearest(x, y, members, mode, filter))
                << "from (" << x << ", " << y << "), mode " << mode;
          }
        }
      }
    }
  }
}

}  // namespace
