// A gallery played with the real play frame: one computer character per
// launch pattern and per motion kind, a swordsman and a block summoner in
// toggle mode. Until the command handlers exist, this driver fires each
// flow's shot record on the flow's timer. Every pattern and motion must run
// 600 frames without a bad index, and two runs must end in the same state.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kit/game.h"
#include "kit/input.h"
#include "base/game_messages.h"
#include "base/shell_state.h"
#include "base/timing.h"
#include "data/database/database.h"
#include "data/event/sub_records.h"
#include "play_fixture.h"
#include "platform/os/messages.h"
#include "stage/launch.h"
#include "chara/shot.h"

namespace {

// Counts the WM_CLOSE messages that reach the message window. The test reads any such message as a
// bad index having been reported. SetUp resets it to 0 after the window is made.
int closeRequests = 0;

// Swallows WM_CLOSE and counts it. Returning 0 instead of passing it on keeps DefWindowProcA from
// destroying the window, which TearDown destroys itself. Every other message gets the default
// handling.
LRESULT CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CLOSE) {
    ++closeRequests;
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Builds a family-0 command of `kind` that carries its own copy of the shot record in a freshly
// created sub-record. With time 5, FireDue fires it when frame % 30 == 0, that is on frames 0, 30,
// 60 and so on, which is 20 firings in 600 frames.
cEdCmd ShotCommand(int kind, const cEdShot& shot) {
  cEdCmd cmd;
  cmd.family = 0;
  cmd.kind = static_cast<std::int8_t>(kind);
  CreateSubRecord(cmd.shot);
  *cmd.shot = shot;
  cmd.time = 5;
  return cmd;
}

// The record shared by every gunner: one shot per firing in `direction`, at speed 30, life-limited
// to 20. The callers then change the launch kind, the motion or the block fields.
cEdShot Base(int direction) {
  cEdShot d;
  d.nShotCount = 1;
  d.nDirection = static_cast<std::int8_t>(direction);
  d.nSpeed = 30;
  d.bLifeLimit = 1;
  d.nLife = 20;
  return d;
}

class ShotGallery : public PlayStage {
 protected:
  // PlayStage::SetUp runs first; the sword type, the block palette and the database pointer are
  // then set in `context` before the scope is rebuilt on it. Sword type 1 has two 24 x 24 parts
  // lasting 2 each. Block palette entry 1 is the drawn, colliding block the summoner asks for with
  // nSummonIndex = 1. The window is created with CountingProc, so close requests land in
  // closeRequests.
  void SetUp() override {
    PlayStage::SetUp();
    InputVector.resize(1);
    ResetClockHelpersForTest();
    TickCounter(0, 60);
    db.swordTypes.resize(2);
    cEdSwordPart part;
    part.width = part.height = 24;
    part.duration = 2;
    db.swordTypes[1].parts = {part, part};
    context.database = &db;
    stage.blockPalette = {cEdBlock(), cEdBlock()};
    stage.blockPalette[1].graphic = 2;
    stage.blockPalette[1].collision = 1;
    scope.reset();
    scope = std::make_unique<DataContextScope>(context);
    g_hwnd = platform::CreateMessageWindow(CountingProc);
    closeRequests = 0;
    g_pSceneStage = scene.get();
  }
  // Undoes SetUp in reverse: the scene pointer is cleared and the window destroyed before the play
  // stage is torn down.
  void TearDown() override {
    g_pSceneStage = nullptr;
    DestroyWindow(g_hwnd.load());
    g_hwnd = nullptr;
    PlayStage::TearDown();
  }

  // Adds a group-2 computer character with 99 hp, screen-bound, holding one flow with one shot
  // command. It is placed at block cell (bx, by) as a 32 x 32 box. Its screen box is refreshed,
  // and it is entered in the scene's group-2 object list so that group-targeting motions can find
  // it.
  cCpuChara& Gunner(int id, int bx, int by, int facing, int kind, const cEdShot& shot) {
    CharaList.emplace_back();
    cCpuChara& c = CharaList.back();
    c.id = id;
    c.controlKind = 1;
    c.present = 1;
    c.hp = c.def.maxHp = 99;
    c.facing = facing;
    c.group = 2;
    c.def.group = 2;
    c.screenBound = 1;
    c.targets.assign(4, nullptr);
    c.def.flows = {cEdFlow()};
    c.def.flows[0].cmds = {ShotCommand(kind, shot)};
    Place(c, Px(bx), Px(by), 32, 32);
    c.UpdateScreenBox();
    scene->m_vecGroupObj[2].push_back(&c);
    return c;
  }

  // Ids run from 1. Six launch kinds 0 to 5 stand on row 1 at columns 1, 4, ..., 16, facing
  // alternately; kind 4 fires 8 shots, the others 3, and kind 2 has formation 20. Ten motion kinds
  // stand in two rows of five: kind 7, for example, is at column 1 + 2 * 2 = 5, row 5 + 3 = 8.
  // Kinds 3 and 6 are given the first character, id 1, as target. The sword gunner and the block
  // summoner (mode 2) come last, at ids 17 and 18.
  void BuildGallery() {
    int id = 1;
    for (int k = 0; k < 6; ++k) {
      cEdShot d = Base(0);
      d.nLaunchKind = static_cast<std::int8_t>(k);
      d.nShotCount = static_cast<std::int8_t>(k == 4 ? 8 : 3);
      d.nFormation[0] = static_cast<std::int16_t>(k == 2 ? 20 : 1);
      d.nFormation[1] = 2;
      d.nFormation[2] = 2;
      d.nRefKind = 2;
      Gunner(id++, 1 + 3 * k, 1, k % 2, kLaunchShot, d);
    }
    for (int k = 0; k < 10; ++k) {
      cEdShot d = Base(0);
      d.nMotion = static_cast<std::int8_t>(k);
      d.nMotionParam[0] = 2;
      d.nMotionParam[1] = static_cast<std::int16_t>(k == 8 ? 8 : k == 2 ? 2 : 30);  // kind 2: target group
      d.nMotionParam[2] = 2;  // kinds 5, 7: target group
      cCpuChara& c = Gunner(id++, 1 + 2 * (k % 5), 5 + 3 * (k / 5), 1, kLaunchShot, d);
      if (k == 3 || k == 6) c.targets[0] = &CharaList.front();
    }
    cEdShot sword;
    sword.nMotion = 1;
    Gunner(id++, 14, 12, 0, kLaunchSword, sword);
    cEdShot blocks = Base(0);
    blocks.nLaunchKind = 1;
    blocks.nBlockMode = 2;
    blocks.nSummonPalette = 1;
    blocks.nSummonIndex = 1;
    Gunner(id++, 16, 11, 1, kLaunchBlock, blocks);
  }

  // Fires every flow's record of every character whose timer is due.
  void FireDue(int frame) {
    for (cCpuChara& c : CharaList) {
      for (cEdFlow& flow : c.def.flows)
        for (cEdCmd& cmd : flow.cmds) {
          // Records without a shot sub-record are skipped, and the rest fire only on frames that
          // are multiples of six times their time.
          if (!cmd.shot || frame % (cmd.time * 6) != 0) continue;
          switch (cmd.kind) {
            case kLaunchShot: FireShots(ShotList, c, 0, *cmd.shot); break;
            case kLaunchSword: LaunchSword(ShotList, c, *cmd.shot); break;
            case kLaunchBlock: SummonBlocks(c, 0, *cmd.shot); break;
            default: break;
          }
        }
    }
  }

  // Runs the gallery; the shots' positions and motion state at the end.
  std::vector<double> Run(int frames, std::size_t& mostShots) {
    // Firing comes before StatePlay, so shots fired on frame f already move in that frame. The
    // most shots seen are sampled after each frame. The returned state has five values per shot
    // still in the list, in list order, so comparing two runs also compares their shot counts and
    // order.
    BuildGallery();
    scene->SetState(kStagePlay);
    mostShots = 0;
    for (int f = 0; f < frames; ++f) {
      FireDue(f);
      scene->StatePlay();
      mostShots = std::max(mostShots, ShotList.size());
    }
    std::vector<double> state;
    for (const cShot& s : ShotList) {
      state.push_back(s.x);
      state.push_back(s.y);
      state.push_back(s.baseVx);
      state.push_back(s.baseVy);
      state.push_back(s.motionStep);
    }
    return state;
  }

  cDatabase db;
};

// `most` above 30 shows that the gallery really filled with shots, not only that it ran.
TEST_F(ShotGallery, SixHundredFramesOfEveryPatternAndMotionRunCleanAndRepeat) {
  std::size_t most = 0;
  const std::vector<double> first = Run(600, most);
  EXPECT_GT(most, 30u);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  EXPECT_EQ(closeRequests, 0) << "a bad index was reported";

  // The first run's characters and shots are cleared and the stage rebuilt, so that the second
  // BuildGallery starts from the same empty scene and an equal state vector shows the play is
  // repeatable.
  ClearStageObjects(*scene);
  Rebuild();
  std::size_t again = 0;
  EXPECT_EQ(Run(600, again), first);
  EXPECT_EQ(again, most);
}

}  // namespace
