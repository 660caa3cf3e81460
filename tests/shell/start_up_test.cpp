#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/data_context.h"
#include "data/palette/palette.h"
#include "data/stage/stage_data.h"
#include "platform/os/text.h"
#include "program_runner.h"
#include "support/temp_dir.h"

namespace {

using shelltest::CopySampleGame;
using shelltest::ProgramRun;
using shelltest::ReadFile;

constexpr int kTimeoutMs = 60000;

std::vector<std::string> Env(const qmtest::TempDir& dir, std::vector<std::string> more = {}) {
  std::filesystem::create_directories(dir.path() + "/run");
  std::vector<std::string> env{"XDG_RUNTIME_DIR=" + dir.path() + "/run", "SDL_VIDEODRIVER=dummy",
                               "SDL_AUDIODRIVER=dummy", "QUILLMOTH_CLOCK=virtual", "QUILLMOTH_FRAMES=10"};
  env.insert(env.end(), more.begin(), more.end());
  return env;
}

struct Outcome {
  bool ended = false;
  int exitCode = -1;
  std::string err;
  std::string log;
};

Outcome RunIn(const qmtest::TempDir& dir, const std::string& answers = "",
              const std::vector<std::string>& args = {}) {
  std::vector<std::string> more;
  if (!answers.empty()) {
    dir.Write("answers.txt", answers);
    more.push_back("QUILLMOTH_ANSWERS=" + dir.path() + "/answers.txt");
  }
  ProgramRun run(args, Env(dir, more), dir.path() + "/err.txt");
  auto result = run.Wait(kTimeoutMs);
  Outcome o;
  o.ended = result.ended;
  o.exitCode = result.exited ? result.exitCode : -1;
  o.err = ReadFile(dir.path() + "/err.txt");
  o.log = platform::Cp932ToUtf8(ReadFile(dir.path() + "/Report_Game.txt"));
  return o;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(StartUp, AHeadlessStartLogsEveryLoadStepAndEndsInOrder) {
  qmtest::TempDir dir;
  CopySampleGame(dir.path());
  Outcome o = RunIn(dir);
  ASSERT_TRUE(o.ended);
  EXPECT_EQ(o.exitCode, 0);
  for (const char* step : {"App : ver 829", "Database : ok", "System : data\\System.dat", "Mode : Window", "Bpp : 32",
                           "Bitmaps : ok", "Fonts : ＭＳ Ｐゴシック\n", "Sounds : ", "WorldMap : data\\WorldMap.dat",
                           "CommonPalette : data\\CommonPalette.cplt4"}) {
    EXPECT_TRUE(Has(o.log, step)) << step << "\n" << o.log;
  }
  EXPECT_FALSE(Has(o.log, "失敗")) << o.log;
  EXPECT_FALSE(Has(o.err, "messagebox:")) << o.err;
  EXPECT_FALSE(Has(o.err, "ERROR")) << o.err;
}

TEST(StartUp, FirstStartAsksToCreateTheDataFolder) {
  {
    qmtest::TempDir dir;
    CopySampleGame(dir.path(), true);
    Outcome o = RunIn(dir, "yes\n");
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_TRUE(Has(o.err, "messagebox: デフォルトデータ作成の確認")) << o.err;
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/data/System.dat"));
    EXPECT_TRUE(Has(o.log, "CommonPalette : ")) << o.log;
  }
  {
    qmtest::TempDir dir;
    CopySampleGame(dir.path(), true);
    Outcome o = RunIn(dir, "no\n");
    EXPECT_EQ(o.exitCode, 1) << "a start that fails tells the caller";
    EXPECT_TRUE(Has(o.err, "「data」フォルダの作成に失敗")) << o.err;
    EXPECT_FALSE(Has(o.err, "holds no game")) << "default\\ is there: a game, not yet copied\n" << o.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/data"));
    EXPECT_FALSE(Has(o.log, "Database : ok"));
  }
}

// Started in a folder that is no game (play.sh given the wrong folder), the
// player says so on the terminal, not only in the box about the data folder.
TEST(StartUp, AFolderWithNeitherDefaultNorDataIsNamedAsHoldingNoGame) {
  qmtest::TempDir dir;
  dir.Write("bmp/title.bmp", "");
  dir.Write("notes.txt", "not a game");
  Outcome o = RunIn(dir);
  ASSERT_TRUE(o.ended);
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_TRUE(Has(o.err, "quillmoth: the folder " + dir.path() + " holds no game")) << o.err;
  EXPECT_TRUE(Has(o.err, "「data」フォルダの作成に失敗")) << o.err;
  EXPECT_TRUE(Has(o.log, "Folder : no default\\ nor data\\")) << o.log;
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/data"));
}

// What kills left behind (a first-run copy cut short, a save cut short) is
// removed by the next start, which then copies the data whole.
TEST(StartUp, LeftoversOfInterruptedWritesAreRemoved) {
  qmtest::TempDir dir;
  CopySampleGame(dir.path(), true);
  dir.Write(".data.tmp-Ab12cd/System.dat", "");
  dir.Write("user_data/story/.Story01.dat.tmp-Zz9Yy8", "half a save");
  dir.Write("user_data/story/Story01.dat.keep", "not ours");
  Outcome o = RunIn(dir, "yes\n");
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/.data.tmp-Ab12cd"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/user_data/story/.Story01.dat.tmp-Zz9Yy8"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/user_data/story/Story01.dat.keep"));
  EXPECT_GT(std::filesystem::file_size(dir.path() + "/data/System.dat"), 0u);
  EXPECT_TRUE(Has(o.log, ".Story01.dat.tmp-Zz9Yy8 : left by an interrupted write, removed")) << o.log;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

// Links in a game folder never reach outside it. The first-run copy leaves
// a link out with a log line, never copying a note only its owner may read
// or a whole tree. With user_data\ a link to a folder the user shares with
// other programs, the start removes only the player's own leftovers there,
// in the folders it writes into and not below them, nothing reached through
// a link inside it, and saves still go there. A bmp\ linked to the user's
// pictures is read through the link, but gets no folders made in it.
TEST(StartUp, LinksInTheGameFolderNeverReachOutsideIt) {
  namespace fs = std::filesystem;
  qmtest::TempDir dir;
  const std::string game = dir.path() + "/game";
  const std::string home = dir.path() + "/home";
  fs::create_directories(game);
  CopySampleGame(game, true);
  dir.Write("home/note.txt", "private note");
  ASSERT_EQ(0, ::chmod((home + "/note.txt").c_str(), 0600));
  dir.Write("home/pictures/.Option.dat.tmp-Ab12Cd", "not the player's");
  dir.Write("home/saves/.draft.tmp-Ab12Cd/chapter1.txt", "chapter one");
  dir.Write("home/saves/.notes.tmp-Zx9Yw8", "notes");
  dir.Write("home/saves/story/.Story01.dat.tmp-Zz9Yy8", "half a save");
  dir.Write("home/saves/deep/er/.index.dat.tmp-Ab12Cd", "another program's");
  dir.Write("home/saves/deep/.thumbs.rpl4_x.tmp-Zz99Yy", "another program's");
  dir.Write("home/saves/story/old/.Story02.dat.tmp-Qq1Ww2", "kept by the user");
  fs::rename(game + "/bmp", home + "/art");
  ASSERT_EQ(0, ::symlink((home + "/art").c_str(), (game + "/bmp").c_str()));
  fs::create_directories(home + "/art/hbt");
  auto namesIn = [](const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> art = namesIn(home + "/art");
  ASSERT_EQ(0, ::symlink((home + "/note.txt").c_str(), (game + "/default/note.txt").c_str()));
  ASSERT_EQ(0, ::symlink((home + "/pictures").c_str(), (game + "/default/pictures").c_str()));
  ASSERT_EQ(0, ::symlink((home + "/pictures").c_str(), (home + "/saves/pictures").c_str()));
  ASSERT_EQ(0, ::symlink((home + "/saves").c_str(), (game + "/user_data").c_str()));
  dir.Write("answers.txt", "yes\n");
  qmtest::CurrentFolder inGame("game");
  ProgramRun run({}, Env(dir, {"QUILLMOTH_ANSWERS=" + dir.path() + "/answers.txt"}), dir.path() + "/err.txt");
  auto result = run.Wait(kTimeoutMs);
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 0) << ReadFile(dir.path() + "/err.txt");
  const std::string log = platform::Cp932ToUtf8(ReadFile(game + "/Report_Game.txt"));

  EXPECT_GT(fs::file_size(game + "/data/System.dat"), 0u);
  for (const char* name : {"note.txt", "pictures"}) {
    EXPECT_FALSE(fs::exists(fs::symlink_status(game + "/data/" + name))) << name;
    EXPECT_TRUE(Has(log, std::string("default/") + name + " is a symbolic link, not copied")) << log;
  }
  EXPECT_FALSE(fs::exists(home + "/saves/story/.Story01.dat.tmp-Zz9Yy8"));
  EXPECT_TRUE(Has(log, "user_data/story/.Story01.dat.tmp-Zz9Yy8 : left by an interrupted write, removed")) << log;
  for (const char* kept : {"saves/.draft.tmp-Ab12Cd/chapter1.txt", "saves/.notes.tmp-Zx9Yw8",
                           "pictures/.Option.dat.tmp-Ab12Cd", "saves/deep/er/.index.dat.tmp-Ab12Cd",
                           "saves/deep/.thumbs.rpl4_x.tmp-Zz99Yy", "saves/story/old/.Story02.dat.tmp-Qq1Ww2"}) {
    EXPECT_TRUE(fs::exists(home + "/" + kept)) << kept;
    EXPECT_FALSE(Has(log, fs::path(kept).filename().string())) << log;
  }
  EXPECT_TRUE(fs::is_symlink(game + "/user_data"));
  EXPECT_TRUE(fs::is_regular_file(home + "/saves/Window.dat")) << "the window's place is saved through the link";
  for (const char* made : {"story", "challenge", "free", "rpl4"})
    EXPECT_TRUE(fs::is_directory(home + "/saves/" + made)) << "the folders the saves go to: " << made;

  EXPECT_EQ(namesIn(home + "/art"), art);
  EXPECT_TRUE(Has(log, "Bitmaps : ok")) << log;
  for (const char* folder : {"back", "chara_sp", "effect", "picture", "sword", "convert", "plt", "hbt"}) {
    const bool there = std::find(art.begin(), art.end(), folder) != art.end();
    EXPECT_EQ(Has(log, std::string("bmp\\") + folder + " : not made, bmp is a symbolic link"), !there)
        << folder << "\n" << log;
  }
}

// Each damaged or missing file ends the start with its own message and exit
// code 1, never a crash or a hang: the files of the start-up sequence, and
// the title's pictures, which the first scene loads.
TEST(StartUp, DamagedFilesEndTheStartWithTheirMessage) {
  struct Case {
    const char* file;
    const char* bytes;  // null: the file is removed
    std::size_t size;
    const char* message;
    bool startUpFile;
  } cases[] = {
      {"data/System.dat", "\x3d\x03\x00\x00\x07", 5, "data\\System.dat の読み込みに失敗", true},
      {"data/WorldMap.dat", "\x3d\x03\x00\x00\xff\xff\xff\x7f", 8, "data\\WorldMap.dat のロードに失敗！", true},
      {"data/CommonPalette.cplt4", "", 0, "data\\CommonPalette.cplt4 のロードに失敗！", true},
      {"data/database/Sound.dat", "\x3d\x03\x00\x00\x01\x00\x00\x00", 8, "データベースの読み込みに失敗", true},
      {"bmp/Debug.bmp", "BM broken", 9, "bmp\\Debug.bmp の読み込みに失敗！", true},
      {"bmp/Title.bmp", nullptr, 0, "bmp\\Title.bmp の読み込みに失敗！", false},
  };
  for (const Case& c : cases) {
    qmtest::TempDir dir;
    CopySampleGame(dir.path());
    if (c.bytes) {
      dir.Write(c.file, std::string(c.bytes, c.size));
    } else {
      std::filesystem::remove(dir.path() + "/" + c.file);
    }
    Outcome o = RunIn(dir);
    ASSERT_TRUE(o.ended) << c.file;
    EXPECT_EQ(o.exitCode, 1) << c.file;
    EXPECT_TRUE(Has(o.err, c.message)) << c.file << "\n" << o.err;
    EXPECT_EQ(Has(o.log, "CommonPalette : data"), !c.startUpFile) << c.file;
  }
}

TEST(StartUp, TheDrawingModeDialogRunsWhenSystemIniAsks) {
  qmtest::TempDir dir;
  CopySampleGame(dir.path());
  dir.Write("System.ini", "Direct3D=2\nWindowMode=1\nExit\n");
  Outcome o = RunIn(dir, "DirectDraw\n");
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_TRUE(Has(o.err, "dialog: ")) << o.err;
  EXPECT_TRUE(Has(o.log, "RR : ")) << "DirectDraw reports the monitor rate\n" << o.log;
  EXPECT_EQ(dir.Read("user_data/Boot.dat").size(), 20u);

  Outcome cancelled = RunIn(dir, "cancel\n");
  EXPECT_EQ(cancelled.exitCode, 1);
  EXPECT_FALSE(Has(cancelled.log, "Mode : ")) << "a cancelled dialog ends the start";

  dir.Write("System.ini", "Direct3D=1\nWindowMode=1\nExit\n");
  Outcome direct = RunIn(dir);
  EXPECT_FALSE(Has(direct.err, "dialog: ")) << "Direct3D 0 or 1 never asks";
}

// A common palette whose character 2 takes its max HP (33) from character 1,
// and a stage file NAME whose hero takes its max HP from character 2 of the
// common palette (`inherits`), or holds 33 itself.
bool WriteInheritingGame(const std::string& stageName, bool inherits) {
  cEdPalette palette;
  palette.charas.resize(3);
  palette.charas[1].maxHp = 33;
  palette.charas[2].parentKind = 1;
  palette.charas[2].parentIndex = 1;
  palette.charas[2].switches[23] = 1;  // max HP
  cStageData stage;
  stage.name = stageName;
  stage.placedCharas.resize(1);
  cEdChara& hero = stage.placedCharas[0];
  hero.op = 0;
  hero.graphic = 1;
  if (inherits) {
    hero.parentKind = 1;
    hero.parentIndex = 2;
    hero.switches[23] = 1;
  } else {
    hero.maxHp = 33;
  }
  DataContext context;
  context.commonPalette = &palette;
  context.liveStage = &stage;
  DataContextScope scope(context);
  return palette.SaveFile("data\\CommonPalette.cplt4") &&
         stage.SaveFile(("data\\stg4\\" + stageName + ".stg4_000").c_str());
}

// The common palette is read at start-up while the program's own common
// palette is still empty: its definitions must still inherit from each
// other, so that a stage's hero that inherits from it plays like one that
// holds the values itself (same state hash, frame by frame).
TEST(StartUp, TheCommonPaletteInheritsWithinItselfAtStart) {
  std::string hashes[2];
  for (int inherits = 0; inherits < 2; ++inherits) {
    qmtest::TempDir dir;
    CopySampleGame(dir.path());
    ASSERT_TRUE(WriteInheritingGame("probe", inherits != 0));
    std::filesystem::create_directories(dir.path() + "/run");
    const std::vector<std::string> env{"XDG_RUNTIME_DIR=" + dir.path() + "/run", "SDL_VIDEODRIVER=dummy",
                                       "SDL_AUDIODRIVER=dummy", "QUILLMOTH_CLOCK=virtual", "QUILLMOTH_FRAMES=200",
                                       "QUILLMOTH_STATEHASH=" + dir.path() + "/hash.txt",
                                       // a played stage's picture sets are not freed at exit
                                       "ASAN_OPTIONS=detect_leaks=0"};
    ProgramRun run({"data\\stg4\\probe.stg4_000"}, env, dir.path() + "/err.txt");
    const auto result = run.Wait(kTimeoutMs);
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.exitCode, 0) << ReadFile(dir.path() + "/err.txt");
    hashes[inherits] = ReadFile(dir.path() + "/hash.txt");
  }
  EXPECT_FALSE(hashes[0].empty());
  EXPECT_TRUE(hashes[0] == hashes[1]) << "the inheriting hero plays differently";
}

TEST(StartUp, CommandLineStagesAreCheckedBeforeTheyAreTaken) {
  qmtest::TempDir dir;
  CopySampleGame(dir.path());
  Outcome tooLong = RunIn(dir, "", {std::string(300, 'x')});
  EXPECT_EQ(tooLong.exitCode, 0);
  EXPECT_TRUE(Has(tooLong.log, "Command line too long (300 characters)")) << tooLong.log;

  Outcome missing = RunIn(dir, "", {"nothing.stg4"});
  EXPECT_EQ(missing.exitCode, 0);
  EXPECT_TRUE(Has(missing.log, "「nothing.stg4」の読み込みに失敗しました！")) << missing.log;
  EXPECT_FALSE(Has(missing.err, "messagebox:")) << "no box";
  EXPECT_TRUE(Has(missing.err, "quillmoth: the stage nothing.stg4 was not found")) << missing.err;
}

}  // namespace
