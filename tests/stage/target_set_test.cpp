// The target set over all eight groups on a built stage: the nearest of
// each group by the command's own range and filters, then simply the
// nearest of those winners.
#include <gtest/gtest.h>

#include <vector>

#include "chara/cmd_handlers.h"
#include "data/event/command.h"
#include "scene_fixture.h"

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

}  // namespace
