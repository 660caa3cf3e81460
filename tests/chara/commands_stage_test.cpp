// The sample's commands stage as the loader reads it: its flows (placed
// characters and the stage palette's) and its items' event lists use every
// flow command kind from 2 to 39.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "stage/scene_fixture.h"
#include "support/sample_here.h"

namespace {

struct CommandsStageTest : SceneTest {};

void AddKinds(const std::vector<cEdCmd>& cmds, std::set<int>& kinds) {
  // Event commands from 2 on are the flow kinds from 17 on.
  for (const cEdCmd& c : cmds) kinds.insert(c.family == cEdCmd::kEventFamily && c.kind >= 2 ? c.kind + 15 : c.kind);
}

void AddKinds(const std::vector<cEdChara>& charas, std::set<int>& kinds) {
  for (const cEdChara& chara : charas)
    for (const cEdFlow& flow : chara.flows) AddKinds(flow.cmds, kinds);
}

TEST_F(CommandsStageTest, EveryFlowCommandKindIsUsed) {
  ASSERT_TRUE(qmtest::WriteSampleGameHere(QM_MAKE_SAMPLE_PATH));
  ASSERT_EQ(LoadStageFile("default\\stg4\\commands.stg4_000", 0, &StageSnapshot, &HeroDef), 1);
  std::set<int> kinds;
  AddKinds(stage.placedCharas, kinds);
  AddKinds(stage.charaPalette, kinds);
  for (const cEdItem& item : stage.itemPalette) AddKinds(item.cmds, kinds);
  for (int kind = 2; kind <= 39; ++kind) EXPECT_EQ(kinds.count(kind), 1u) << "kind " << kind;
}

}  // namespace
