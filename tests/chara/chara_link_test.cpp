// The link graph between characters and shots: targets, parents, back
// references and shot links stay consistent through linking, unlinking,
// defeat and destruction in any order.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <random>

#include "chara/chara.h"
#include "chara_fixture.h"
#include "chara/shot.h"

namespace {

// Counts the back references on c that name who under the given slot; every live link should give
// exactly 1, so 0 or 2 shows a missing or doubled record.
size_t CountRefs(const cChara& c, const cChara* who, int slot) {
  return static_cast<size_t>(std::count_if(c.backRefs.begin(), c.backRefs.end(), [&](const CharaRef& r) {
    return r.chara == who && r.slot == slot;
  }));
}

class LinkTest : public ::testing::Test {
 protected:
  // One hero is needed because LinkDefaultRefs points target slot 0 at the front hero.
  LinkTest() { world.heroes.resize(1); }
  cHero& Hero() { return world.heroes.front(); }
  CharaStage world;
};

TEST_F(LinkTest, DefaultLinksAreAddedOnce) {
  cChara summoner, a;
  a.LinkDefaultRefs(&summoner);
  // The second call must add nothing: each count below stays at 1.
  a.LinkDefaultRefs(&summoner);
  EXPECT_EQ(a.targets[0], &Hero());
  EXPECT_EQ(a.parent, &summoner);
  EXPECT_EQ(CountRefs(Hero(), &a, 0), 1u);
  EXPECT_EQ(CountRefs(summoner, &a, kParentRef), 1u);
  a.Unlink();
  EXPECT_TRUE(Hero().backRefs.empty());
  EXPECT_TRUE(summoner.backRefs.empty());
  EXPECT_FALSE(a.IsLinked());
}

TEST_F(LinkTest, UnlinkClearsWhatOthersHoldOfIt) {
  cChara a, b;
  // The last argument is the replace flag; b's slot 3 now holds a, and a records (b, 3) in its
  // back references.
  b.SetTargetSlot(3, &a, 1);
  EXPECT_EQ(CountRefs(a, &b, 3), 1u);
  // Unlinking the target also empties the referrer's slot that held it, so b is left unlinked.
  a.Unlink();
  EXPECT_EQ(b.targets[3], nullptr);
  EXPECT_TRUE(a.backRefs.empty());
  EXPECT_FALSE(b.IsLinked());
}

TEST_F(LinkTest, SelfTargetLeavesNoPair) {
  cChara a;
  // A character targeting itself holds both ends of each pair; Unlink must clear the two slots and
  // the two back references together.
  a.SetTargetSlot(1, &a, 1);
  a.SetTargetSlot(2, &a, 1);
  EXPECT_EQ(a.backRefs.size(), 2u);
  a.Unlink();
  EXPECT_EQ(a.targets[1], nullptr);
  EXPECT_EQ(a.targets[2], nullptr);
  EXPECT_TRUE(a.backRefs.empty());
}

TEST_F(LinkTest, TargetSlotReplaceRules) {
  cChara a, b, c;
  a.SetTargetSlot(0, &b, 1);
  a.SetTargetSlot(0, &b, 1);
  EXPECT_EQ(CountRefs(b, &a, 0), 1u);
  // With the flag at 0, a null does not clear the slot, but the non-null c below replaces b and
  // moves the back reference from b to c.
  a.SetTargetSlot(0, nullptr, 0);  // nothing without the replace flag
  EXPECT_EQ(a.targets[0], &b);
  a.SetTargetSlot(0, &c, 0);  // a new one replaces even without it
  EXPECT_EQ(a.targets[0], &c);
  EXPECT_EQ(CountRefs(b, &a, 0), 0u);
  a.SetTargetSlot(0, nullptr, 1);
  EXPECT_EQ(a.targets[0], nullptr);
  EXPECT_TRUE(c.backRefs.empty());
}

TEST_F(LinkTest, ShotLinksAreReleasedFromBothSides) {
  cChara owner, target;
  cShot shot;
  shot.SetOwnerLink(&owner);
  shot.SetTargetLink(&target);
  // Setting the same target again leaves one shot link, not two.
  shot.SetTargetLink(&target);
  EXPECT_EQ(target.shotLinks.size(), 1u);
  // Unlinking the target clears only the shot's target link; the owner link stays until
  // ReleaseLinks.
  target.Unlink();
  EXPECT_EQ(shot.targetLink, nullptr);
  EXPECT_EQ(shot.ownerLink, &owner);
  shot.ReleaseLinks();
  EXPECT_TRUE(owner.shotLinks.empty());
  EXPECT_EQ(shot.ownerLink, nullptr);
}

// Many shots on one character: scattered removals keep the order of the
// rest (the state hash and the walks rely on it), through the squeezes.
TEST_F(LinkTest, ShotLinksKeepTheirOrderThroughRemovals) {
  cChara owner;
  std::vector<cShot> shots(200);
  for (cShot& s : shots) s.SetOwnerLink(&owner);
  std::vector<const cShot*> expected;
  for (std::size_t i = 0; i < shots.size(); ++i) {
    // Indices with i % 7 == 3 are kept; other even ones go in this forward pass and other odd ones
    // in the backward pass below, so removals come from both directions.
    if (i % 7 == 3)
      expected.push_back(&shots[i]);
    else if (i % 2 == 0)
      shots[i].ReleaseLinks();
  }
  for (std::size_t i = shots.size(); i-- > 0;)
    if (i % 7 != 3 && i % 2 == 1) shots[i].ReleaseLinks();
  // shots[0] was released, so linking it again appends it after the kept shots.
  shots[0].SetOwnerLink(&owner);  // back at the end
  expected.push_back(&shots[0]);
  owner.AddShotLink(&shots[3], kShotOwnerLink);  // already there
  std::vector<const cShot*> seen;
  for (const ShotLink& l : owner.shotLinks) seen.push_back(l.shot);
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(owner.shotLinks.size(), expected.size());
  for (cShot& s : shots) s.ReleaseLinks();
  EXPECT_TRUE(owner.shotLinks.empty());
}

TEST_F(LinkTest, DestructionUnlinksInEitherOrder) {
  // Order 0 destroys the parent first, order 1 the child first; the survivor must hold no pointer
  // to, or reference from, the destroyed one.
  for (int order = 0; order < 2; ++order) {
    auto parent = std::make_unique<cChara>();
    auto child = std::make_unique<cChara>();
    child->LinkDefaultRefs(parent.get());
    parent->SetTargetSlot(2, child.get(), 1);
    if (order == 0) {
      parent.reset();
      EXPECT_EQ(child->parent, nullptr);
      EXPECT_TRUE(child->backRefs.empty());
    } else {
      child.reset();
      EXPECT_EQ(parent->targets[2], nullptr);
      EXPECT_TRUE(parent->backRefs.empty());
    }
  }
  EXPECT_TRUE(Hero().backRefs.empty());
}

// Random link, unlink, defeat and destroy steps over characters in a list
// (stable addresses) and shots; after every step each pointer held through
// a link points at a live object that records the matching back reference.
TEST_F(LinkTest, RandomSequencesStayConsistent) {
  // A fixed seed makes every run take the same steps, so a failure repeats.
  std::mt19937 rng(20261212);
  for (int round = 0; round < 10000; ++round) {
    // std::list keeps element addresses stable while others are erased, so pointers held in links
    // stay comparable.
    std::list<cChara> charas(6);
    std::list<cShot> shots(3);
    auto pick = [&](auto& list) {
      auto it = list.begin();
      std::advance(it, static_cast<long>(rng() % list.size()));
      return &*it;
    };
    for (int step = 0; step < 20; ++step) {
      // Refilling keeps both lists non-empty, so pick never takes rng() % 0.
      if (charas.empty()) charas.emplace_back();
      if (shots.empty()) shots.emplace_back();
      cChara* a = pick(charas);
      cChara* b = pick(charas);
      cShot* s = pick(shots);
      switch (rng() % 9) {
        case 0: a->LinkDefaultRefs(rng() % 2 ? b : nullptr); break;
        case 1: a->SetTargetSlot(static_cast<int>(rng() % 4), b, 1); break;
        case 2: a->SetTargetSlot(static_cast<int>(rng() % 4), rng() % 2 ? b : nullptr, 0); break;
        case 3: a->Unlink(); break;
        case 4: a->Defeat(); break;
        case 5: s->SetTargetLink(a); break;
        case 6: s->SetOwnerLink(a); break;
        case 7: {
          s->ReleaseLinks();
          shots.remove_if([s](const cShot& x) { return &x == s; });
          break;
        }
        // Case 8 destroys a by erasing it; the checks below then require that nothing still points
        // at it.
        default: charas.remove_if([a](const cChara& x) { return &x == a; }); break;
      }
      auto alive = [&](const cChara* c) {
        // The hero lives in the fixture, not in charas, yet is a valid link end.
        if (c == &Hero()) return true;
        return std::any_of(charas.begin(), charas.end(), [c](const cChara& x) { return &x == c; });
      };
      for (const cChara& c : charas) {
        for (int j = 0; j < 4; ++j) {
          const cChara* t = c.targets[static_cast<size_t>(j)];
          if (!t) continue;
          ASSERT_TRUE(alive(t));
          // Each filled slot j must be mirrored by exactly one back reference (c, j) on its
          // target.
          ASSERT_EQ(CountRefs(*t, &c, j), 1u);
        }
        if (c.parent) {
          ASSERT_TRUE(alive(c.parent));
          ASSERT_EQ(CountRefs(*c.parent, &c, kParentRef), 1u);
        }
        for (const CharaRef& r : c.backRefs) ASSERT_TRUE(alive(r.chara));
      }
      for (const cShot& sh : shots) {
        if (sh.targetLink) ASSERT_TRUE(alive(sh.targetLink));
        if (sh.ownerLink) ASSERT_TRUE(alive(sh.ownerLink));
      }
    }
    for (cShot& sh : shots) sh.ReleaseLinks();
    charas.clear();
    // With all shots released and all characters destroyed, the hero must hold no back references.
    ASSERT_TRUE(Hero().backRefs.empty());
  }
}

}  // namespace
