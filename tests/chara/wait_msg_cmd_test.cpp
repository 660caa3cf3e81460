// The game wait and message commands against a small stand-in for the stage
// (the stage's own modal loop is tested with a built scene in the stage's
// tests): the windows they place, reuse and take out, the waits they ask
// for, and nothing while the program closes.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "../gfx/gfx_fixture.h"
#include "base/game_messages.h"
#include "base/shell_state.h"
#include "chara/chara_world.h"
#include "chara/cmd_dispatch.h"
#include "chara/cmd_handlers.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "chara/msg_cmd_defs.h"
#include "chara/run_flow.h"
#include "chara/stage_services.h"
#include "data/event/command.h"
#include "display/effect_obj.h"
#include "display/fake_host.h"
#include "display/msg_text.h"
#include "display/msg_wnd.h"
#include "display/picture_obj.h"
#include "platform/os/messages.h"
#include "platform/os/text.h"

namespace {

using namespace msgcmd;

// One recorded SetWait call; the defaulted equality lets a test compare the whole list of waits a
// command asked for in one check.
struct WaitCall {
  int mode, waitForKey, frames, noDelay;
  bool operator==(const WaitCall&) const = default;
};

// The stage as the commands see it: lists of its own, the waits asked for,
// and a modal loop that only notes what it found and runs the test's step.
class FakeStage : public StageServices {
 public:
  // Owns the message surfaces the windows draw on; its msgSurfaces list is what MsgSurfaceCount
  // reads, so creating or releasing a window's surface shows up there.
  FakeHost host;
  std::list<cMsgWnd> windows;
  std::list<cPictureObj> pictures;
  std::list<cEffectObj> effects;
  std::list<DDSURFACEDATA> pictureSurfaces;
  std::list<DDSURFACEINFO> pictureInfos;
  std::size_t pictureBytes = 0;
  CharaGroup group;
  bool closing = false;
  std::vector<WaitCall> waits;
  std::vector<std::size_t> windowsInLoop;  // the window count each modal loop met
  // Runs inside the modal loop, letting a test change the stage while the command's frames are
  // frozen.
  std::function<void()> inLoop;
  std::int32_t stageChange = 0, nextPart = 0, timeLeft = 0;
  std::string nextStage;

  // Windows still on the list hold surfaces from the host, so each is released through it before
  // the lists are destroyed.
  ~FakeStage() override {
    for (cMsgWnd& w : windows) w.ReleaseSurface(host);
  }

