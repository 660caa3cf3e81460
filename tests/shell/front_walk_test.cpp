// The checked-in walk through the front end of the sample game, played
// headless from a first start: it ends by itself with exit code 0, leaves
// the slot saved from the world-map menu and the options it changed, and
// logs no error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/record_file.h"
#include "records/option_data.h"
#include "platform/os/files.h"
#include "platform/os/text.h"
#include "program_runner.h"
#include "support/temp_dir.h"

namespace {

TEST(FrontWalk, TheScriptedRoadThroughTheFrontEndEndsCleanly) {
  qmtest::TempDir dir;
  shelltest::CopySampleGame(dir.path(), true);
  const shelltest::RunResult result = shelltest::PlayWalk(dir.path(), "front_end", 2000, 120000);
  ASSERT_TRUE(result.ended);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, 0);
  const std::string log = platform::Cp932ToUtf8(shelltest::ReadFile(dir.path() + "/Report_Game.txt"));
  EXPECT_EQ(log.find("err"), std::string::npos) << log;
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/user_data/story/Story01.dat"));

  const std::string options = shelltest::ReadFile(dir.path() + "/user_data/Option.dat");
  auto file = cRecordFile::FromBytes(std::vector<std::uint8_t>(options.begin(), options.end()));
  ASSERT_TRUE(file);
  cOptionData read;
  ASSERT_TRUE(read.Load(*file));
  EXPECT_EQ(read.m_nVolume, 6);
  EXPECT_EQ(read.m_strName, "qm");
}

}  // namespace
