#include <gtest/gtest.h>

#include <list>
#include <thread>
#include <vector>

#include "base/attempt_notices.h"
#include "base/checked_at.h"
#include "base/shell_state.h"
#include "base/log.h"
#include "platform/os/messages.h"
#include "support/game_log.h"
#include "support/temp_dir.h"

namespace {

struct Rec76 {
  char bytes[76];
  int tag;
};
static_assert(sizeof(Rec76) == 80);

struct Rec564 {
  int value[141];
};
static_assert(sizeof(Rec564) == 564);

LRESULT Ignore(HWND, UINT, WPARAM, LPARAM) { return 0; }

// Runs `body` on a thread that owns g_hwnd in a run of its own, then
// returns the closes posted to the window and the log's text, the run's
// end included.
struct Outcome {
  int closes = 0;
  std::string log;
};

template <class Body>
Outcome WithMainWindow(Body body) {
  qmtest::TempDir dir;
  qmtest::CreateFreshGameLog("Report_Game.txt");
  Outcome outcome;
  std::thread t([&] {
    HWND hwnd = platform::CreateMessageWindow(Ignore);
    g_hwnd = hwnd;
    body();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) outcome.closes += msg.message == WM_CLOSE;
    g_hwnd = nullptr;
    DestroyWindow(hwnd);
  });
  t.join();
  EndRunNotices();
  outcome.log = dir.Read("Report_Game.txt");
  return outcome;
}

TEST(CheckedAt, ABadVectorIndexLogsClosesAndGoesOnWithElementZero) {
  std::vector<int> ints = {10, 20, 30};
  std::vector<char> chars(3, 'c');
  EXPECT_EQ(CheckedAt(ints, 2), 30);
  Outcome o = WithMainWindow([&] {
    std::vector<int> values = {10, 20, 30};
    EXPECT_EQ(CheckedAt(values, 5), 10);
    EXPECT_EQ(CheckedAt(values, -1), 10);
  });
  EXPECT_EQ(o.log, "err V[5] ( 3 , 4 )\nbad indexes: 1 more before the close, not logged\n");
  EXPECT_EQ(o.closes, 2);
  o = WithMainWindow([&] {
    std::vector<Rec76> recs(3);
    recs[0].tag = 99;
    EXPECT_EQ(CheckedAt(recs, 5).tag, 99);
  });
  EXPECT_EQ(o.log, "err V[5] ( 3 , 80 )\n");
}

TEST(CheckedAt, AnEmptyVectorTakesTheSameOrderlyPathWithoutThrowing) {
  Outcome o = WithMainWindow([] {
    std::vector<Rec76> empty;
    Rec76& a = CheckedAt(empty, 0);
    Rec76& b = CheckedAt(empty, 3);
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.tag, 0);
  });
  EXPECT_EQ(o.log, "err V[0] ( 0 , 80 )\nbad indexes: 1 more before the close, not logged\n");
  EXPECT_EQ(o.closes, 2);
}

TEST(CheckedAt, ABadListIndexGivesTheSameZeroedFallbackEveryTime) {
  Outcome o = WithMainWindow([] {
    std::list<Rec564> l(2);
    l.back().value[0] = 5;
    EXPECT_EQ(CheckedAt(l, 1).value[0], 5);
    Rec564& a = CheckedAt(l, 2);
    EXPECT_EQ(a.value[140], 0);
    Rec564& b = CheckedAt(l, -4);
    EXPECT_EQ(&a, &b);
  });
  EXPECT_EQ(o.log, "err L[2] ( 2 , 564 )\nbad indexes: 1 more before the close, not logged\n");
  EXPECT_EQ(o.closes, 2);
}

// A loop over bad indexes runs until the close takes effect: the log gets
// the first line and, at the run's end, the count; every one still asks
// for the close. The next run writes its first again.
TEST(CheckedAt, BadIndexesOfALoopWriteTheFirstLineAndTheirCount) {
  constexpr int kLoop = 65536;
  Outcome o = WithMainWindow([] {
    std::vector<int> values = {1, 2, 3};
    for (int i = 0; i < kLoop; ++i) EXPECT_EQ(CheckedAt(values, 3 + i), 1);
  });
  EXPECT_EQ(o.log, "err V[3] ( 3 , 4 )\nbad indexes: 65535 more before the close, not logged\n");
  EXPECT_EQ(o.closes, kLoop);
  o = WithMainWindow([] {
    std::list<int> l(1);
    CheckedAt(l, 9);
  });
  EXPECT_EQ(o.log, "err L[9] ( 1 , 4 )\n");
}

TEST(CheckedAt, FillSetsEveryElementAndLeavesAnEmptyVectorAlone) {
  std::vector<unsigned char> bytes(4);
  CheckedFill(bytes, 7);
  EXPECT_EQ(bytes, std::vector<unsigned char>(4, 7));
  std::vector<int> none;
  CheckedFill(none, 1);
  EXPECT_TRUE(none.empty());
}

}  // namespace
