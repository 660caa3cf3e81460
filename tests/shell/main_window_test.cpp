#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/game_messages.h"
#include "base/shell_state.h"
#include "app/main_window.h"
#include "kit/shell_hooks.h"
#include "media/gfx/back_end.h"
#include "media/gfx/gfx.h"
#include "media/gfx/surface_table.h"
#include "records/progress.h"
#include "kit/window_base.h"
#include "app/window_data.h"
#include "data/database/database.h"
#include "data/stage/stage_data.h"
#include "support/stage_files.h"
#include "platform/os/messages.h"
#include "platform/window/video_sink.h"
#include "platform/window/window.h"
#include "support/temp_dir.h"
#include "records/progress.h"

namespace {

class MainWindowMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    hwnd = platform::CreateMessageWindow(WindowProcThunk);
    g_hwnd = hwnd;
    GameDatabase.bgms.resize(4);
  }
  void TearDown() override {
    g_hwnd = nullptr;
    // Leave without the close sequence: no threads run here.
    MainWindow.SetHandle(nullptr);
  }
  HWND hwnd = nullptr;
};

// An expose while the game runs has already shown the last presented frame
// again; the back buffer belongs to the game thread, which may be drawing
// into it (or settling a fill it owes) at that moment, so the window
// procedure neither reads nor presents it.
TEST_F(MainWindowMessages, APaintWhileTheGameRunsLeavesTheBackBufferToTheGameThread) {
  ASSERT_TRUE(DDInit(0, nullptr, 640, 480, 32, 0, 0, 1, 60, 0, SurfaceTable, SurfaceInfoTable, SURFACE_COUNT));
  ASSERT_TRUE(DirectDrawActive());
  ASSERT_NE(Primary.lpDDraw, nullptr);
  auto& sink = platform::VideoSink::Instance();
  const std::uint64_t before = sink.SubmittedCount();
  Running = 1;
  SendMessageA(hwnd, WM_PAINT, 0, 0);
  Running = 0;
  EXPECT_EQ(sink.SubmittedCount(), before);
  DDReleaseAll();
}

TEST_F(MainWindowMessages, FileRequestsAlwaysSetTheirDoneFlag) {
  for (UINT msg : {WM_GAME_OPENSTAGE, WM_GAME_OPENREPLAY, WM_GAME_SAVEREPLAY}) {
    DialogDone = 0;
    DialogResult = 5;
    SendMessageA(hwnd, msg, 0, 0);
    EXPECT_EQ(DialogDone.load(), 1) << msg;  // a save with no proposed name included
    EXPECT_EQ(DialogResult.load(), 0) << msg;
  }
  NameEntryDone = 0;
  SendMessageA(hwnd, WM_GAME_NAMEENTRY, 0, 0);
  EXPECT_EQ(NameEntryDone.load(), 1);
}

TEST_F(MainWindowMessages, AReplayThatCannotBeWrittenLeavesPlayRunning) {
  qmtest::TempDir dir;
  Progress.SetStageName("data\\stg4\\a.stg4_000", 0, 0, 0);
  const ShellHooks saved = RegisteredShellHooks();
  RegisteredShellHooks().runFileSelectDialog = [](cWindowBase*, int, std::string& path) {
    path = "no_such_folder\\a.rpl4_829";
    return 1;
  };
  DialogDone = 0;
  DialogResult = 5;
  SendMessageA(hwnd, WM_GAME_SAVEREPLAY, 0, 0);
  RegisteredShellHooks() = saved;
  Progress.Reset();
  EXPECT_EQ(DialogDone.load(), 1);
  EXPECT_EQ(DialogResult.load(), 0);
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, hwnd, WM_CLOSE, WM_CLOSE, PM_NOREMOVE));
}

