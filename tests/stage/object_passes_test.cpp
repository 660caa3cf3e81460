// The characters' draw pass: a defeated character leaves the stage when its
// defeat display ends (at once without a defeat effect), one still showing
// its effect stays, and the walk survives the removal.
#include <gtest/gtest.h>

#include "display/effect_db_fixture.h"
#include "play_fixture.h"
#include "stage/stage_draw_links.h"

namespace {

class ObjectPasses : public PlayStage {
 protected:
  cCpuChara& AddDefeated(int effect) {
    CharaList.emplace_back();
    cCpuChara& c = CharaList.back();
    c.id = static_cast<int>(CharaList.size()) + 10;
    c.controlKind = 1;
    c.group = 1;
    c.present = 1;
    c.defeated = 1;
    scene->m_vecGroupObj[1].push_back(&c);
    if (effect != 0) c.StartDrawEffect(effect, 0, 0);
    return c;
  }
};

TEST_F(ObjectPasses, DefeatedCharactersLeaveWhenTheirDisplayEnds) {
  SetEffectLists({{11, {100, 32, 32, 0, 0}}}, {});
  AddDefeated(0);
  cCpuChara& showing = AddDefeated(1);
  AddDefeated(0);
  DrawObjectPasses(*scene, 0);
  ASSERT_EQ(CharaList.size(), 1u);
  EXPECT_EQ(&CharaList.front(), &showing);
  EXPECT_EQ(scene->m_vecGroupObj[1].size(), 1u);
  DrawObjectPasses(*scene, 1);  // frozen frames do not end it
  EXPECT_EQ(CharaList.size(), 1u);
  ClearEffectLists();
}

}  // namespace
