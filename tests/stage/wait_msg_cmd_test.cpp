// The game wait and message commands on a built stage scene: the modal waits
// they run on thPause, and what is left of their windows afterwards (the
// commands' own rules are tested against a stand-in in the chara tests).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "../gfx/gfx_fixture.h"
#include "base/thread.h"
#include "chara/cmd_handlers.h"
#include "chara/msg_cmd_defs.h"
#include "chara/run_flow.h"
#include "data/event/command.h"
#include "data/event/flow.h"
#include "platform/os/clock.h"
#include "platform/os/text.h"
#include "display_scene_fixture.h"
#include "display/msg_text.h"
#include "stage/stage_display_host.h"

namespace {

using namespace msgcmd;

constexpr int kWitnessFrames = 1000;

struct WaitMsgTest : DisplaySceneTest {
  cCpuChara stranger;  // acts without being on the stage

  void SetUp() override {
    DisplaySceneTest::SetUp();
    if (HasFatalFailure()) return;
    Build();
    ASSERT_TRUE(scene->Built());
    platform::SetVirtualClockForTest(true);
    stranger.id = 9999;
  }
  void TearDown() override {
    platform::SetVirtualClockForTest(false);
    AppActive = 1;
    scene->m_lstMsgWnd.clear();
    scene->ReleaseMsgSurfaces();
    DisplaySceneTest::TearDown();
  }

