#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "chara_fixture.h"

namespace {

// Every size of the stage's box table that a file sets, to the ends of its
// range, as a load leaves it: setting characters up on it and moving them
// never overflows (the sanitizers stop the run at the first overflow).
TEST(ExtremeBoxSizes, CharactersSetUpAndMoveOnAnySizeTableALoadLeaves) {
  struct Field {
    const char* name;
    std::int32_t* (*at)(cStageData&);
    int count;
  };
  const std::vector<Field> fields = {
      {"heroBox", [](cStageData& s) { return s.heroBox; }, 4},
      {"heroSizes2", [](cStageData& s) { return s.heroSizes2; }, 2},
      {"heroSizes3", [](cStageData& s) { return s.heroSizes3; }, 2},
      {"heroSizes4", [](cStageData& s) { return s.heroSizes4; }, 4},
      {"charaBox", [](cStageData& s) { return s.charaBox; }, 4},
      {"charaSizes2", [](cStageData& s) { return s.charaSizes2; }, 2},
      {"charaSizes3", [](cStageData& s) { return s.charaSizes3; }, 2},
      {"charaSizes4", [](cStageData& s) { return s.charaSizes4; }, 2},
  };
  for (const Field& field : fields) {
    for (std::int32_t value : {INT_MIN, INT_MIN + 1, -1, INT_MAX}) {
      for (int feet : {0, 1}) {
        for (int hitRange = 0; hitRange < 4; ++hitRange) {
          SCOPED_TRACE(std::string(field.name) + " " + std::to_string(value) + " feet " + std::to_string(feet) +
                       " range " + std::to_string(hitRange));
          CharaStage world;
          std::int32_t* sizes = field.at(world.stage);
          for (int i = 0; i < field.count; ++i) sizes[i] = value;
          for (std::int32_t* place : {world.stage.heroBoxPlace, world.stage.charaBoxPlace,
                                      world.stage.heroOptions2, world.stage.charaOptions2})
            place[0] = place[1] = feet;
          world.stage.Validate();  // the end of every load
          cEdChara def = TestCharaDef();
          def.hitRange = static_cast<decltype(def.hitRange)>(hitRange);
          world.heroes.resize(1);
          cHero& hero = world.heroes.front();
          hero.Setup(0, &def, 64, 64, 0);
          hero.vx = 3;
          hero.vy = 2;
          hero.MoveX();
          hero.MoveY();
          for (int flying : {0, 1}) {
            def.flying = static_cast<std::uint8_t>(flying);
            cCpuChara& ch = world.charas.emplace_back();
            ch.Setup(1, &def, nullptr, 96, 64, 0, nullptr);
            ch.vx = -3;
            ch.vy = 2;
            ch.MoveX();
            ch.MoveY();
          }
        }
      }
    }
  }
}

}  // namespace