  bool Closing() const override { return closing; }
  cDisplayHost& DisplayHost() override { return host; }
  std::list<cMsgWnd>& MsgWindows() override { return windows; }
  std::list<cPictureObj>& Pictures() override { return pictures; }
  std::list<cEffectObj>& Effects() override { return effects; }
  std::list<DDSURFACEDATA>& PictureSurfaces() override { return pictureSurfaces; }
  std::list<DDSURFACEINFO>& PictureSurfaceInfos() override { return pictureInfos; }
  std::size_t& PictureSurfaceBytes() override { return pictureBytes; }
  void ReleasePictures() override { pictures.clear(); }
  void SetWait(int mode, int waitForKey, int frames, int noDelay) override {
    waits.push_back({mode, waitForKey, frames, noDelay});
  }
  // Records the window count on entry, so a test can see the command's own window was present
  // during the wait (count 1) and gone afterwards.
  void RunPauseLoop() override {
    windowsInLoop.push_back(windows.size());
    if (inLoop) inLoop();
  }
  void StartScreenEffect(int, int, int) override {}
  void SetScreenColor(const std::int32_t (&)[8]) override {}
  std::int32_t& StageChange() override { return stageChange; }
  std::int32_t& NextPart() override { return nextPart; }
  std::string& NextStage() override { return nextStage; }
  std::int32_t& TimeLeft() override { return timeLeft; }
  bool NoTimeLimit() const override { return false; }
  int CurSubStep() const override { return 0; }
  void RequestDefeatCheck() override {}
  bool InHits() const override { return false; }
  void RemoveShot(cShot&) override {}
  bool IsPlaceBlocked(cChara&) override { return false; }
  CharaGroup& GroupObjects(int) override { return group; }
  void FireShots(cChara&, int, cEdShot&) override {}
  void LaunchSword(cChara&, cEdShot&) override {}
  void SummonBlocks(cChara&, int, cEdShot&) override {}
  void SummonCharas(cChara&, int, cEdShot&) override {}
  void SummonItems(cChara&, int, cEdShot&) override {}
  void CreateHeroSightMask() override {}
};

// The source handed to AttachStageServices returns this pointer; setting it to nullptr makes the
// commands find no stage at all.
FakeStage* fakeStage = nullptr;
StageServices* FakeSource() { return fakeStage; }

std::vector<int> sounds;
// Collects the sound number of each WM_GAME_PLAYSOUND posted or sent to the message window and
// answers 0; every other message goes to the default procedure.
LRESULT SoundProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_GAME_PLAYSOUND) {
    sounds.push_back(static_cast<int>(wParam));
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

struct WaitMsgCmdTest : ::testing::Test {
  std::unique_ptr<gfxtest::GfxEnv> env;
  std::unique_ptr<FakeStage> stage;
  std::vector<cHero> heroes{1};
  cCpuChara stranger;  // acts without being on the stage
  StageServicesSource savedSource = nullptr;
  CharaWorld savedWorld;

  // The graphics environment comes first because the font and the surfaces need it; a failed
  // ASSERT stops SetUp, leaving the rest unset.
  void SetUp() override {
    env = std::make_unique<gfxtest::GfxEnv>(gfxtest::kD3D32);
    ASSERT_TRUE(env->ok);
    // The message font: fixed 8-dot spacing, 16-dot lines.
    MsgFont().Create(Sjis("ＭＳ ゴシック").c_str(), 0, 16, 8, 16, 241, nullptr, 1, 240, nullptr, 0);
    stage = std::make_unique<FakeStage>();
    fakeStage = stage.get();
    // The previous source and world are kept so TearDown can put them back after the test.
    savedSource = AttachStageServices(FakeSource);
    savedWorld = World();
    World().heroes = &heroes;
    g_hwnd = platform::CreateMessageWindow(SoundProc);
    sounds.clear();
    stranger.id = 9999;
  }
  // Undoes SetUp in reverse: the stage, and with it its windows' surfaces, goes before the font
  // and the graphics environment.
  void TearDown() override {
    DestroyWindow(g_hwnd);
    g_hwnd = nullptr;
    World() = savedWorld;
    AttachStageServices(savedSource);
    fakeStage = nullptr;
    stage.reset();
    MsgFont().Release();
    env.reset();
  }

  cHero& Hero() { return heroes.front(); }
  std::list<cMsgWnd>& Windows() { return stage->windows; }
  // Runs the message command as the hero unless an actor is given, with no running flow.
  void Run(const Msg& m, cChara* actor = nullptr) {
    cEdCmd def = m.Def();
    MessageCmdEvent({actor ? *actor : Hero(), nullptr, def});
  }
  std::size_t MsgSurfaceCount() const { return stage->host.msgSurfaces.size(); }
};

TEST_F(WaitMsgCmdTest, AGameWaitAsksForSixFramesATenthWithATimerWindowThatItTakesOut) {
  const int cases[] = {0, 1, 3, -2, INT_MIN};
  for (int tenths : cases) {
    SCOPED_TRACE(tenths);
    stage->waits.clear();
    stage->windowsInLoop.clear();
    cEdCmd def = GameWaitDef(tenths);
    GameWaitCmdEvent({Hero(), nullptr, def});
    // Multiplied as unsigned so overflow wraps instead of being undefined: -2 gives -12, and
    // INT_MIN times 6 wraps to 0.
    const int frames = static_cast<int>(static_cast<unsigned>(tenths) * 6u);
    EXPECT_EQ(stage->waits, (std::vector<WaitCall>{{kWaitGame, 0, frames, 0}}));
    EXPECT_EQ(stage->windowsInLoop, (std::vector<std::size_t>{1}));
    EXPECT_TRUE(Windows().empty());
  }
  // The flow form does the same with its instance's definition.
  stage->waits.clear();
  cEdCmd def = GameWaitDef(2);
  // The flow form reads its definition through a bound instance rather than taking it directly.
  cRunCmd run;
  run.Bind(&def);
  GameWaitCmd({Hero(), nullptr, run});
  EXPECT_EQ(stage->waits, (std::vector<WaitCall>{{kWaitGame, 0, 12, 0}}));
  EXPECT_TRUE(Windows().empty());
}

TEST_F(WaitMsgCmdTest, TheWaitEachDisplayAsksForAndTheWindowTakenOutAfterIt) {
  struct Case {
    const char* what;
    Msg msg;
    std::vector<WaitCall> waits;
    std::vector<int> sounds;
  };
  const Case cases[] = {
      {"not stopping: no wait", Msg(), {}, {}},
      {"until the stage ends: the wait block as it stands", Msg().Set(kStopGame, 1), {}, {}},
      {"timed", Msg().Set(kDisplay, 2).Set(kTenths, 5).Set(kStopGame, 1), {{kWaitMessage, 0, 30, 0}}, {}},
      {"one frame", Msg().Set(kDisplay, 2).Set(kTenths, 50).Set(kOneFrame, 1).Set(kStopGame, 1),
       {{kWaitMessage, 0, 1, 0}}, {}},
      {"until a key: the opening sound", Msg().KeyWait(), {{kWaitMessage, 1, 0, 0}}, {11}},
  };
  // kStopGame decides whether the modal loop runs at all; without it the window stays on the stage
  // and no wait is set, even for a key wait.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stage->waits.clear();
    stage->windowsInLoop.clear();
    sounds.clear();
    // No earlier message in this event list, so a key wait plays the opening sound 11 and is not
    // marked as undelayed.
    g_nEventListMessage = 0;
    Run(c.msg);
    const bool stops = c.msg.p[kStopGame] != 0;
    EXPECT_EQ(stage->waits, c.waits);
    EXPECT_EQ(stage->windowsInLoop, stops ? std::vector<std::size_t>{1} : std::vector<std::size_t>{});
    EXPECT_EQ(Windows().size(), stops ? 0u : 1u);
    EXPECT_EQ(sounds, c.sounds);
    Windows().clear();
  }
  // A key wait after a message in the same event list neither delays nor sounds.
  stage->waits.clear();
  sounds.clear();
  // An earlier message in the same list: the key wait is asked for with noDelay 1 and plays no
  // sound.
  g_nEventListMessage = 1;
  Run(Msg().KeyWait());
  EXPECT_EQ(stage->waits, (std::vector<WaitCall>{{kWaitMessage, 1, 0, 1}}));
  EXPECT_TRUE(sounds.empty());
}

