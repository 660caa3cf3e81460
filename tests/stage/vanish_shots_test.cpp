// The vanish command's shots on a live scene (removed at once, or only
// flagged while the hit pass runs), and the pusher a block character
// leaves on the character it pushes aside.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kit/game.h"
#include "chara/cmd_handlers.h"
#include "data/event/command.h"
#include "play_fixture.h"
#include "chara/shot.h"

namespace {

// Builds characters and shots with ids counted up from nextId, so each test can name by id what
// should survive.
class Vanish : public PlayStage {
 protected:
  // The commands find the scene through the game's stage-scene pointer.
  void SetUp() override {
    PlayStage::SetUp();
    // Kept so TearDown can put back whatever the pointer held before this test.
    saved = g_pSceneStage;
    g_pSceneStage = scene.get();
  }
  void TearDown() override {
    g_pSceneStage = saved;
    PlayStage::TearDown();
  }
  // Each new character is placed 40 pixels further right per id; its parent link forms the chains
  // the vanish command walks.
  cCpuChara& AddChara(cChara* parent, int group = 1) {
    CharaList.emplace_back();
    cCpuChara& c = CharaList.back();
    c.id = nextId++;
    c.controlKind = 1;
    c.group = group;
    c.present = 1;
    c.onScreen = 1;
    c.parent = parent;
    c.targets.assign(4, nullptr);
    Place(c, Px(3) + 40 * c.id, Px(5));
    return c;
  }
  // A shot is put both in ShotList and in the scene's list for its group, so group must be an
  // index within m_vecGroupShot.
  cShot& AddShot(cChara* owner, int group = 2, int onScreen = 1) {
    ShotList.emplace_back();
    cShot& s = ShotList.back();
    s.id = nextId++;
    s.group = group;
    s.present = 1;
    s.onScreen = onScreen;
    s.ownerLink = owner;
    scene->m_vecGroupShot[static_cast<std::size_t>(group)].push_back(&s);
    return s;
  }
  // Shots still in ShotList but flagged removed are left out; sorting makes the result independent
  // of list order.
  std::vector<int> LiveShotIds() const {
    std::vector<int> ids;
    for (const cShot& s : ShotList)
      if (!s.removed) ids.push_back(s.id);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // For example, VanishCmd(1, 3, 1) gives kind 24 with params {1, 3, 1}.
  static cEdCmd VanishCmd(int what, int group = 0, int range = 0) {
    cEdCmd c;
    c.kind = 24;
    c.params = {what, group, range};
    return c;
  }
  int nextId = 1;
  cScene* saved = nullptr;
};

TEST_F(Vanish, DescendantsAndTheirShotsByWhat) {
  struct WhatCase {
    int what;
    bool actorShot, childShot, grandchildShot;  // still there afterwards
    bool descendantsGo;
  };
  // As asserted: 2 requests removal of both descendants and keeps every shot, 3 takes only the
  // actor's shot, 4 takes all three family shots and the descendants, and 9 changes nothing.
  const WhatCase cases[] = {
      {2, true, true, true, true},
      {3, false, true, true, false},
      {4, false, false, false, true},
      {5, true, false, false, true},  // the actor's own shots stay
      {9, true, true, true, false},
  };
  for (const WhatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "what " << c.what);
    ClearStageObjects(*scene);
    // With ids from 1 the four characters are ids 1 to 4 and their shots ids 5 to 8 in every case.
    nextId = 1;
    cCpuChara& actor = AddChara(nullptr);
    cCpuChara& child = AddChara(&actor);
    cCpuChara& grandchild = AddChara(&child);
    cCpuChara& stranger = AddChara(nullptr);
    const int actorShot = AddShot(&actor).id;
    const int childShot = AddShot(&child).id;
    const int grandchildShot = AddShot(&grandchild).id;
    const int strangerShot = AddShot(&stranger).id;
    cEdCmd cmd = VanishCmd(c.what);
    VanishCmdEvent({actor, nullptr, cmd});
    std::vector<int> expected;
    if (c.actorShot) expected.push_back(actorShot);
    if (c.childShot) expected.push_back(childShot);
    if (c.grandchildShot) expected.push_back(grandchildShot);
    // The shot of a character outside the actor's family survives every case.
    expected.push_back(strangerShot);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(LiveShotIds(), expected);
    EXPECT_EQ(child.removalRequest, c.descendantsGo ? 1 : 0);
    EXPECT_EQ(grandchild.removalRequest, c.descendantsGo ? 1 : 0);
    EXPECT_EQ(actor.removalRequest, 0);
    EXPECT_EQ(stranger.removalRequest, 0);
    // The group list no longer holds a removed shot.
    for (const ShotGroup& group : scene->m_vecGroupShot)
      for (const cShot* s : group) EXPECT_EQ(s->removed, 0);
  }
}

// Range 0 takes only the group's on-screen shots, range 1 the off-screen one as well; the group 4
// shot survives both.
TEST_F(Vanish, ShotsOfAGroupOnTheScreenOrEverywhere) {
  cCpuChara& actor = AddChara(nullptr);
  const int near = AddShot(&actor, 3, 1).id;
  const int far = AddShot(&actor, 3, 0).id;
  const int other = AddShot(&actor, 4, 1).id;
  cEdCmd onScreen = VanishCmd(1, 3, 0);
  VanishCmdEvent({actor, nullptr, onScreen});
  EXPECT_EQ(LiveShotIds(), (std::vector<int>{far, other}));
  cEdCmd everywhere = VanishCmd(1, 3, 1);
  VanishCmdEvent({actor, nullptr, everywhere});
  EXPECT_EQ(LiveShotIds(), (std::vector<int>{other}));
  (void)near;
}

// While m_bInHits is set the shot is only marked consumed and stays in ShotList; clearing the flag
// before ResolveHits lets that pass take it out.
TEST_F(Vanish, DuringTheHitPassShotsAreOnlyFlagged) {
  cCpuChara& actor = AddChara(nullptr);
  cShot& own = AddShot(&actor);
  scene->m_bInHits = 1;
  cEdCmd cmd = VanishCmd(3);
  VanishCmdEvent({actor, nullptr, cmd});
  EXPECT_EQ(own.consumed, 1);
  EXPECT_EQ(own.removed, 0);
  ASSERT_EQ(ShotList.size(), 1u);
  scene->m_bInHits = 0;
  // The next hit pass takes it away.
  scene->ResolveHits();
  EXPECT_TRUE(LiveShotIds().empty());
}

// The root has 1100 descendants in one chain, yet only 1000 removal requests are counted, so the
// walk stops at that depth.
TEST_F(Vanish, AChainOfAThousandAndMoreEndsAtTheLimit) {
  cChara* parent = &AddChara(nullptr);
  cChara* root = parent;
  for (int i = 0; i < 1100; ++i) parent = &AddChara(parent);
  cEdCmd cmd = VanishCmd(2);
  VanishCmdEvent({*root, nullptr, cmd});
  int gone = 0;
  for (const cCpuChara& c : CharaList) gone += c.removalRequest;
  EXPECT_EQ(gone, 1000);
}

// The walker is a cProbeChara kept outside CharaList; CollideCharas returns 0 for it yet leaves it
// marked pushed aside by the block's id 42.
TEST_F(Vanish, APushAsideRecordsThePusher) {
  CharaList.emplace_back();
  cCpuChara& block = CharaList.back();
  block.id = 42;
  block.controlKind = 1;
  block.group = 2;
  block.present = 1;
  block.def.blockChara = 1;
  // The block sits 20 pixels left of the walker and has vx 1.
  Place(block, Px(5) - 20, Px(5));
  block.vx = 1;
  block.SavePosition();
  cProbeChara walker;
  walker.id = 7;
  walker.controlKind = 1;
  walker.present = 1;
  Place(walker, Px(5), Px(5));
  walker.SavePosition();
  EXPECT_EQ(scene->CollideCharas(walker), 0);
  EXPECT_EQ(walker.pushedAside, 1);
  EXPECT_EQ(walker.pusherId, 42);
}

}  // namespace
