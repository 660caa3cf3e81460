/*
 * Checks the test-only virtual clock and the platform rand: fixtures switch the virtual clock on
 * at 1000 ms, and only frame pacing moves it.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/os/clock.h"
#include "platform/os/crt_rand.h"

namespace {

class VirtualClock : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetVirtualClockForTest(true);
    platform::SetVirtualTimeForTest(1000);
  }
  // Turning the virtual clock off here keeps the real-clock test below on real time.
  void TearDown() override { platform::SetVirtualClockForTest(false); }
};

TEST_F(VirtualClock, FramesLieOnARoundedUpGridAndASecondIsExact) {
  std::vector<DWORD> times;
  for (int i = 0; i < 60; ++i) {
    platform::AdvanceVirtualFrame(60);
    times.push_back(timeGetTime());
  }
  // Frame k lands at 1000 plus k*1000/60 rounded up: 16.67 gives 1017, 33.33 gives 1034, and frame
  // 60 gives exactly 2000.
  EXPECT_EQ(times[0], 1017u);
  EXPECT_EQ(times[1], 1034u);
  EXPECT_EQ(times[2], 1050u);
  EXPECT_EQ(times[59], 2000u);
  platform::AdvanceVirtualFrame(60);
  EXPECT_EQ(timeGetTime(), 2017u);
}

TEST_F(VirtualClock, OnlyTheFramePacingMovesIt) {
  Sleep(3);
  EXPECT_EQ(timeGetTime(), 1000u);
  platform::FrameWaitIdle();
  EXPECT_EQ(timeGetTime(), 1001u);
  // A new frame rate starts its grid where the clock stands.
  platform::AdvanceVirtualFrame(30);
  // From 1001 at 30 frames a second, 33.33 rounds up to 34, giving 1035.
  EXPECT_EQ(timeGetTime(), 1035u);
}

TEST_F(VirtualClock, WrapsAt32Bits) {
  platform::SetVirtualTimeForTest(0xFFFFFFF0ull);
  platform::AdvanceVirtualFrame(60);
  // 0xFFFFFFF0 plus 17 passes 2^32 by one, so the 32-bit time reads 1.
  EXPECT_EQ(timeGetTime(), 1u);
}

TEST(RealClock, AdvancesWithSleep) {
  DWORD before = timeGetTime();
  Sleep(5);
  EXPECT_GE(timeGetTime() - before, 4u);
}

TEST(CrtRand, GivesTheWindowsSequence) {
  platform::srand(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int e : expected) EXPECT_EQ(platform::rand(), e);
  platform::srand(12345);
  int first = platform::rand();
  platform::srand(12345);
  EXPECT_EQ(platform::rand(), first);
}

TEST(CrtRand, EachThreadStartsAsAfterSrandOne) {
  platform::srand(777);
  platform::rand();
  int fromThread = -1;
  std::thread t([&] { fromThread = platform::rand(); });
  t.join();
  // srand(777) on the main thread does not reach the new thread, whose first value matches the
  // first after srand(1).
  EXPECT_EQ(fromThread, 41);
}

}  // namespace
