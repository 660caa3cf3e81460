// The stage's hero lookup is the characters' own: the hero of the world
// the characters are attached to, for stage play and for the flows alike.
#include <gtest/gtest.h>

#include <vector>

#include "chara/chara_world.h"
#include "stage/play_objects.h"

namespace {

TEST(StageHeroTest, StagePlayFindsTheHeroTheFlowsFind) {
  ASSERT_TRUE(HeroVector.empty());
  const CharaWorld saved = World();
  std::vector<cHero> heroes(1);
  World() = CharaWorld();
  World().heroes = &heroes;
  EXPECT_EQ(StageHero(), &heroes.front());
  heroes.clear();
  EXPECT_EQ(StageHero(), nullptr);
  World() = saved;
}

}  // namespace
