#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "base/timing.h"
#include "platform/os/clock.h"

namespace {

std::atomic<bool> d3dLive{false};
bool D3DLiveForTest() { return d3dLive.load(); }
void SetD3DBackEndActive(bool active) {
  d3dLive.store(active);
  SetDirect3DQuery(&D3DLiveForTest);
}

class ClockHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetVirtualClockForTest(true);
    At(1000);
    ResetClockHelpersForTest();
    SetD3DBackEndActive(false);
  }
  void TearDown() override {
    SetD3DBackEndActive(false);
    ResetClockHelpersForTest();
    platform::SetVirtualClockForTest(false);
  }
  static void At(std::uint64_t ms) { platform::SetVirtualTimeForTest(ms); }
};

TEST_F(ClockHelpers, FrameLimiterGrantsFrames1000OverFpsApartFromTheGrant) {
  struct Step {
    std::uint64_t now;
    bool granted;
  };
  const Step steps[] = {
      {1000, true}, {1001, false}, {1015, false}, {1016, true},
      {1031, false}, {1040, true},  // late: the next period counts from 1040
      {1055, false}, {1056, true},
  };
  for (const Step& s : steps) {
    At(s.now);
    EXPECT_EQ(FrameLimiter(60), s.granted) << s.now;
  }
  EXPECT_TRUE(FrameLimiter(0));
}

TEST_F(ClockHelpers, FrameLimiterKeepsGoingAcrossTheWrap) {
  At(0xFFFFFFECull);  // 20 ms before the 32-bit clock wraps: the next frame is due at 0xFFFFFFFC
  EXPECT_TRUE(FrameLimiter(60));
  At(0xFFFFFFFBull);
  EXPECT_FALSE(FrameLimiter(60));
  At(0x100000002ull);  // the clock reads 2, past the due time
  EXPECT_TRUE(FrameLimiter(60));
  At(0x100000011ull);
  EXPECT_FALSE(FrameLimiter(60));
  At(0x100000012ull);
  EXPECT_TRUE(FrameLimiter(60));
}

TEST_F(ClockHelpers, D3DFrameLimiterPlacesFramesOnAnExactGridThatRestartsEveryFpsFrames) {
  EXPECT_TRUE(D3DFrameLimiter(60));  // no Direct3D back end: always
  SetD3DBackEndActive(true);
  std::vector<std::uint64_t> granted;
  for (std::uint64_t t = 1000; granted.size() < 62 && t < 3000; ++t) {
    At(t);
    while (D3DFrameLimiter(60)) granted.push_back(t);
  }
  ASSERT_EQ(granted.size(), 62u);
  EXPECT_EQ(granted[0], 1000u);
  EXPECT_EQ(granted[1], 1017u);  // 16.67 ms
  EXPECT_EQ(granted[2], 1034u);  // 33.33 ms
  EXPECT_EQ(granted[3], 1050u);
  EXPECT_EQ(granted[59], 1984u);  // 983.33 ms
  EXPECT_EQ(granted[60], 2000u);  // the next run starts one second after this one
  EXPECT_EQ(granted[61], 2017u);
  EXPECT_TRUE(D3DFrameLimiter(0));
}

TEST_F(ClockHelpers, D3DFrameLimiterStartsALateRunFromItsLastGrant) {
  SetD3DBackEndActive(true);
  for (int k = 0; k < 59; ++k) {
    At(1000 + k * 17);
    ASSERT_TRUE(D3DFrameLimiter(60)) << k;
  }
  At(2100);  // the 60th frame comes 100 ms late
  EXPECT_TRUE(D3DFrameLimiter(60));
  EXPECT_TRUE(D3DFrameLimiter(60));  // the new run's first frame is due at once
  At(2116);
  EXPECT_FALSE(D3DFrameLimiter(60));
  At(2117);
  EXPECT_TRUE(D3DFrameLimiter(60));
}

TEST_F(ClockHelpers, D3DFrameLimiterKeepsGoingAcrossTheWrap) {
  SetD3DBackEndActive(true);
  At(0xFFFFFFF8ull);
  EXPECT_TRUE(D3DFrameLimiter(60));
  At(0x100000007ull);
  EXPECT_FALSE(D3DFrameLimiter(60));
  At(0x100000009ull);  // 17 ms after the run start
  EXPECT_TRUE(D3DFrameLimiter(60));
}

TEST_F(ClockHelpers, FpsCounterPublishesTheCountOfEachClosedSecond) {
  std::vector<int> results;
  for (std::uint64_t t = 0; t <= 2016; t += 16) {
    At(5000 + t);
    results.push_back(FpsCounter(1));
  }
  EXPECT_EQ(results[62], 0);   // 992 ms: the first window is still open
  EXPECT_EQ(results[63], 63);  // 1008 ms closes it
  EXPECT_EQ(results[125], 63);
  EXPECT_EQ(results[126], 62);  // 2016 ms: the closing call counted in neither window
  EXPECT_EQ(FpsCounter(0), 62);
}

TEST_F(ClockHelpers, TickCounterFiresEveryNthCall) {
  EXPECT_EQ(TickCounter(2, 0), 1);
  int fired = 0;
  for (int i = 1; i <= 180; ++i) {
    int r = TickCounter(1, 60);
    fired += r;
    if (r) EXPECT_EQ(i % 60, 0) << i;
  }
  EXPECT_EQ(fired, 3);
  TickCounter(1, 60);
  EXPECT_EQ(TickCounter(2, 0), 0);
  EXPECT_EQ(TickCounter(0, 0), 0);
  EXPECT_EQ(TickCounter(2, 0), 1);
}

TEST_F(ClockHelpers, StopwatchAndFrameTime) {
  ResetStopwatch();
  EXPECT_EQ(FrameTime(false), 1u);
  At(1025);
  EXPECT_EQ(FrameTime(true), 25u);
  At(1030);
  EXPECT_EQ(FrameTime(false), 25u);
  EXPECT_EQ(Stopwatch(true), 30u);
  At(1032);
  EXPECT_EQ(Stopwatch(false), 2u);
}

TEST_F(ClockHelpers, OnTheVirtualClockEachFrameWaitAdvancesOneFrame) {
  std::vector<DWORD> times;
  for (int i = 0; i < 61; ++i) {
    WaitFrame(60);
    times.push_back(timeGetTime());
  }
  EXPECT_EQ(times[1] - times[0], 17u);  // 1017, 1034, 1050, 1067: 1000 / 60 rounded up
  EXPECT_EQ(times[2] - times[1], 16u);
  EXPECT_EQ(times[3] - times[2], 17u);
  EXPECT_EQ(times[60] - times[0], 1000u);
  // Direct3D pacing through the same wait.
  SetD3DBackEndActive(true);
  DWORD before = timeGetTime();
  for (int i = 0; i < 60; ++i) WaitForLimiter(D3DFrameLimiter, 60);
  EXPECT_LE(timeGetTime() - before, 1010u);
}

}  // namespace