TEST_F(WaitMsgCmdTest, AWindowAlreadyGoneAfterTheWaitIsNoError) {
  // The frozen frames may close the command's window: it must not take
  // another one out instead.
  Run(Msg().Text("OTHER"));
  // Takes out the newest window, which is the command's own, while the loop runs; afterwards only
  // "OTHER" must remain, proving the command did not remove a window that was not its own.
  stage->inLoop = [this] {
    std::list<cMsgWnd>::iterator last = std::prev(Windows().end());
    last->ReleaseSurface(stage->host);
    Windows().erase(last);
  };
  Run(Msg().Set(kPosition, 1).Set(kDisplay, 2).Set(kTenths, 3).Set(kStopGame, 1), &stranger);
  ASSERT_EQ(Windows().size(), 1u);
  EXPECT_EQ(Windows().front().text, "OTHER");
}

TEST_F(WaitMsgCmdTest, AWindowReusedInPlaceOrReplacedAtItsPosition) {
  Run(Msg().WithId(1).Text("AAAA"));
  Run(Msg().WithId(2).Text("BBBB"));
  Run(Msg().Text("CCCC"));
  ASSERT_EQ(Windows().size(), 3u);
  // Baseline for checking that reuse and replacement neither leak nor lose surfaces.
  const std::size_t surfaces = MsgSurfaceCount();
  cMsgWnd* second = &*std::next(Windows().begin());
  DDSURFACEDATA* surface = second->surface;

  // Same text size: the same window and surface, set anew.
  Run(Msg().WithId(2).Text("BBBB").Set(3, 40));
  ASSERT_EQ(Windows().size(), 3u);
  EXPECT_EQ(&*std::next(Windows().begin()), second);
  EXPECT_EQ(second->surface, surface);
  EXPECT_EQ(second->offsetX, 40);

  // A longer text: a new window at the same list position; the old surface
  // gave way to the new one.
  Run(Msg().WithId(2).Text("BBBBBBBBBBBB"));
  ASSERT_EQ(Windows().size(), 3u);
  const cMsgWnd& replaced = *std::next(Windows().begin());
  EXPECT_EQ(replaced.text, "BBBBBBBBBBBB");
  EXPECT_GT(replaced.width, Windows().front().width);
  EXPECT_EQ(replaced.offsetX, 0);
  EXPECT_EQ(Windows().back().text, "CCCC");
  EXPECT_EQ(MsgSurfaceCount(), surfaces);

  // Closing by ID: a window that has it goes; an ID without a window, or a
  // close without an ID, does nothing.
  Run(Msg().WithId(7).Set(kCloseById, 1));
  Run(Msg().Set(kCloseById, 1));
  EXPECT_EQ(Windows().size(), 3u);
  // Closing ID 1 removes the first window and releases exactly one surface.
  Run(Msg().WithId(1).Set(kCloseById, 1));
  ASSERT_EQ(Windows().size(), 2u);
  EXPECT_EQ(Windows().front().id, 2);
  EXPECT_EQ(MsgSurfaceCount(), surfaces - 1);
}

