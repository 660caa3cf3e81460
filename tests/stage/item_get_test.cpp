// The item-get command on a live scene: the scene's stage-change result is
// the result of the item's list.
#include <gtest/gtest.h>

#include "kit/game.h"
#include "chara/cmd_handlers.h"
#include "chara/item_lists.h"
#include "data/event/command.h"
#include "data/palette/palette.h"
#include "play_fixture.h"

namespace {

cEdCmd Command(int family, int kind, std::vector<std::int32_t> params, const char* text = "") {
  cEdCmd c;
  c.family = static_cast<std::uint8_t>(family);
  c.kind = static_cast<std::int8_t>(kind);
  c.params = std::move(params);
  c.text = text;
  return c;
}

class ItemGet : public PlayStage {
 protected:
  void SetUp() override {
    PlayStage::SetUp();
    saved = g_pSceneStage;
    g_pSceneStage = scene.get();
    HeroVector.emplace_back();
    cHero& hero = HeroVector.back();
    hero.controlKind = 0;
    hero.present = 1;
    hero.def.maxHp = 10;
    hero.hp = 10;
    hero.variables.assign(9, 0);
    hero.targets.assign(4, nullptr);
    palette.items.resize(3);
    // Nothing; a world clear (the list stops there); the hero's HP to 0.
    palette.items[1].cmds = {Command(1, 2, {3, 0, 0, 0, 0, 0, 0, 0, 0}), Command(1, 22, {}, "hp = 5")};
    palette.items[2].cmds = {Command(1, 22, {}, "hp = 0")};
    context.commonPalette = &palette;
    DropItemWorkingLists();
  }
  void TearDown() override {
    DropItemWorkingLists();
    context.commonPalette = nullptr;
    g_pSceneStage = saved;
    PlayStage::TearDown();
  }
  cEdPalette palette;
  cScene* saved = nullptr;
};

TEST_F(ItemGet, TheSceneTakesTheListsResult) {
  struct GetCase {
    int palette, item;
    int result, hp;
  };
  const GetCase cases[] = {
      {0, 0, 0, 10},  // a list that does nothing
      {0, 1, 1, 10},  // the stage end stops the list before its code
      {0, 2, 2, 0},   // the hero's HP is gone
      {7, 1, 0, 10},  // no such palette: nothing runs, result 0
  };
  cCpuChara actor;
  for (const GetCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "palette " << c.palette << " item " << c.item);
    HeroVector.front().hp = 10;
    scene->m_nStageChange = 99;
    cEdCmd get = Command(0, 25, {c.palette, c.item});
    TakeItemCmdEvent({actor, nullptr, get});
    EXPECT_EQ(scene->m_nStageChange, c.result);
    EXPECT_EQ(HeroVector.front().hp, c.hp);
  }
}

}  // namespace