// A stage whose path has no '.' has no stage name to propose a replay name
// from: F1 and F2 still open the dialog, with an empty name.
TEST_F(MainWindowMessages, SavingAReplayOfAStageWithoutANameOpensTheDialogEmpty) {
  qmtest::TempDir dir;
  Progress.SetStageName("data\\stg4\\nodot", 0, 0, 0);
  static int opened = 0;
  static std::string proposed;
  opened = 0;
  proposed = "x";
  const ShellHooks saved = RegisteredShellHooks();
  RegisteredShellHooks().runFileSelectDialog = [](cWindowBase* owner, int mode, std::string& path) {
    opened += mode == 2 && owner == &MainWindow ? 1 : 0;  // over the main window
    proposed = path;
    return 0;
  };
  DialogDone = 0;
  SendMessageA(hwnd, WM_GAME_SAVEREPLAY, 0, 0);
  RegisteredShellHooks() = saved;
  Progress.Reset();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(proposed, "");
  EXPECT_EQ(DialogDone.load(), 1);
  EXPECT_EQ(DialogResult.load(), 0);
}

// A stage or replay picked at the title that does not load is reported and
// not played; the program goes on at the title, and a good pick plays.
TEST_F(MainWindowMessages, APickThatDoesNotLoadLeavesTheTitleAndAGoodOnePlays) {
  qmtest::TempDir dir;
  ASSERT_TRUE(qmtest::WritePlayableStage("good"));
  ASSERT_TRUE(qmtest::WriteDamagedStage("damaged"));
  dir.Write("user_data/rpl4/bad.rpl4_829", std::string("\x3d\x03\0\0", 4) + "short");
  static std::string picked;
  const ShellHooks saved = RegisteredShellHooks();
  RegisteredShellHooks().runFileSelectDialog = [](cWindowBase*, int, std::string& path) {
    path = picked;
    return 1;
  };
  const struct {
    UINT msg;
    const char* file;
    int result;
  } picks[] = {
      {WM_GAME_OPENSTAGE, "data\\stg4\\damaged.stg4_000", 0},
      {WM_GAME_OPENREPLAY, "user_data\\rpl4\\bad.rpl4_829", 0},
      {WM_GAME_OPENSTAGE, "data\\stg4\\good.stg4_000", 1},
  };
  // A quit left in this thread's queue by an earlier test would end the load.
  MSG stale;
  while (PeekMessageA(&stale, nullptr, 0, 0, PM_REMOVE)) {
  }
  for (const auto& pick : picks) {
    picked = pick.file;
    DialogDone = 0;
    DialogResult = 5;
    testing::internal::CaptureStderr();
    SendMessageA(hwnd, pick.msg, 0, 0);
    const std::string boxes = testing::internal::GetCapturedStderr();
    EXPECT_EQ(DialogDone.load(), 1) << pick.file;
    EXPECT_EQ(DialogResult.load(), pick.result) << pick.file;
    EXPECT_EQ(boxes.find("messagebox:") != std::string::npos, pick.result == 0) << boxes;
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, hwnd, WM_CLOSE, WM_CLOSE, PM_REMOVE)) << pick.file;
  }
  RegisteredShellHooks() = saved;
  EXPECT_NE(LiveStage.stagePath.find("good"), std::string::npos);
  Progress.Reset();
}

TEST_F(MainWindowMessages, StageMusicRequestsRecordTheirEntry) {
  SendMessageA(hwnd, WM_GAME_BGM, 4, 3);
  EXPECT_EQ(Progress.StageBgmIndex, 3);
  SendMessageA(hwnd, WM_GAME_BGM, 9, 2);  // no such slot: nothing
  EXPECT_EQ(Progress.StageBgmIndex, 3);
  SendMessageA(hwnd, WM_GAME_BGM, 4, 0);
  EXPECT_EQ(Progress.StageBgmIndex, 0);
  SendMessageA(hwnd, WM_GAME_BGM, 2, 0);  // menu slot whose entry is 0: stops
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, hwnd, WM_CLOSE, WM_CLOSE, PM_NOREMOVE));
}

TEST_F(MainWindowMessages, ActivationFollowsTheLastActivateMessage) {
  SendMessageA(hwnd, WM_ACTIVATEAPP, 1, 0);
  EXPECT_EQ(AppActive.load(), 1);
  SendMessageA(hwnd, WM_ACTIVATEAPP, 0, 0);
  EXPECT_EQ(AppActive.load(), 0);
}