  cHero& Hero() { return HeroVector.front(); }
  std::list<cMsgWnd>& Windows() { return scene->m_lstMsgWnd; }
  void Run(const Msg& m, cChara* actor = nullptr) {
    cEdCmd def = m.Def();
    MessageCmdEvent({actor ? *actor : Hero(), nullptr, def});
  }
  // A modal timer placed first: it counts down once in every frame a modal
  // wait draws.
  cMsgWnd& Witness() {
    MsgWndParams p;
    p.closeMode = 2;
    p.frames = kWitnessFrames;
    p.modal = 1;
    cStageDisplayHost host(*scene);
    return Windows().emplace_front(p, host);
  }
  static int Drawn(const cMsgWnd& witness) { return kWitnessFrames - witness.framesLeft; }
};

TEST_F(WaitMsgTest, AGameWaitOfNTenthsDrawsSixNFramesAndRemovesItsWindow) {
  const int cases[] = {0, 1, 3, -2, INT_MIN};
  for (int tenths : cases) {
    SCOPED_TRACE(tenths);
    Windows().clear();
    const cMsgWnd& witness = Witness();
    cEdCmd def = GameWaitDef(tenths);
    GameWaitCmdEvent({Hero(), nullptr, def});
    EXPECT_EQ(Drawn(witness), tenths > 0 ? 6 * tenths : 0);
    EXPECT_EQ(Windows().size(), 1u) << "only the witness stays";
    EXPECT_EQ(scene->m_Wait.mode.load(), kWaitGame);
  }
  // The flow form does the same with its instance's definition.
  Windows().clear();
  const cMsgWnd& witness = Witness();
  cEdCmd def = GameWaitDef(2);
  cRunCmd run;
  run.Bind(&def);
  GameWaitCmd({Hero(), nullptr, run});
  EXPECT_EQ(Drawn(witness), 12);
  EXPECT_EQ(Windows().size(), 1u);
}

TEST_F(WaitMsgTest, AWindowAlreadyGoneAfterTheWaitIsNoError) {
  // Above a character that is not on the stage: the first frozen frame
  // closes the window; the command must not take another one instead.
  const cMsgWnd& witness = Witness();
  Run(Msg().Set(kPosition, 1).Set(kDisplay, 2).Set(kTenths, 3).Set(kStopGame, 1), &stranger);
  EXPECT_EQ(Drawn(witness), 18);
  ASSERT_EQ(Windows().size(), 1u);
  EXPECT_EQ(&Windows().front(), &witness);
}

TEST_F(WaitMsgTest, AStoppingMessageShownUntilTheStageEndsKeepsTheWaitBlock) {
  const cMsgWnd& witness = Witness();
  scene->m_Wait.mode = kWaitPicture;
  scene->m_Wait.waitForKey = 0;
  scene->m_Wait.keyDelay = 0;
  scene->m_Wait.frames = 4;
  Run(Msg().Set(kStopGame, 1));
  EXPECT_EQ(scene->m_Wait.mode.load(), kWaitPicture);
  EXPECT_EQ(Drawn(witness), 4);
  EXPECT_EQ(Windows().size(), 1u) << "the message's window is taken out after the wait";
  // A timed one sets its own wait; one frame with parameter 17.
  Run(Msg().Set(kDisplay, 2).Set(kTenths, 50).Set(kOneFrame, 1).Set(kStopGame, 1));
  EXPECT_EQ(scene->m_Wait.mode.load(), kWaitMessage);
  EXPECT_EQ(Drawn(witness), 5);
  EXPECT_EQ(Windows().size(), 1u);
}

TEST_F(WaitMsgTest, HostileParameters) {
  struct Case {
    const char* what;
    Msg msg;
    std::size_t windowsAfter;
  };
  const Case cases[] = {
      {"position, blocks and offsets out of range",
       Msg().Set(kPosition, 99).Set(1, INT_MIN).Set(2, INT_MAX).Set(3, INT_MAX).Set(4, INT_MIN).Set(5, 1), 1},
      {"stage position far off", Msg().Set(kPosition, 8).Set(1, INT_MAX).Set(2, INT_MIN).Set(10, 1), 1},
      {"a refresh every -1 frames", Msg().Text("#S1.").Set(kExpand, 1).Set(kRefresh, 1).Set(kRefreshInterval, -1), 1},
      {"display mode 9", Msg().Set(kDisplay, 9).Set(kTenths, -5), 1},
      {"a timed wait whose frames wrap negative", Msg().Set(kDisplay, 2).Set(kTenths, INT_MAX).Set(kStopGame, 1), 0},
      {"a negative ID closed", Msg().WithId(-5).Set(kCloseById, 1), 0},
      {"a long text", Msg().Text(std::string(4000, 'W')), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Windows().clear();
    Run(c.msg);
    EXPECT_EQ(Windows().size(), c.windowsAfter);
    scene->DrawFrozen(1);
    scene->Draw(0, 0, 1, 0);
  }
  EXPECT_FALSE(ClosePosted());
  // A parameter list too short for the kind: the orderly close.
  Windows().clear();
  cEdCmd shortDef = Msg().Def();
  shortDef.params.resize(3);
  MessageCmdEvent({Hero(), nullptr, shortDef});
  cEdCmd shortWait = GameWaitDef(1);
  shortWait.params.clear();
  GameWaitCmdEvent({Hero(), nullptr, shortWait});
  EXPECT_TRUE(ClosePosted());
  EXPECT_EQ(Windows().size(), 1u);
}

// Two key-wait messages in a row, in a flow and in an event list: the first
// delays the key by 10 frames, plays sound 11 and opens with the growing
// box; the second does none of these.
//
// A helper plays the player: the window procedure (on the test thread,
// which waits for the loop) marks every wait's end with sound 12 and makes
// the application inactive, so the next loop idles and its wait block can
// be read as the command set it; then the helper makes the application
// active again and taps the decide key until that wait ends.
std::atomic<int> waitsEnded{0};
cSceneStage* keyScene = nullptr;

LRESULT KeyWaitProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_GAME_PLAYSOUND && wParam == 12 && keyScene) {
    AppActive = 0;
    keyScene->m_Wait.mode = -1;
    ++waitsEnded;
  }
  return RecordingProc(hwnd, msg, wParam, lParam);
}

struct KeyWaitSeen {
  int delay, opening;
  bool operator==(const KeyWaitSeen&) const = default;
};

