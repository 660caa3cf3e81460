// The checked-in story walk through the sample game (scripts/walk/story.*),
// played headless from a first start: a new game in slot 1, the first stage
// entered from the world map and played through its boss, the result, and
// back on the world map. It ends by itself with exit code 0, the game log
// has the clear and no error, and the auto-saved slot holds the stage's
// clear switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/record_file.h"
#include "records/progress.h"
#include "platform/os/text.h"
#include "program_runner.h"
#include "support/temp_dir.h"

namespace {

// The first stage's entry on the sample's world map sets switch 1 when cleared.
constexpr std::size_t kFirstStageClearSwitch = 1;

TEST(StoryWalk, TheFirstStageIsClearedThroughItsBossAndTheSlotKeepsTheClear) {
  qmtest::TempDir dir;
  shelltest::CopySampleGame(dir.path(), true);
  const shelltest::RunResult result = shelltest::PlayWalk(dir.path(), "story", 1750, 240000);
  ASSERT_TRUE(result.ended);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, 0);
  const std::string log = platform::Cp932ToUtf8(shelltest::ReadFile(dir.path() + "/Report_Game.txt"));
  EXPECT_NE(log.find("Stage clear : result 1"), std::string::npos) << log;
  EXPECT_EQ(log.find("err"), std::string::npos) << log;

  const std::string saved = shelltest::ReadFile(dir.path() + "/user_data/story/Story01.dat");
  auto file = cRecordFile::FromBytes(std::vector<std::uint8_t>(saved.begin(), saved.end()));
  ASSERT_TRUE(file);
  cProgress progress;
  ASSERT_TRUE(progress.Load(*file));
  ASSERT_GT(progress.m_vecSwitch.size(), kFirstStageClearSwitch);
  EXPECT_NE(progress.m_vecSwitch[kFirstStageClearSwitch], 0);
}

}  // namespace
