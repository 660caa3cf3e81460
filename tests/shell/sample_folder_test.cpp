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
  ASSERT_TRUE(WriteSample(dir.path()));
  dir.Write("System.ini", "WindowMode=0\n");
  ASSERT_TRUE(WriteSample(dir.path()));
  EXPECT_EQ(dir.Read("System.ini"), "WindowMode=0\n");
}

// A game of the user's own must never be overwritten by the sample, however
// like a game folder it looks; a sample written before folders were marked
// is still the sample's.
TEST(SampleFolder, OnlyANewOrEmptyFolderOrTheSamplesOwnIsWritten) {
  qmtest::TempDir dir;
  const std::string ownSystem = "another game's system data";
  struct Case {
    const char* name;
    void (*prepare)(const qmtest::TempDir& dir, const std::string& folder);
    bool written;
  } cases[] = {
      {"not there yet", [](const qmtest::TempDir&, const std::string&) {}, true},
      {"empty", [](const qmtest::TempDir& d, const std::string& f) { std::filesystem::create_directories(d.path() + "/" + f); },
       true},
      {"own game",
       [](const qmtest::TempDir& d, const std::string& f) {
         d.Write(f + "/default/System.dat", "another game's system data");
         d.Write(f + "/bmp/Title.bmp", "own title");
       },
       false},
      {"only settings", [](const qmtest::TempDir& d, const std::string& f) { d.Write(f + "/System.ini", "WindowMode=0\n"); }, false},
      {"a file", [](const qmtest::TempDir& d, const std::string& f) { d.Write(f, "plain file"); }, false},
      {"sample written before the mark",
       [](const qmtest::TempDir& d, const std::string& f) {
         ASSERT_TRUE(WriteSample(d.path() + "/" + f));
         std::filesystem::remove(d.path() + "/" + f + "/.quillmoth-sample");
         std::filesystem::remove(d.path() + "/" + f + "/bmp/Title.bmp");
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = std::string("game-") + std::to_string(&c - cases);
    c.prepare(dir, folder);
    EXPECT_EQ(WriteSample(dir.path() + "/" + folder), c.written);
    EXPECT_EQ(std::filesystem::exists(dir.path() + "/" + folder + "/default/stg4/commands.stg4_000"), c.written);
  }
  EXPECT_EQ(dir.Read("game-2/default/System.dat"), ownSystem);
  EXPECT_EQ(dir.Read("game-2/bmp/Title.bmp"), "own title");
  EXPECT_EQ(dir.Read("game-3/System.ini"), "WindowMode=0\n");
}

}  // namespace
