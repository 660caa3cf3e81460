// The wait block of the modal loops: frame counts, the key delay of
// message waits, fresh decide presses, and WM_CLOSE during a wait.
#include <gtest/gtest.h>

#include <chrono>

#include "base/thread.h"
#include "platform/os/clock.h"
#include "scene_fixture.h"

namespace {

constexpr int kDecide = 1;

struct LoopTest : SceneTest {
  cInput input;

  // One turn of the loop with the decide key held or not: the history
  // pushed and the buttons latched as the loop does.
  int Turn(bool decide) {
    input.m_wButtons = decide ? kDecide : 0;
    input.PushHistory();
    input.LatchButtons(0);
    return PauseLoopStep(*scene, input);
  }
  // Turns drawn before the loop ends (the decide key as `held` says per turn).
  template <class Held>
  int DrawnTurns(Held held) {
    for (int n = 0; n < 1000; ++n)
      if (Turn(held(n))) return n;
    return -1;
  }
};

TEST_F(LoopTest, SetWaitKeyDelay) {
  struct Case {
    int mode, key, noDelay, delay;
  } cases[] = {{kWaitMessage, 1, 0, 10}, {kWaitMessage, 1, 1, 0}, {kWaitGame, 1, 0, 0}, {kWaitMessage, 0, 0, 0},
               {kWaitPicture, 1, 0, 0}};
  for (const Case& c : cases) {
    scene->SetWait(c.mode, c.key, 30, c.noDelay);
    EXPECT_EQ(scene->m_Wait.keyDelay.load(), c.delay) << c.mode << c.key << c.noDelay;
    EXPECT_EQ(scene->m_Wait.frames.load(), 30);
    EXPECT_EQ(scene->m_Wait.reserved.load(), 0);
  }
}

TEST_F(LoopTest, AWaitOfNFramesShowsNFrames) {
  for (int n : {0, 1, 30}) {
    scene->SetWait(kWaitGame, 0, n, 0);
    EXPECT_EQ(DrawnTurns([](int) { return true; }), n) << n;  // keys do not end a timed wait
  }
}

TEST_F(LoopTest, KeyWaits) {
  // A message wait ignores the key for 10 frames; a key held from before
  // the delay ran out is not a fresh press.
  scene->SetWait(kWaitMessage, 1, 0, 0);
  EXPECT_EQ(DrawnTurns([](int) { return true; }), -1);
  scene->SetWait(kWaitMessage, 1, 0, 0);
  Requests().clear();
  scene->m_bButtonGate = 0;
  EXPECT_EQ(DrawnTurns([](int n) { return n == 4 || n >= 20; }), 20);
  EXPECT_EQ(Sounds(), (std::vector<int>{12}));
  EXPECT_EQ(scene->m_bButtonGate.load(), 1);
  // Other key waits take a fresh press at once, with sound 1.
  input = cInput();
  scene->SetWait(kWaitEffect, 1, 0, 0);
  Requests().clear();
  EXPECT_EQ(DrawnTurns([](int n) { return n >= 3; }), 3);
  EXPECT_EQ(Sounds(), (std::vector<int>{1}));
}

TEST_F(LoopTest, ADecideKeyHeldFromBeforeTheWaitDoesNotEndIt) {
  Build();
  platform::SetVirtualClockForTest(true);
  HoldKeys({'Z'});
  Game.PollInput(InputVector);
  scene->SetWait(kWaitGame, 1, 0, 0);
  ASSERT_EQ(thPause.Start(PauseLoopProc, scene.get()), 1);
  ASSERT_TRUE(thPause.PingUntilAccepted());
  // The key stays held: the loop keeps drawing.
  for (int i = 0; i < 50; ++i) platform::WaitHandlingSends(1);
  EXPECT_FALSE(thPause.HasEnded());
  HoldKeys({});
  for (int i = 0; i < 20; ++i) platform::WaitHandlingSends(1);
  HoldKeys({'Z'});
  thPause.Wait();
  EXPECT_EQ(scene->m_bButtonGate.load(), 1);
  HoldKeys({});
  platform::SetVirtualClockForTest(false);
}

TEST_F(LoopTest, CloseDuringAWait) {
  Build();
  platform::SetVirtualClockForTest(true);
  // The window thread's answer to WM_CLOSE: the flag and WM_QUIT.
  scene->SetWait(kWaitMessage, 1, 0, 0);
  ASSERT_EQ(thPause.Start(PauseLoopProc, scene.get()), 1);
  ASSERT_TRUE(thPause.PingUntilAccepted());
  scene->m_bClosing = 1;
  PostThreadMessageA(thPause.ThreadId(), WM_QUIT, 0, 0);
  thPause.Wait();
  // Without the WM_QUIT the loop ends itself after its grace time.
  scene->m_bClosing = 0;
  ASSERT_EQ(thPause.Start(PauseLoopProc, scene.get()), 1);
  ASSERT_TRUE(thPause.PingUntilAccepted());
  const DWORD start = timeGetTime();
  scene->m_bClosing = 1;
  thPause.Wait();
  EXPECT_GE(timeGetTime() - start, 2000u);
  EXPECT_LE(timeGetTime() - start, 2100u);
  // A loop started once the flag is set returns at once.
  EXPECT_EQ(PauseLoopProc(scene.get()), 0u);
  platform::SetVirtualClockForTest(false);
}

}  // namespace
