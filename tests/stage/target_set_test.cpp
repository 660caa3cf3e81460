// The target set over all eight groups on a built stage: the nearest of
// each group by the command's own range and filters, then simply the
// nearest of those winners.
#include <gtest/gtest.h>

#include <list>
#include <random>
#include <vector>

#include "chara/cmd_handlers.h"
#include "data/event/command.h"
#include "scene_fixture.h"
#include "support/plain_nearest.h"

namespace {

struct TargetSetTest : SceneTest {
  void SetUp() override {
    SceneTest::SetUp();
    Build();
    ASSERT_TRUE(scene->Built());
  }
  // A present character in a group list, its drawn centre at (cx, cy).
  void Place(cCpuChara& c, int id, int group, int cx, int cy, int onScreen) {
    c.id = id;
    c.targets.assign(4, nullptr);
    c.present = 1;
    c.onScreen = onScreen;
    c.drawWidth = c.drawHeight = 32;
    c.screenLeft = cx - 16;
    c.screenTop = cy - 16;
    c.group = group;
    scene->GroupObjects(group).push_back(&c);
  }
  void Remove(cCpuChara& c) {
    scene->GroupObjects(c.group).remove(&c);
    c.Unlink();
  }
};

TEST_F(TargetSetTest, AllGroupsPickTheNearestWinnerWhateverItsState) {
  struct Case {
    const char* what;
    int nearInvincible, nearOnScreen, visibleOnly;
  } cases[] = {
      {"shots pass through the nearer", 2, 1, 0},
      {"the nearer is off the screen, visible targets only", 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stage.setting85 = c.visibleOnly;
    cCpuChara actor, nearer, farther;
    Place(actor, 101, 0, 100, 100, 1);
    Place(nearer, 102, 1, 150, 100, c.nearOnScreen);
    Place(farther, 103, 2, 300, 100, 1);
    nearer.def.invincible = static_cast<std::uint8_t>(c.nearInvincible);
    // Slot 1; the nearest over all groups, everywhere; skip itself.
    cEdCmd cmd;
    cmd.kind = 21;
    cmd.params = {0, 2, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    SetTargetCmdEvent({actor, nullptr, cmd});
    EXPECT_EQ(actor.targets[0], &nearer);
    for (cCpuChara* ch : {&actor, &nearer, &farther}) Remove(*ch);
  }
  stage.setting85 = 0;
}

// Random crowds over the eight group lists, some of them empty, the actor
// among them: the command's choice is the plain walk's over each list in its
// walked order, then over the winners.
TEST_F(TargetSetTest, NearestMatchesThePlainWalksOverRandomGroups) {
  std::mt19937 rng(11);
  auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    const unsigned groupsUsed = 1 + rng() % 8;  // groups beyond these stay empty (the hero's 0 aside)
    std::list<cCpuChara> crowd;
    const int size = 1 + static_cast<int>(rng() % 60);
    for (int i = 0; i < size; ++i) {
      cCpuChara& c = crowd.emplace_back();
      Place(c, 100 + static_cast<int>(rng() % 8), static_cast<int>(rng() % groupsUsed),
            static_cast<int>(rng() % 40) * 16, static_cast<int>(rng() % 30) * 16, chance(40));
      c.present = chance(90);
      c.defeated = chance(10);
      c.def.invincible = static_cast<std::uint8_t>(rng() % 3);
      c.def.blockChara = chance(15);
      c.def.charaId = static_cast<std::uint8_t>(rng() % 3);
      c.variables[2] = static_cast<std::int32_t>(rng() % 5);
    }
    cCpuChara& actor = *std::next(crowd.begin(), static_cast<long>(rng() % crowd.size()));
    CharaFilter filter;
    filter.excludeId = chance(50);
    filter.id = actor.id;
    filter.excludeInvincible1 = chance(30);
    filter.excludeInvincible2 = chance(30);
    filter.excludeBlockCharas = chance(30);
    filter.byCharaId = chance(30);
    filter.charaId = static_cast<std::uint8_t>(rng() % 3);
    filter.byVariable = chance(30);
    filter.variableIndex = 2;
    filter.value = static_cast<std::int32_t>(rng() % 5);
    filter.op = static_cast<std::int32_t>(rng() % 8);
    const int group = static_cast<int>(rng() % 8), allGroups = chance(50), mode = static_cast<int>(rng() % 3);

    auto walked = [&](int g) {
      const CharaGroup& list = scene->GroupObjects(g);
      return std::vector<cChara*>(list.begin(), list.end());
    };
    const int x = actor.ScreenCenterX(), y = actor.ScreenCenterY();
    cChara* expected = nullptr;
    if (allGroups) {
      std::vector<cChara*> winners;
      for (int g = 0; g < 8; ++g)
        if (cChara* c = qmtest::PlainNearest(x, y, walked(g), mode, filter)) winners.push_back(c);
      expected = qmtest::PlainNearest(x, y, winners, 1, CharaFilter{});
    } else {
      expected = qmtest::PlainNearest(x, y, walked(group), mode, filter);
    }
    cEdCmd cmd;
    cmd.kind = 21;
    cmd.params = {0, 2, group, allGroups, mode, filter.excludeId, filter.excludeInvincible1, filter.excludeInvincible2,
                  filter.excludeBlockCharas, filter.byCharaId, filter.charaId, filter.byVariable, filter.variableIndex,
                  filter.value, filter.op, 0};
    SetTargetCmdEvent({actor, nullptr, cmd});
    EXPECT_EQ(actor.targets[0], expected);
    for (cCpuChara& c : crowd) Remove(c);
  }
}

}  // namespace