TEST_F(WaitMsgCmdTest, AWindowFollowsTheActorTheHeroOrNoOne) {
  Hero().id = 1;
  stranger.id = 77;
  const struct {
    int position, owner;
  } cases[] = {{0, 0}, {1, 77}, {2, 77}, {3, 77}, {4, 1}, {5, 1}, {6, 1}, {7, 0}, {8, 0}, {-1, 0}, {9, 0}};
  for (const auto& c : cases) {
    // Surfaces are released before clearing so each case starts with one window and no stale
    // surfaces.
    for (cMsgWnd& w : Windows()) w.ReleaseSurface(stage->host);
    Windows().clear();
    Run(Msg().Set(kPosition, c.position), &stranger);
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_EQ(Windows().front().charaId, c.owner) << "position " << c.position;
  }
}

TEST_F(WaitMsgCmdTest, NothingWhileTheProgramClosesOrWithoutAStage) {
  // While the program closes, a key wait places no window, asks for no wait and plays no sound.
  stage->closing = true;
  Run(Msg().KeyWait());
  EXPECT_TRUE(Windows().empty());
  EXPECT_TRUE(stage->waits.empty());
  EXPECT_TRUE(sounds.empty());
  stage->closing = false;
  // With no stage returned, neither command may play a sound; the stage is attached again before
  // its lists are checked to show nothing reached it.
  fakeStage = nullptr;
  Run(Msg().KeyWait());
  cEdCmd wait = GameWaitDef(1);
  GameWaitCmdEvent({Hero(), nullptr, wait});
  EXPECT_TRUE(sounds.empty());
  fakeStage = stage.get();
  EXPECT_TRUE(Windows().empty());
  EXPECT_TRUE(stage->waits.empty());
}

}  // namespace
