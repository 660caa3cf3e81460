// A group's search copy follows its walked list through every change.
#include <gtest/gtest.h>

#include <vector>

#include "chara/chara_group.h"
#include "chara_fixture.h"

namespace {

// Each change below is followed by a check that walking the group with begin and end and reading
// Members give the same pointers in the same order, with size agreeing.
TEST(CharaGroupTest, MembersFollowTheWalkedList) {
  CharaStage world;
  std::vector<cCpuChara> charas(6);
  for (std::size_t i = 0; i < charas.size(); ++i) charas[i].id = static_cast<int>(i);
  CharaGroup group;
  auto same = [&](const char* after) {
    SCOPED_TRACE(after);
    const std::vector<cChara*> walked(group.begin(), group.end());
    const std::vector<cChara*> members(group.Members().begin(), group.Members().end());
    EXPECT_EQ(members, walked);
    EXPECT_EQ(group.size(), walked.size());
  };
  for (cCpuChara& c : charas) group.push_back(&c);
  // charas[2] is now held twice, so the remove that follows passes only if both copies are
  // dropped.
  group.push_back(&charas[2]);  // listed twice: both go
  same("joining");
  group.remove(&charas[2]);
  same("remove");
  charas[0].removed = charas[5].removed = 1;
  group.remove_if([](const cChara* c) { return c->removed != 0; });
  same("purge");
  group.reverse();
  same("reverse");
  // After charas[2], then 0 and 5, leave, the walk is 1, 3, 4; reversed, charas[4] leads.
  EXPECT_EQ(group.Members().front(), &charas[4]);
  group.push_back(&charas[0]);
  same("joining after a purge");
  // The copy keeps the four members 4, 3, 1, 0 after the original is cleared.
  const CharaGroup copy = group;
  group.clear();
  same("clear");
  EXPECT_TRUE(group.Members().empty());
  EXPECT_EQ(copy.Members().size(), 4u);
  EXPECT_EQ(copy.Members().back(), &charas[0]);
}

}  // namespace
