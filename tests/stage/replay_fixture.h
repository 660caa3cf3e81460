// A stage for replay checks, made by code: the scene fixture's ground row
// and hero, a hero that walks and jumps by its key conditions, and two
// characters that choose by random draws what they do next (walk left or
// right, jump, or stand). A main window that answers the replay dialogs,
// the state-hash file in the test's folder, and helpers that play frames
// with given input and read the hash lines back.
#pragma once

#include <cstdlib>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "../gfx/gfx_fixture.h"
#include "app/main_window.h"
#include "data/event/sub_records.h"
#include "chara/hero.h"
#include "records/attempt_start.h"
#include "display/live_map.h"
#include "records/replay.h"
#include "records/replay_file.h"
#include "records/replay_keys.h"
#include "records/shell_queries.h"
#include "records/replay_stage.h"
#include "stage/state_hash.h"
#include "scene_fixture.h"

namespace replaytest {

inline cEdCmd Cmd(int kind, std::vector<std::int32_t> params = {}, int time = 0, int noWait = 0) {
  cEdCmd c;
  c.kind = static_cast<std::int8_t>(kind);
  c.params = std::move(params);
  c.Validate();
  c.time = static_cast<std::int16_t>(time);
  c.noWait = static_cast<std::uint8_t>(noWait);
  return c;
}

inline cEdCmd Code(const char* text) {
  cEdCmd c = Cmd(37, {}, 0, 1);
  c.text = text;
  return c;
}

inline cEdCmd Walk(int direction, int speed, int time) {
  cEdCmd walk = Cmd(2);
  CreateSubRecord(walk.move);
  walk.move->direction = static_cast<std::int8_t>(direction);
  walk.move->speed = static_cast<std::int16_t>(speed);
  walk.time = static_cast<std::int16_t>(time);
  return walk;
}

inline cEdCmd Jump() { return Cmd(10, {0, 40, 0, 0, 0}); }

// A character-variable condition: v[index] == value.
inline cEdCond VarIs(int index, int value) {
  cEdCond c;
  c.kind = 3;
  c.varIndex = static_cast<std::int16_t>(index);
  c.op = 0;
  c.value = value;
  return c;
}

inline cEdFlow Flow(int trigger, std::vector<cEdCmd> cmds, std::vector<cEdCond> conds = {}, int switchLetter = 0) {
  cEdFlow f;
  f.trigger = static_cast<std::uint8_t>(trigger);
  f.cmds = std::move(cmds);
  f.conds = std::move(conds);
  f.switchLetter = static_cast<std::uint8_t>(switchLetter);
  return f;
}

// A hero flow run while the key (0..18: 10 directions, then 9 buttons) is held.
inline cEdFlow WhileKey(int key, std::vector<cEdCmd> cmds) {
  cEdFlow f = Flow(0, std::move(cmds));
  f.keyConds.resize(1);
  f.keyConds[0].keys[static_cast<std::size_t>(key)] = 1;
  f.keyConds[0].anyTime = 1;
  f.keyMode = 1;  // runs while the key stays held
  return f;
}

// The main window: sounds and music written down, the replay dialogs
// answered at once (a save "chosen", an open cancelled).
inline std::vector<UINT>& DialogRequests() {
  static std::vector<UINT> requests;
  return requests;
}
inline LRESULT ReplayWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_GAME_SAVEREPLAY || msg == WM_GAME_OPENREPLAY) {
    DialogRequests().push_back(msg);
    DialogResult = msg == WM_GAME_SAVEREPLAY ? 1 : 0;
    DialogDone = 1;
    return 0;
  }
  return RecordingProc(hwnd, msg, wParam, lParam);
}

// Input of one frame: direction bits (1 left, 2 right, 4 up, 8 down) and buttons.
struct FrameInput {
  std::uint16_t direction = 0;
  std::uint16_t buttons = 0;
};

// The scripted input of the checks: walk right, jump now and then, walk
// back, stand; a few hundred frames.
inline FrameInput ScriptedInput(int frame) {
  FrameInput in;
  const int phase = frame % 240;
  if (phase < 90) in.direction = 2;
  else if (phase < 150) in.direction = 1;
  if (phase % 37 < 3) in.buttons = 1;
  return in;
}

struct ReplayStageTest : SceneTest {
  std::string hashPath;
  std::unique_ptr<gfxtest::GfxEnv> gfx;

  void SetUp() override {
    SceneTest::SetUp();
    // The frame is drawn (the death path runs while the hero is drawn).
    gfx = std::make_unique<gfxtest::GfxEnv>(gfxtest::kDD32);
    ASSERT_TRUE(gfx->ok);
    DestroyWindow(g_hwnd);
    g_hwnd = platform::CreateMessageWindow(ReplayWindowProc);
    DialogRequests().clear();
    Replay.Clear();
    PrevReplay.Clear();
    ResetReplaySaveKeysForTest();
    system.m_bReplay = 1;
    stage.outerExtents[0] = stage.outerExtents[1] = 2000;
    stage.hitCheckLevel = 2;
    stage.frameRate = 60;
    cEdChara& hero = stage.placedCharas[0];
    hero.maxHp = 10;
    hero.flows = {WhileKey(2, {Walk(3, 20, 0)}), WhileKey(1, {Walk(2, 20, 0)}), WhileKey(11, {Jump()})};
    for (int x : {9, 14}) stage.placedCharas.push_back(Walker(x));
    KeepLoadedCopies();
    hashPath = dir.path() + "/hash.txt";
    setenv("QUILLMOTH_STATEHASH", hashPath.c_str(), 1);
    ReopenStateHashForTest();
  }
  void TearDown() override {
    unsetenv("QUILLMOTH_STATEHASH");
    ReopenStateHashForTest();
    SceneTest::TearDown();
    gfx.reset();
  }