TEST(WindowData, StoresThirtyTwoBytesAndClampsThePosition) {
  qmtest::TempDir dir;
  struct Case {
    std::int32_t x, y, wantX, wantY;
  } cases[] = {
      {-5, -7, 0, 0},
      {30, 40, 30, 40},
      {100000, 100000, GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)},
  };
  for (const Case& c : cases) {
    cWindowData saved;
    saved.SetPlacement(c.x, c.y, 800, 600, 1);
    ASSERT_TRUE(saved.SaveFile("Window.dat"));
    EXPECT_EQ(dir.Read("Window.dat").size(), 32u);
    cWindowData loaded;
    ASSERT_TRUE(loaded.LoadFile("Window.dat"));
    EXPECT_EQ(loaded.m_nX, c.wantX);
    EXPECT_EQ(loaded.m_nY, c.wantY);
    EXPECT_EQ(loaded.m_nWidth, 800);
    EXPECT_EQ(loaded.m_nHeight, 600);
    EXPECT_EQ(loaded.m_nMaximised, 1);
  }
  dir.Write("Window.dat", std::string("\x3d\x03\0\0\x05\0\0\0", 8));  // cut short
  cWindowData damaged;
  EXPECT_FALSE(damaged.LoadFile("Window.dat"));
  EXPECT_FALSE(damaged.LoadFile("missing.dat"));

  // Another name for Window.dat (a hard-linked copy of the folder) keeps its bytes.
  dir.Write("notes.txt", "the user's notes");
  ASSERT_EQ(0, std::remove((dir.path() + "/Window.dat").c_str()));
  ASSERT_EQ(0, ::link((dir.path() + "/notes.txt").c_str(), (dir.path() + "/Window.dat").c_str()));
  cWindowData placed;
  placed.SetPlacement(30, 40, 800, 600, 0);
  ASSERT_TRUE(placed.SaveFile("Window.dat"));
  EXPECT_EQ(dir.Read("notes.txt"), "the user's notes");
  EXPECT_EQ(dir.Read("Window.dat").size(), 32u);
}

class WindowPlacement : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(platform::StartVideo()); }
  // SDL stays up until the process ends: its unloaded drivers would hide
  // where their allocations came from.
};

TEST_F(WindowPlacement, LayoutAndStoredPositionsStayOnTheWorkArea) {
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  cWindowBase window;
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  window.SetClientRect(640, 480, 100, 100, 640, 480, style, 0, 0, 0, 0, 0);
  HWND hwnd = platform::CreateAppWindow("Test", style, 100, 100, window.WindowSize().cx,
                                        window.WindowSize().cy, DefWindowProcA);
  ASSERT_NE(hwnd, nullptr);
  window.SetHandle(hwnd);
  window.UpdateLayout();
  EXPECT_EQ(window.ClientRect().right, 640);
  EXPECT_EQ(window.ClientRect().bottom, 480);

  window.m_nStoredX = -1000;  // no stored position: not moved
  window.m_nStoredY = 5;
  window.PlaceWindow();
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  EXPECT_EQ(rect.left, 100);

  window.m_nStoredX = -20;
  window.m_nStoredY = work.bottom + 100;
  window.PlaceWindow();
  GetWindowRect(hwnd, &rect);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, work.bottom - window.WindowSize().cy);

  window.CentreOnDesktop();
  GetWindowRect(hwnd, &rect);
  EXPECT_EQ(rect.left, (GetSystemMetrics(SM_CXSCREEN) - (rect.right - rect.left)) / 2);

  MINMAXINFO limits{};
  window.FillMinMaxInfo(limits);
  EXPECT_EQ(limits.ptMaxTrackSize.x, 640 + window.WindowSize().cx - 640);
  EXPECT_EQ(limits.ptMinTrackSize.y, 100 + window.WindowSize().cy - 480);

  window.AddStyle(WS_THICKFRAME);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & WS_THICKFRAME, WS_THICKFRAME);
  window.ClearStyle(WS_THICKFRAME);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & WS_THICKFRAME, 0u);
  DestroyWindow(hwnd);
}

}  // namespace
