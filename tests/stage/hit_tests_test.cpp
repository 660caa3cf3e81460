#include <gtest/gtest.h>

#include "data/event/command.h"
#include "data/event/move.h"
#include "data/palette/palette.h"
#include "play_fixture.h"
#include "chara/item.h"
#include "chara/shot.h"

namespace {

class Hits : public PlayStage {
 protected:
  // A computer character of `group` whose boxes all equal its judge box.
  cCpuChara& AddChara(int group, double x, double y, int block = 0) {
    CharaList.emplace_back();
    cCpuChara& c = CharaList.back();
    c.id = nextId++;
    c.controlKind = 1;
    c.group = group;
    c.present = 1;
    c.onScreen = 1;
    c.def.blockChara = static_cast<std::uint8_t>(block);
    c.hp = c.def.maxHp = 10;
    Place(c, x, y);
    SyncBoxes(c);
    scene->m_vecGroupObj[static_cast<std::size_t>(group)].push_back(&c);
    return c;
  }
  static void SyncBoxes(cChara& c) {
    for (CharaBox* box : {&c.bodyBox, &c.shotBox}) {
      box->left = c.x;
      box->top = c.y;
      box->right = c.right;
      box->bottom = c.bottom;
    }
  }
  cShot& AddShot(int group, double x, double y) {
    ShotList.emplace_back();
    cShot& s = ShotList.back();
    s.id = nextId++;
    s.group = group;
    s.present = s.onScreen = 1;
    s.hitLeft = x;
    s.hitTop = y;
    s.hitRight = x + 7;
    s.hitBottom = y + 7;
    s.x = x;  // the judge box, here the same as the hit box
    s.y = y;
    s.right = x + 7;
    s.bottom = y + 7;
    scene->m_vecGroupShot[static_cast<std::size_t>(group)].push_back(&s);
    return s;
  }
  int nextId = 1;
};

TEST_F(Hits, ShotsHitOtherGroupsOnlyAndPiercingDecidesWhetherTheyStay) {
  struct Case {
    int shotGroup;
    int pierce;
    int projectile;
    bool expectHit;
    bool expectShotLeft;
  };
  const Case cases[] = {
      {1, 0, 1, false, true},  // same group: never
      {2, 0, 1, true, false},  // a projectile that does not pierce is gone
      {2, 1, 1, true, true},   // a piercing one stays, the character in its hit list
      {2, 0, 0, true, true},   // a sword never disappears by hitting
  };
  for (const Case& c : cases) {
    ClearStageObjects(*scene);
    scene->m_vecShotTest.assign(4, 1);
    scene->m_nCurSubStep = 1;
    cCpuChara& victim = AddChara(1, Px(5), Px(5));
    cShot& shot = AddShot(c.shotGroup, Px(5) + 4, Px(5) + 4);
    shot.power = 3;
    shot.pierceChara = c.pierce;
    shot.projectile = c.projectile;
    EXPECT_EQ(scene->ResolveHits(), 0);
    EXPECT_EQ(victim.hp, c.expectHit ? 7 : 10) << "group " << c.shotGroup << " pierce " << c.pierce;
    EXPECT_EQ(ShotList.size(), c.expectShotLeft ? 1u : 0u);
    if (c.expectShotLeft && c.expectHit) {
      ASSERT_EQ(ShotList.front().hitList.size(), 1u);
      EXPECT_EQ(ShotList.front().hitList.front(), victim.id);
      // Already in the hit list: no second hit.
      scene->ResolveHits();
      EXPECT_EQ(victim.hp, 7);
    }
  }
}

TEST_F(Hits, HarmlessShotsPassOnlyWhenTheSettingSaysSo) {
  for (int pass : {0, 1}) {
    ClearStageObjects(*scene);
    system.m_bRule763b = pass;
    scene->m_vecShotTest.assign(4, 1);
    scene->m_nCurSubStep = 1;
    AddChara(1, Px(5), Px(5));
    AddShot(2, Px(5) + 4, Px(5) + 4);  // no power, no impact, no reward
    scene->ResolveHits();
    // Applied, a projectile that does not pierce is used up; passing, it flies on.
    EXPECT_EQ(ShotList.size(), pass ? 1u : 0u) << "pass " << pass;
  }
}

TEST_F(Hits, ShotTestFlagsChooseTheSubStepsOfShotHitsButNotOfContacts) {
  // One flagged sub-step of four (sub-step c reads flag c - 1).
  stage.hitPasses = 1;
  for (std::int32_t& frames : stage.invincibility) frames = 0;  // every sub-step may hurt again
  scene->m_vecShotTest = {1, 0, 0, 0};
  cCpuChara& victim = AddChara(1, Px(5), Px(5));
  cShot& shot = AddShot(2, Px(5) + 4, Px(5) + 4);
  shot.power = 1;
  shot.projectile = 0;
  cCpuChara& toucher = AddChara(3, Px(5) + 2, Px(5));
  toucher.def.bodyPower = 1;
  int shotHits = 0;
  for (int c = 1; c <= 4; ++c) {
    scene->m_nCurSubStep = c;
    const int before = victim.hp;
    shot.hitList.clear();
    victim.TickInvincible();  // as the sub-step does before its hits
    scene->ResolveHits();
    // Each sub-step the touching character takes its point; the shot only in the flagged one.
    if (before - victim.hp == 2) ++shotHits;
    EXPECT_GE(before - victim.hp, 1) << "sub-step " << c;
  }
  EXPECT_EQ(shotHits, 1);
}

TEST_F(Hits, ErasableShotsCancelByTheirValues) {
  struct Case {
    int erasableP, valueP, erasableW, valueW;
    bool pLeft, wLeft;
  };
  const Case cases[] = {
      {1, 3, 1, 3, false, false},  // equal values: both go
      {1, 2, 1, 5, false, true},   // the lower value goes
      {1, 5, 1, 2, true, false},
      {1, 9, 0, 0, false, true},   // only the erasable one goes
      {0, 0, 0, 0, true, true},    // neither erasable: nothing
  };
  for (const Case& c : cases) {
    ClearStageObjects(*scene);
    cShot& p = AddShot(1, Px(5), Px(5));
    p.erasable = c.erasableP;
    p.eraseValue = c.valueP;
    const int pId = p.id;
    cShot& w = AddShot(2, Px(5) + 3, Px(5) + 3);
    w.erasable = c.erasableW;
    w.eraseValue = c.valueW;
    const int wId = w.id;
    scene->ResolveHits();
    bool pLeft = false, wLeft = false;
    for (const cShot& s : ShotList) {
      pLeft |= s.id == pId;
      wLeft |= s.id == wId;
    }
    EXPECT_EQ(pLeft, c.pLeft) << c.valueP << " vs " << c.valueW;
    EXPECT_EQ(wLeft, c.wLeft) << c.valueP << " vs " << c.valueW;
  }
}

TEST_F(Hits, ShotsCancelByTheirJudgeBoxesNotTheirHitBoxes) {
  struct Case {
    double wJudge, wHit;  // W's judge and hit boxes, pixels right of P
    bool cancelled;
  } cases[] = {
      {3, 40, true},   // judge boxes overlap, hit boxes apart
      {40, 3, false},  // hit boxes overlap, judge boxes apart
  };
  for (const Case& c : cases) {
    ClearStageObjects(*scene);
    cShot& p = AddShot(1, Px(5), Px(5));
    cShot& w = AddShot(2, Px(5) + c.wJudge, Px(5));
    w.hitLeft = Px(5) + c.wHit;
    w.hitRight = w.hitLeft + 7;
    p.erasable = w.erasable = 1;
    scene->ResolveHits();
    EXPECT_EQ(ShotList.size(), c.cancelled ? 0u : 2u) << c.wJudge;
  }
}

// A reward item's commands run inside the pass: what they change is seen by
// the rest of the same pass.
TEST_F(Hits, TheHitPassSeesWhatARewardChangedMidPass) {
  cEdPalette palette;
  palette.items.resize(2);
  cEdCmd warp;  // moves the hero two blocks to the left
  warp.family = 1;
  warp.kind = 5;
  warp.move = MoveRef(new cEdMove());
  warp.move->specMode = 5;
  warp.move->coordKind = 0;
  warp.move->targetXBlocks = -2;
  palette.items[1].cmds = {warp};
  palette.items[1].pickUpDisplay = 0;
  context.commonPalette = &palette;

  HeroVector.emplace_back();
  cHero& hero = HeroVector.back();
  hero.controlKind = 0;
  hero.present = hero.onScreen = 1;
  hero.hp = hero.def.maxHp = 10;
  hero.shotBox.SetBoth(0, 0, 24, 32);
  Place(hero, Px(10), Px(5));
  SyncBoxes(hero);
  scene->m_vecGroupObj[0].push_back(&hero);
  AddChara(1, Px(5), Px(5));
  cShot& rewarding = AddShot(2, Px(5) + 4, Px(5) + 4);
  rewarding.power = 1;
  rewarding.rewardKind = 1;
  rewarding.rewardIndex = 1;
  AddShot(3, Px(8) + 4, Px(5) + 4).power = 1;  // where the hero lands
  scene->m_vecShotTest.assign(4, 1);
  scene->m_nCurSubStep = 1;

  EXPECT_EQ(scene->ResolveHits(), 0);
  EXPECT_DOUBLE_EQ(hero.x, Px(8));
  EXPECT_EQ(hero.hp, 9);  // hit by the group-3 shot in the same pass
  context.commonPalette = nullptr;
}

// A reward taken by a dead hero ends the pass at once, before the used-up
// shot goes; the next pass removes it even when no other group has a
// character left to walk over.
TEST_F(Hits, AShotUsedUpInAPassThatEndedEarlyGoesInTheNextPass) {
  cEdPalette palette;
  palette.items.resize(2);
  palette.items[1].pickUpDisplay = 0;
  context.commonPalette = &palette;
  HeroVector.emplace_back();
  cHero& hero = HeroVector.back();
  hero.controlKind = 0;
  hero.hp = 0;  // any pick-up then reports the hero's death
  cCpuChara& victim = AddChara(1, Px(5), Px(5));
  cShot& shot = AddShot(2, Px(5) + 4, Px(5) + 4);
  shot.power = 1;
  shot.rewardKind = 1;
  shot.rewardIndex = 1;
  scene->m_vecShotTest.assign(4, 1);
  scene->m_nCurSubStep = 1;

  EXPECT_EQ(scene->ResolveHits(), 2);
  EXPECT_EQ(victim.hp, 9);
  ASSERT_EQ(ShotList.size(), 1u);
  EXPECT_EQ(ShotList.front().removed, 0);

  scene->m_vecGroupObj[1].clear();
  EXPECT_EQ(scene->ResolveHits(), 0);
  EXPECT_TRUE(ShotList.empty());
  context.commonPalette = nullptr;
}

TEST_F(Hits, SameGroupAndBlockCharactersNeverTouchInContacts) {
  struct Case {
    int groupB;
    int blockB;
    bool expectDamage;
  };
  const Case cases[] = {{1, 0, false}, {2, 1, false}, {2, 0, true}};
  for (const Case& c : cases) {
    ClearStageObjects(*scene);
    cCpuChara& a = AddChara(1, Px(5), Px(5));
    cCpuChara& b = AddChara(c.groupB, Px(5) + 8, Px(5), c.blockB);
    b.def.bodyPower = 4;
    EXPECT_EQ(scene->ResolveHits(), 0);
    EXPECT_EQ(a.hp, c.expectDamage ? 6 : 10) << "group " << c.groupB << " block " << c.blockB;
  }
}

TEST_F(Hits, AHeroTouchedToDeathEndsThePassWithTwo) {
  HeroVector.emplace_back();
  cHero& hero = HeroVector.back();
  hero.id = 0;
  hero.controlKind = 0;
  hero.group = 0;
  hero.present = hero.onScreen = 1;
  hero.hp = hero.def.maxHp = 3;
  Place(hero, Px(5), Px(5));
  SyncBoxes(hero);
  scene->m_vecGroupObj[0].push_back(&hero);
  cCpuChara& enemy = AddChara(1, Px(5) + 4, Px(5));
  enemy.def.bodyPower = 5;
  EXPECT_EQ(scene->ResolveHits(), 2);
}

TEST_F(Hits, ARepeatableItemIsTakenOncePerContact) {
  HeroVector.emplace_back();
  cHero& hero = HeroVector.back();
  hero.controlKind = 0;
  Place(hero, Px(5), Px(5));
  auto moveItemBox = [&](double x) {
    hero.itemBox.left = x;
    hero.itemBox.right = x + 23;
    hero.itemBox.top = Px(5);
    hero.itemBox.bottom = Px(5) + 31;
  };
  ItemList.emplace_back();
  cItem& item = ItemList.back();
  item.id = 7;
  item.present = 1;
  item.def.pickUpKind = 1;
  Place(item, Px(5), Px(5), 32, 32);
  std::vector<int> touched;
  const double path[] = {Px(5), Px(5), Px(8), Px(5)};  // on, still on, off, on again
  for (double x : path) {
    moveItemBox(x);
    scene->CheckItemPickup(hero);
    touched.push_back(static_cast<int>(hero.touchedItems.size()));
  }
  EXPECT_EQ(touched, (std::vector<int>{1, 1, 0, 1}));
  EXPECT_EQ(ItemList.size(), 1u);
}

TEST_F(Hits, ACharacterSqueezedBetweenTwoBlockCharactersIsCrushed) {
  cCpuChara& left = AddChara(2, Px(5) - 20, Px(5), 1);
  cCpuChara& right = AddChara(2, Px(5) + 20, Px(5), 1);
  left.vx = 1;
  right.vx = -1;
  for (cChara* b : {static_cast<cChara*>(&left), static_cast<cChara*>(&right)}) b->SavePosition();
  cProbeChara walker;
  walker.id = 99;
  walker.controlKind = 1;
  walker.present = 1;
  Place(walker, Px(5), Px(5));
  walker.SavePosition();
  EXPECT_EQ(scene->CollideCharas(walker), 2);
  // A screen-bound character of block mode 1 is pushed, never crushed here.
  cProbeChara flyer;
  flyer.screenBound = 1;
  flyer.blockMode = 1;
  Place(flyer, Px(5), Px(5));
  flyer.SavePosition();
  EXPECT_EQ(scene->CollideCharas(flyer), 0);
}

TEST_F(Hits, AWalkerLandsOnABlockCharacterAndRidesIt) {
  cCpuChara& lift = AddChara(2, Px(5), Px(6), 1);
  lift.SavePosition();
  HeroVector.emplace_back();
  cHero& hero = HeroVector.back();
  hero.controlKind = 0;
  hero.present = 1;
  Place(hero, Px(5) + 4, Px(6) - 32 + 3);  // feet 3 pixels into the lift
  hero.vy = 1.0;
  hero.SavePosition();
  EXPECT_EQ(scene->CollideCharas(hero), 0);
  EXPECT_EQ(hero.riding, 1);
  EXPECT_EQ(hero.riddenId, lift.id);
  EXPECT_DOUBLE_EQ(hero.bottom, Px(6) - 1);
  // The lift moves; riding along carries the rider by the same amount.
  lift.x += 5;
  lift.KeepInAreaXByMode(-1);
  hero.vx = 0;
  scene->RideAlong(hero);
  EXPECT_DOUBLE_EQ(hero.vx, 5);
}

}  // namespace