  // A computer character that draws v1 from 0..3 whenever it is free and
  // acts on it for a while: walk left, walk right, jump, or stand.
  static cEdChara Walker(int x) {
    cEdChara c;
    c.op = 1;
    c.graphic = 1;
    c.x = static_cast<std::uint16_t>(x);
    c.y = 8;
    c.maxHp = 5;
    c.flows = {Flow(0, {Code("v1 = rand(0, 3)"), Cmd(1, {}, 3)}, {}, 1),
               Flow(0, {Walk(2, 15, 4)}, {VarIs(1, 0)}, 2), Flow(0, {Walk(3, 15, 4)}, {VarIs(1, 1)}, 2),
               Flow(0, {Jump()}, {VarIs(1, 2)}, 2)};
    return c;
  }

  // The scene's first entry from another scene, as cScene::Init makes it.
  void Enter() {
    scene->ResetStageCounters();
    if (!IsPlayback()) scene->UseLife(Progress);
    scene->SetStage(0, 1);
    scene->SetState(kStageReady);
  }
  // One frame of the scene with device 0 holding `in`.
  void Frame(FrameInput in) {
    cInput& input = InputVector[0];
    input.m_wDirection = in.direction;
    input.m_wButtons = in.buttons;
    input.m_nKeypad = KeyBitsToKeypad(in.direction);
    input.m_nLatch = 0;
    scene->Run();
  }
  std::vector<std::string> HashLines() const {
    std::vector<std::string> lines;
    std::ifstream in(hashPath);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  void ClearHashLinesFile() { std::ofstream(hashPath, std::ios::trunc); }
  void ClearHashLines() {
    ClearHashLinesFile();
    ReopenStateHashForTest();
  }
};

}  // namespace replaytest


namespace replaytest {
// The parts of the state hashed one by one: which part two runs differ in.
inline std::vector<std::pair<std::string, std::uint64_t>> PartHashes(const cSceneStage& scene) {
  std::vector<std::pair<std::string, std::uint64_t>> out;
  auto part = [&](std::string name, const std::function<void(cStateHasher&)>& fn) {
    cStateHasher h;
    fn(h);
    out.emplace_back(std::move(name), h.Value());
  };
  part("scene", [&](cStateHasher& h) { scene.HashCounters(h); });
  const cSceneStage& c = scene;
  const std::int32_t fields[] = {c.State(), c.SubStep(), c.m_nStageChange, c.m_nHeroCount, c.m_nCurSubStep,
                                 c.m_nSubStepTotal, c.m_nTimeLeft, c.m_bNoTimeLimit, c.m_nFrameCount,
                                 c.m_nPlayedFrames, c.m_nPlayTime, c.m_nSeed, c.m_bDefeatCheck, c.m_nNextCharaId,
                                 c.m_nNextItemId, c.m_nNextShotId, c.m_nFramesSinceStart};
  for (std::size_t i = 0; i < std::size(fields); ++i)
    part("scene field " + std::to_string(i) + " = " + std::to_string(fields[i]), [&](cStateHasher& h) { h.Add(fields[i]); });
  part("scene shot tests", [&](cStateHasher& h) { h.Add(c.m_vecShotTest); });
  part("scene stage variables", [&](cStateHasher& h) { h.Add(c.m_vecStageVar); });
  part("scene appearance", [&](cStateHasher& h) { h.Add(c.m_vecAppearSwitch); });
  for (const cHero& c : HeroVector) part("hero", [&](cStateHasher& h) { HashState(h, c); });
  for (const cCpuChara& c : CharaList) {
    const std::string n = "chara " + std::to_string(c.id);
    part(n, [&](cStateHasher& h) { HashState(h, c); });
    part(n + " object", [&](cStateHasher& h) { HashState(h, static_cast<const cStageObj&>(c)); });
    part(n + " flows", [&](cStateHasher& h) { for (const cRunFlow& f : c.runFlows) HashState(h, f); });
    part(n + " definition", [&](cStateHasher& h) { HashState(h, c.def); });
    part(n + " item", [&](cStateHasher& h) { HashState(h, c.item); });
  }
  part("map", [&](cStateHasher& h) { HashState(h, LiveMap); });
  part("axes", [&](cStateHasher& h) {
    HashState(h, scene.m_AxisX);
    HashState(h, scene.m_AxisY);
  });
  part("progress", [&](cStateHasher& h) { HashState(h, Progress); });
  return out;
}
}  // namespace replaytest
