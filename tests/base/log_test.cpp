/*
 * Tests the report log, the optional error log and the system report text. The tests treat a
 * qmtest::TempDir as the current folder while it lives. CreateGameLog empties the file and fixes
 * its full path. Each later GameLog call appends one whole line to that path, or returns false
 * without writing when the path is no longer a plain file of its own. The log state is shared by
 * the whole process, so each test creates its own log before writing. The test that turns the
 * error log on turns it off again at its end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <thread>
#include <vector>

#include "base/log.h"
#include "kit/system_report.h"
#include "platform/os/text.h"
#include "support/temp_dir.h"

namespace {

TEST(GameLog, CreateTruncatesAndEveryCallAppendsOneLine) {
  qmtest::TempDir dir;
  dir.Write("Report_Game.txt", "from the last run\n");
  ASSERT_TRUE(CreateGameLog("report_game.TXT"));  // the existing file, in any case
  // Creating the log empties what the last run left instead of appending to it.
  EXPECT_EQ(dir.Read("Report_Game.txt"), "");
  EXPECT_TRUE(GameLog("App : ver %s", "829"));
  // The Sjis text is compared as raw bytes, so the log stores the bytes it is given without
  // converting them.
  EXPECT_TRUE(GameLogErr("%s", Sjis("読み込み").c_str()));
  EXPECT_EQ(dir.Read("Report_Game.txt"), "App : ver 829\n" + Sjis("読み込み") + "\n");
  // The stored path uses the real file's spelling, not the spelling passed to CreateGameLog.
  EXPECT_EQ(GameLogPath(), dir.path() + "/Report_Game.txt");
  // The path was fixed at creation: another current folder changes nothing.
  {
    qmtest::TempDir elsewhere;
    EXPECT_TRUE(GameLog("still here"));
  }
  // 11 is the length of "still here\n", so only the last line is compared.
  EXPECT_EQ(dir.Read("Report_Game.txt").substr(dir.Read("Report_Game.txt").size() - 11), "still here\n");
}

TEST(GameLog, ALineThatCannotBeWrittenIsDroppedWithFalse) {
  qmtest::TempDir dir;
  ASSERT_TRUE(CreateGameLog("Report_Game.txt"));
  // The file is removed under the open log; the next append is expected to fail rather than make a
  // new file.
  std::remove((dir.path() + "/Report_Game.txt").c_str());
  EXPECT_FALSE(GameLog("lost"));
  // A name inside a folder that does not exist cannot be created, and creation reports false.
  EXPECT_FALSE(CreateGameLog("no_such_folder\\Report_Game.txt"));
}

// In a game folder others can write to, a name planted where the log goes
// must not make the log land in another file, nor stall the start.
TEST(GameLog, ALinkOrAnythingButAPlainFileIsNeverWrittenThrough) {
  // Each planted kind gets a fresh folder, so one case cannot leave anything behind for the next.
  for (const char* planted : {"symbolic link", "fifo", "folder"}) {
    qmtest::TempDir dir;
    dir.Write("victim.txt", "precious");
    const std::string log = dir.path() + "/Report_Game.txt";
    const std::string what = planted;
    // The link points at victim.txt; writing through it would change its "precious" text.
    if (what == "symbolic link") ASSERT_EQ(0, ::symlink((dir.path() + "/victim.txt").c_str(), log.c_str()));
    // Opening a FIFO for writing blocks until a reader appears, which is the stall the comment
    // above warns of.
    if (what == "fifo") ASSERT_EQ(0, ::mkfifo(log.c_str(), 0600));
    if (what == "folder") ASSERT_EQ(0, ::mkdir(log.c_str(), 0700));
    EXPECT_FALSE(CreateGameLog("Report_Game.txt")) << what;
    EXPECT_EQ(dir.Read("victim.txt"), "precious") << what;
  }
  // A link put in place of the log while the game runs.
  qmtest::TempDir dir;
  dir.Write("victim.txt", "precious");
  ASSERT_TRUE(CreateGameLog("Report_Game.txt"));
  const std::string log = dir.path() + "/Report_Game.txt";
  // The log file is swapped for a link after creation, so the append has to check the path again
  // instead of trusting the earlier check.
  ASSERT_EQ(0, std::remove(log.c_str()));
  ASSERT_EQ(0, ::symlink((dir.path() + "/victim.txt").c_str(), log.c_str()));
  EXPECT_FALSE(GameLog("into the link"));
  EXPECT_EQ(dir.Read("victim.txt"), "precious");
}

// A hard-linked copy of a game folder shares its files with the original:
// the log started there gets a file of its own, and a second name given to
// the log later is never written through.
TEST(GameLog, AFileWithAnotherNameIsReplacedOrRefusedNeverWrittenThrough) {
  // Each case pairs a log file name with how to start that log and how to add to it; the error-log
  // calls return nothing, so their lambdas return true.
  struct Case {
    const char* file;
    bool (*start)();
    bool (*append)();
  } cases[] = {
      {"Report_Game.txt", [] { return CreateGameLog("Report_Game.txt"); }, [] { return GameLog("a line"); }},
      {"EC_Game.txt",
       [] {
         // Level 1 turns the error log on; the test ends by setting 0 so that later tests find it
         // off.
         SetErrorLog(1, "EC_Game.txt");
         ErrorLog("first");
         return true;
       },
       [] {
         ErrorLog("second");
         return true;
       }},
  };
  for (const Case& c : cases) {
    qmtest::TempDir dir;
    dir.Write("notes.txt", "the user's notes");
    const std::string notes = dir.path() + "/notes.txt";
    const std::string file = dir.path() + "/" + c.file;
    // The log's name is made a second hard link to notes.txt before the log starts.
    ASSERT_EQ(0, ::link(notes.c_str(), file.c_str()));
    ASSERT_TRUE(c.start()) << c.file;
    c.append();
    EXPECT_EQ(dir.Read("notes.txt"), "the user's notes") << c.file;
    if (c.file == std::string("Report_Game.txt")) {
      struct stat st {};
      ASSERT_EQ(0, ::stat(file.c_str(), &st));
      // A link count of 1 shows the log was given a new file of its own, so the notes were left
      // untouched.
      EXPECT_EQ(st.st_nlink, 1u);
      EXPECT_EQ(dir.Read(c.file), "a line\n");
    }

    // The same while the game runs: the file is linked to the notes.
    ASSERT_EQ(0, std::remove(file.c_str()));
    // Relinking after the start checks the test made at each append, not only the one made at
    // creation.
    ASSERT_EQ(0, ::link(notes.c_str(), file.c_str()));
    c.append();
    EXPECT_EQ(dir.Read("notes.txt"), "the user's notes") << c.file;
  }
  // The report log still points at the path fixed in the first case, and an append there is
  // expected to fail.
  EXPECT_FALSE(GameLog("into the linked log"));
  SetErrorLog(0, "EC_Game.txt");
}

TEST(GameLog, LinesOfManyThreadsStayWhole) {
  qmtest::TempDir dir;
  ASSERT_TRUE(CreateGameLog("Report_Game.txt"));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      // Each line ends in 100 copies of a letter chosen by thread number, so a line torn or mixed
      // with another shows as a wrong tail.
      for (int i = 0; i < 50; ++i) GameLog("thread %d line %03d %s", t, i, std::string(100, 'a' + t).c_str());
    });
  }
  for (auto& t : threads) t.join();
  std::string text = dir.Read("Report_Game.txt");
  size_t lines = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    std::string line = text.substr(start, end - start);
    // Index 7 is the digit right after "thread ", which picks the letter the tail must repeat.
    int t = line[7] - '0';
    EXPECT_EQ(line.substr(line.size() - 100), std::string(100, 'a' + t));
    ++lines;
    start = end + 1;
  }
  // 4 threads times 50 lines gives 200; fewer means lines were lost, more means a line was split
  // in two.
  EXPECT_EQ(lines, 200u);
}

TEST(GameLog, AFormattedTextWithPercentIsShownAsItStands) {
  qmtest::TempDir dir;
  ASSERT_TRUE(CreateGameLog("Report_Game.txt"));
  const std::string name = "data\\100%d.dat";
  ::testing::internal::CaptureStderr();
  // The name contains "%d"; the expected output shows it as it stands, so the formatted text is
  // never used as a format again.
  GameLogMsg("%s %s", name.c_str(), Sjis("の読み込みに失敗しました！").c_str());
  std::string err = ::testing::internal::GetCapturedStderr();
  // In this build the message box goes to standard error as "messagebox:", the caption, the
  // converted text and the answer "ok".
  EXPECT_EQ(err, "messagebox: エラー: data\\100%d.dat の読み込みに失敗しました！ -> ok\n");
  // The log keeps the bytes Sjis produced, while standard error shows them converted.
  EXPECT_EQ(dir.Read("Report_Game.txt"), name + " " + Sjis("の読み込みに失敗しました！") + "\n");
}

TEST(ErrorLog, StaysSilentWhileOffAndErrorLogCloseStillCloses) {
  qmtest::TempDir dir;
  SetErrorLog(0, "EC_Game.txt");
  ErrorLog("trace");
  ErrorLogF("%d", 1);
  DebugBoxF("never shown");
  // With level 0, none of the three calls above may put anything into EC_Game.txt.
  EXPECT_EQ(dir.Read("EC_Game.txt"), "");
  // ErrorLogClose posts WM_CLOSE whether or not the log is on (checked with
  // the main window in the CheckedAt tests); a null window is harmless.
  ErrorLogClose(nullptr, "closing %d", 1);
}

TEST(SystemReport, KeepsItsLineFormats) {
  SystemReportFacts f;
  f.osName = "Debian GNU/Linux 12 (bookworm) Linux 6.1.0 x86_64 PID 3 Build 60100";
  f.cpu.vendor = "GenuineIntel";
  // An empty brand leaves two spaces between the vendor and the clock.
  f.cpu.brand = "";
  // 2999999999 Hz is shown as 2999, so the clock is cut to whole MHz, not rounded.
  f.cpu.clock = 2999999999.0;
  // 3.5 MiB total shows with three decimals as 3.500MB, while free memory (2.5 MiB) shows as a
  // whole number padded to three places, "  2MB".
  f.memory.dwTotalPhys = 3ull * 1048576 + 524288;
  f.memory.dwAvailPhys = 1048576ull * 5 / 2;
  // 2147352576 bytes is 2047.875 MiB.
  f.memory.dwTotalVirtual = 2147352576ull;
  f.memory.dwAvailVirtual = 1048576ull * 7;
  // INT_MAX bytes is just under 2048 MiB and is shown as 2048MB, so the disk value is rounded,
  // unlike free memory.
  f.diskFree = INT_MAX;
  EXPECT_EQ(SystemReportText(f),
            "OS : Debian GNU/Linux 12 (bookworm) Linux 6.1.0 x86_64 PID 3 Build 60100\n"
            "CPU : GenuineIntel  2999\n"
            "Mem Total : 3.500MB\n"
            "Mem Free :   2MB\n"
            "Vir Total : 2047.875MB\n"
            "Vir Free :   7MB\n"
            "HD Free : 2048MB\n");
}

TEST(SystemReport, TheMachineAnswersAsVersion61) {
  std::string name;
  int major = 0;
  int minor = 0;
  GetOSName(name, major, minor);
  EXPECT_EQ(major, 6);
  EXPECT_EQ(minor, 1);
  // The test platform answers as version 6.1 with a fixed " PID 3 Build " name.
  EXPECT_NE(name.find(" PID 3 Build "), std::string::npos);
  EXPECT_TRUE(IsOSVersionAtLeast(6, 0));
  EXPECT_TRUE(IsOSVersionAtLeast(6, 1));
  // A lower major counts as reached whatever its minor, so 5.9 passes; 6.2 and 7.0 do not.
  EXPECT_TRUE(IsOSVersionAtLeast(5, 9));
  EXPECT_FALSE(IsOSVersionAtLeast(6, 2));
  EXPECT_FALSE(IsOSVersionAtLeast(7, 0));
  EXPECT_EQ(GetDDIVersion(), 9);
  EXPECT_GE(GetDiskFree(nullptr), 0);
}

TEST(SystemReport, IsWrittenAfterTheVersionLine) {
  qmtest::TempDir dir;
  ASSERT_TRUE(CreateGameLog("Report_Game.txt"));
  GameLog("App : ver %s", "829");
  ASSERT_TRUE(WriteSystemReport());
  std::string text = dir.Read("Report_Game.txt");
  const char* starts[] = {"App : ver 829\n", "OS : ", "CPU : ", "Mem Total : ", "Mem Free : ",
                          "Vir Total : ", "Vir Free : ", "HD Free : "};
  size_t at = 0;
  // Each start must come after the previous one and at the beginning of a line, so the report
  // follows the version line in this order.
  for (const char* s : starts) {
    size_t found = text.find(s, at);
    ASSERT_NE(found, std::string::npos) << s;
    EXPECT_TRUE(found == 0 || text[found - 1] == '\n') << s;
    at = found;
  }
}

}  // namespace
