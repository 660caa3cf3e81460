// The run command writes the sample game into the same folder on every run:
// the player's own files there (the settings, the played data and saves)
// must come through a second writing as the user left them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "program_runner.h"
#include "support/temp_dir.h"

namespace {

bool WriteSample(const std::string& folder) {
  const std::string command = std::string(QM_MAKE_SAMPLE_PATH) + " " + folder + " > /dev/null";
  return std::system(command.c_str()) == 0;
}

TEST(SampleFolder, WritingItAgainKeepsTheUsersSettingsAndRestoresTheGame) {
  qmtest::TempDir dir;
  ASSERT_TRUE(WriteSample(dir.path()));
  const std::string written = dir.Read("System.ini");
  ASSERT_NE(written.find("WindowMode=1"), std::string::npos);
  const std::string title = dir.Read("bmp/Title.bmp");
  ASSERT_FALSE(title.empty());

  // What a user changes between two runs: the settings, a save, and a sample
  // file lost by accident.
  const std::string changed = "Direct3D=0\r\nWindowMode=0\r\nBpp=8\r\nVSync=2\r\nShowFps=0\r\nExit\r\n";
  dir.Write("System.ini", changed);
  dir.Write("user_data/save.dat", "a save");
  std::filesystem::remove(dir.path() + "/bmp/Title.bmp");

  ASSERT_TRUE(WriteSample(dir.path()));
  EXPECT_EQ(dir.Read("System.ini"), changed);
  EXPECT_EQ(dir.Read("user_data/save.dat"), "a save");
  EXPECT_EQ(dir.Read("bmp/Title.bmp"), title);
}

TEST(SampleFolder, AUsersSettingsWithoutTheClosingLineAreKeptToo) {
  qmtest::TempDir dir;
  dir.Write("System.ini", "WindowMode=0\n");
  ASSERT_TRUE(WriteSample(dir.path()));
  EXPECT_EQ(dir.Read("System.ini"), "WindowMode=0\n");
}

}  // namespace