class KeyPlayer {
 public:
  KeyPlayer(cSceneStage& scene, int waits, std::vector<KeyWaitSeen>& seen)
      : thread_([&scene, waits, &seen] { Play(scene, waits, seen); }) {}
  ~KeyPlayer() { thread_.join(); }
  KeyPlayer(const KeyPlayer&) = delete;
  KeyPlayer& operator=(const KeyPlayer&) = delete;

 private:
  template <class Cond>
  static bool Until(Cond cond) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!cond()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  static void Play(cSceneStage& scene, int waits, std::vector<KeyWaitSeen>& seen) {
    for (int i = 0; i < waits; ++i) {
      if (!Until([&] { return scene.m_Wait.mode.load() == kWaitMessage; })) return;
      // The game thread waits and the loop idles: the window is as placed.
      seen.push_back({scene.m_Wait.keyDelay.load(), scene.m_lstMsgWnd.back().opening});
      const int ended = waitsEnded.load();
      AppActive = 1;
      // Each tap lasts a little longer than the last, so that the loop's
      // polls see it released and then held whatever its pace.
      int taps = 0;
      Until([&] {
        if (waitsEnded.load() != ended) return true;
        const auto hold = std::chrono::milliseconds(2 + taps++ / 4);
        SceneTest::HoldKeys({});
        std::this_thread::sleep_for(hold);
        SceneTest::HoldKeys({'Z'});
        std::this_thread::sleep_for(hold);
        return false;
      });
      SceneTest::HoldKeys({});
    }
  }
  std::thread thread_;
};

TEST_F(WaitMsgTest, TwoKeyWaitMessagesOnlyTheFirstDelaysAndSounds) {
  DestroyWindow(g_hwnd);
  g_hwnd = platform::CreateMessageWindow(KeyWaitProc);
  keyScene = scene.get();
  const Msg keyWait = Msg().KeyWait().Text("NEXT");
  for (const bool event : {false, true}) {
    SCOPED_TRACE(event ? "event list" : "flow");
    Requests().clear();
    AppActive = 0;
    scene->m_Wait.mode = -1;
    std::vector<cEdCmd> cmds = {keyWait.Def(event), keyWait.Def(event)};
    std::vector<KeyWaitSeen> seen;
    {
      KeyPlayer player(*scene, 2, seen);
      if (event) {
        Hero().RunEventCmds(cmds);
      } else {
        cEdFlow flow;
        flow.trigger = 22;
        flow.cmds = cmds;
        Hero().def.flows = {flow};
        Hero().AddFlows(Hero().def.flows, 0, 0);
        Hero().runFlows[0].Start(Hero());
        for (int s = 0; s < 3 && Hero().runFlows[0].bRun; ++s) Hero().RunFlows(0);
      }
    }
    EXPECT_EQ(seen, (std::vector<KeyWaitSeen>{{10, 1}, {0, 0}}));
    EXPECT_EQ(Sounds(), (std::vector<int>{11, 12, 12}));
    EXPECT_TRUE(Windows().empty());
  }
  keyScene = nullptr;
}

// In an event list every message counts as the one before: a key-wait
// message after a message that does not wait for the key neither delays
// nor sounds.
TEST_F(WaitMsgTest, InAnEventListAnyMessageBeforeAKeyWaitSkipsItsOpening) {
  DestroyWindow(g_hwnd);
  g_hwnd = platform::CreateMessageWindow(KeyWaitProc);
  keyScene = scene.get();
  Requests().clear();
  AppActive = 0;
  scene->m_Wait.mode = -1;
  std::vector<cEdCmd> cmds = {Msg().Text("HELLO").Def(), Msg().KeyWait().Text("NEXT").Def()};
  std::vector<KeyWaitSeen> seen;
  {
    KeyPlayer player(*scene, 1, seen);
    Hero().RunEventCmds(cmds);
  }
  EXPECT_EQ(seen, (std::vector<KeyWaitSeen>{{0, 0}}));
  EXPECT_EQ(Sounds(), (std::vector<int>{12}));
  keyScene = nullptr;
}

}  // namespace
