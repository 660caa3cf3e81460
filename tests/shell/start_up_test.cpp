#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/data_context.h"
#include "data/palette/palette.h"
#include "data/stage/stage_data.h"
#include "platform/os/files.h"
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
              const std::vector<std::string>& args = {}, std::vector<std::string> more = {}) {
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

bool AbandonBeforeRename(const char*) { return false; }

// What kills left behind (a first-run copy cut short, saves cut short) is
// removed by the next start, which then copies the data whole; only that:
// the temporary forms of the names the player writes, each in the folder it
// writes them into, and the copy's own folder, not what other programs or
// the user keep under names of the same look.
TEST(StartUp, OnlyTheLeftoversOfThePlayersOwnInterruptedWritesAreRemoved) {
  namespace fs = std::filesystem;
  qmtest::TempDir dir;
  CopySampleGame(dir.path(), true);
  platform::SetAtomicWriteHookForTest(AbandonBeforeRename);  // a kill just before the rename
  ASSERT_FALSE(platform::CopyFolderAtomic("default", "data"));
  platform::SetAtomicWriteHookForTest(nullptr);
  std::string copy;
  for (const auto& e : fs::directory_iterator(dir.path()))
    if (e.path().filename().string().rfind(".data.tmp-", 0) == 0) copy = e.path().filename().string();
  ASSERT_FALSE(copy.empty());

  const struct {
    std::string path;
    bool removed;
  } cases[] = {
      {copy + "/System.dat", true},
      {"user_data/.Option.dat.tmp-Ab12Cd", true},
      {"user_data/.boot.DAT.tmp-Ab12Cd", true},  // a folder copied from Windows keeps its names' case
      {"user_data/.Window.dat.tmp-Ab12Cd", true},
      {"user_data/story/.Story07.dat.tmp-Zz9Yy8", true},
      {"user_data/story/.もり_c001_2.rkg.tmp-Zz9Yy8", true},
      {"user_data/challenge/.Challenge.dat.tmp-Zz9Yy8", true},
      {"user_data/challenge/.もり.rkg.tmp-Zz9Yy8", true},
      {"user_data/free/.stage1.rkg.tmp-Qw3Er4", true},
      {"user_data/free/.rkg.tmp-Qw3Er4", true},  // a stage path without a '.'
      {"user_data/rpl4/.stage1__2026__01_02__03_04.rpl4_829.tmp-Qw3Er4", true},
      // Another program's files in a user_data\ it shares, and the user's own folder.
      {"user_data/.places.dat.tmp-Ab12Cd", false},
      {"user_data/.x.rkg.tmp-Ab12Cd", false},
      {".data.tmp-backup/notes.txt", false},
      // The player's names, but not in the folder it writes them into, or not
      // written by it at all (the key configuration is only read).
      {"user_data/.Story01.dat.tmp-Ab12Cd", false},
      {"user_data/free/.Story01.dat.tmp-Ab12Cd", false},
      {"user_data/rpl4/.Option.dat.tmp-Ab12Cd", false},
      {"user_data/story/.Story1.dat.tmp-Ab12Cd", false},
      {"user_data/story/.Storybook.dat.tmp-Ab12Cd", false},
      {"user_data/story/.x.rkgs.tmp-Ab12Cd", false},
      {"user_data/free/._c1_2rkg.tmp-Ab12Cd", false},
      {"user_data/.KeyConfig.dat.tmp-Ab12Cd", false},
      // Not the temporary form mkstemp makes.
      {"user_data/.Option.dat.tmp-Ab12C", false},
      {"user_data/.Option.dat.tmp-Ab12Cd7", false},
      {"user_data/story/Story01.dat.keep", false},
  };
  for (const auto& c : cases)
    if (!fs::exists(dir.path() + "/" + c.path)) dir.Write(c.path, "left");
  Outcome o = RunIn(dir, "yes\n");
  EXPECT_EQ(o.exitCode, 0) << o.err;
  for (const auto& c : cases) {
    EXPECT_EQ(fs::exists(dir.path() + "/" + c.path), !c.removed) << c.path;
    if (c.path.rfind(copy, 0) != 0)
      EXPECT_EQ(Has(o.log, c.path + " : left by an interrupted write, removed"), c.removed) << c.path << "\n" << o.log;
  }
  EXPECT_FALSE(fs::exists(dir.path() + "/" + copy));
  EXPECT_TRUE(Has(o.log, "./" + copy + " : left by an interrupted write, removed")) << o.log;
  EXPECT_GT(fs::file_size(dir.path() + "/data/System.dat"), 0u);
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

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// Every start that fails ends with exit code 1, never a crash or a hang,
// and says why (the file, when a file is the cause) both on standard error,
// once (a box's own line, or a line of its own where no box shows), and in
// the game log: the files of the start-up sequence, the settings, the
// questions declined, and the title's pictures, which the first scene loads.
TEST(StartUp, EveryFailedStartSaysWhyOnStandardErrorAndInTheGameLog) {
  struct Case {
    const char* file;   // replaced by `bytes`, or removed when `bytes` is null
    const char* bytes;
    std::size_t size;   // of `bytes`; 0: up to its first null
    const char* answers;
    const char* reason;
    bool loadsDone;     // refused after the start-up's loads
    const char* fileEnv = nullptr;  // a variable given the file's path
    const char* arg = nullptr;      // the command line
  } cases[] = {
      {"data/System.dat", "\x3d\x03\x00\x00\x07", 5, "", "data\\System.dat の読み込みに失敗", false},
      {"data/WorldMap.dat", "\x3d\x03\x00\x00\xff\xff\xff\x7f", 8, "", "data\\WorldMap.dat のロードに失敗！", false},
      {"data/CommonPalette.cplt4", "", 0, "", "data\\CommonPalette.cplt4 のロードに失敗！", false},
      {"data/database/Sound.dat", "\x3d\x03\x00\x00\x01\x00\x00\x00", 8, "",
       "data\\database\\Sound.dat の読み込みに失敗しました！", false},
      {"data/database/Anime.dat", "\xff\x7f\x00\x00\x00\x00\x00\x00", 8, "",
       "ソフトより上位のバージョンのファイルは使用できません", false},  // a newer editor's
      {"bmp/plt/Palette.bmp", nullptr, 0, "", "bmp\\plt\\Palette.bmp の読み込みに失敗！", false},
      {"bmp/plt/Palette.bmp", "BM broken", 0, "", "bmp\\plt\\Palette.bmp の読み込みに失敗！", false},
      {"bmp/Debug.bmp", "BM broken", 0, "", "bmp\\Debug.bmp の読み込みに失敗！", false},
      {"bmp/Symbol.bmp", nullptr, 0, "", "bmp\\Symbol.bmp の読み込みに失敗！", false},
      {"bmp/Title.bmp", nullptr, 0, "", "bmp\\Title.bmp の読み込みに失敗！", true},
      {"System.ini", "WindowMode=1\nBpp=16\nExit\n", 0, "", "画面モードが不正です！", false},
      {"System.ini", "Direct3D=2\nWindowMode=1\nExit\n", 0, "cancel\n", "the drawing mode was not chosen", false},
      {"data", nullptr, 0, "no\n", "「data」フォルダの作成に失敗", false},
      {"fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", 0, "",
       "Fonts : no font opens for ＭＳ", false, "FONTCONFIG_FILE"},
      {"data/stg4/broken.stg4_000", "\x3d\x03\x00\x00\x07", 5, "", "data\\stg4\\broken.stg4_000 が破損しています", true,
       nullptr, "data\\stg4\\broken.stg4_000"},
  };
  for (const Case& c : cases) {
    qmtest::TempDir dir;
    CopySampleGame(dir.path(), std::string(c.file) == "data");
    if (c.bytes) {
      dir.Write(c.file, std::string(c.bytes, c.size ? c.size : std::strlen(c.bytes)));
    } else {
      std::filesystem::remove(dir.path() + "/" + c.file);
    }
    std::vector<std::string> env;
    if (c.fileEnv) env.push_back(std::string(c.fileEnv) + "=" + dir.path() + "/" + c.file);
    std::vector<std::string> args;
    if (c.arg) args.push_back(c.arg);
    Outcome o = RunIn(dir, c.answers, args, env);
    const std::string what = std::string(c.file) + ": " + c.reason;
    ASSERT_TRUE(o.ended) << what;
    EXPECT_EQ(o.exitCode, 1) << what;
    EXPECT_EQ(Count(o.err, c.reason), 1u) << what << "\n" << o.err;
    EXPECT_TRUE(Has(o.log, c.reason)) << what << "\n" << o.log;
    EXPECT_TRUE(Has(o.log, "Start : failed")) << what << "\n" << o.log;
    EXPECT_EQ(Has(o.log, "CommonPalette : data"), c.loadsDone) << what;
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
