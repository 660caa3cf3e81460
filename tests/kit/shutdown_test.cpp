#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "kit/game.h"
#include "kit/scene.h"
#include "app/start_up.h"
#include "base/log.h"
#include "base/thread.h"
#include "platform/os/clock.h"
#include "platform/os/messages.h"

namespace {

class UsedScene : public cScene {
 public:
  std::atomic<int> uses{0};
};

std::atomic<bool> frameStarted{false};

// Takes the scene as a frame does, then keeps using it.
UsedScene* StartFrame() {
  auto* scene = static_cast<UsedScene*>(Game.m_pScene[kSceneTitle]);
  frameStarted = true;
  return scene;
}

// A game thread whose frame outlasts the 200 quit polls: it ends only once
// far more quits have come than those polls post.
unsigned SlowFrame(void*) {
  UsedScene* scene = StartFrame();
  int quits = 0;
  while (quits < 400) {
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_QUIT) ++quits;
    scene->uses.fetch_add(1);
    Sleep(0);
  }
  return 1;
}

unsigned EndlessFrame(void*) {
  UsedScene* scene = StartFrame();
  for (;;) {
    scene->uses.fetch_add(1);
    Sleep(1);
  }
}

void StartGameThread(cThread& thread, cThread::Proc proc) {
  Game.DeleteScenes();
  Game.m_pScene[kSceneTitle] = new UsedScene;
  frameStarted = false;
  ASSERT_EQ(thread.Start(proc, nullptr), 1);
  while (!frameStarted) Sleep(1);
}

// The shutdown order: the game thread is ended, then ExitGame releases the
// scenes. Under the sanitizers a scene released under a running frame is a
// use after free.
TEST(Shutdown, ASlowFrameEndsBeforeTheScenesAreReleased) {
  cThread game;
  StartGameThread(game, SlowFrame);
  game.Exit();
  EXPECT_EQ(cThread::LeftRunning(), 0);
  ExitGame();
  EXPECT_EQ(Game.m_pScene[kSceneTitle], nullptr);
}

TEST(ShutdownDeathTest, WhatAThreadLeftRunningUsesIsNotReleased) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string log = ::testing::TempDir() + "quillmoth_shutdown_log.txt";
  EXPECT_EXIT(
      {
        CreateGameLog(log.c_str());
        cThread game;
        StartGameThread(game, EndlessFrame);
        game.Exit();
        ExitGame();
        const bool kept = cThread::LeftRunning() == 1 && Game.m_pScene[kSceneTitle] != nullptr;
        std::fflush(nullptr);
        std::_Exit(kept ? 7 : 1);
      },
      ::testing::ExitedWithCode(7), "");
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Exit : threads left running; nothing released"), std::string::npos) << text;
  std::remove(log.c_str());
}

}  // namespace
