// The game manager: owns the scenes (at most one object per kind), knows
// the current and next scene kind, and runs one frame each time the game
// thread calls Frame.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/os/win_types.h"

class cScene;
class cInput;

// Scene kinds.
constexpr int kSceneTitle = 0;
constexpr int kSceneWorldMap = 1;
constexpr int kSceneMapMenu = 2;
constexpr int kSceneChallenge = 3;
constexpr int kSceneStage = 4;
constexpr int kSceneOption = 5;
constexpr int kSceneKinds = 6;

class cGame {
 public:
  ~cGame();

  // One frame; 0 when lost surfaces cannot be restored.
  int Frame();
  // Makes the scene of `kind` the only one that exists.
  void SwitchScene(int kind);
  void DeleteScenes();
  void Present();
  bool RestoreLostSurfaces();
  void PollInput(std::vector<cInput>& inputs);
  void PlayMenuBgm(int entry, int loop, int slot);

  // The scene of a kind, or null.
  cScene* Scene(int kind) const;

  cScene* m_pScene[kSceneKinds] = {};  // slots: title, world map, map menu, challenge, options, stage
  int m_nKind = 0;
  int m_nNextKind = 0;
  int m_nKindLeft = 0;
  int m_nTitleChoice = 0;
  int m_nPlayMode = 0;
  int m_nChallengeCursor = 0;
  int m_nChallengeScroll = 0;
  int m_nRankingOn = 0;
  int m_nFrameRate = 0;
  int m_nFadeSpeed = 0;
  int m_nLastMenuBgm = 0;
  int m_nLastMenuBgmLoop = 0;
};

extern cGame Game;
extern cScene* g_pSceneStage;
// The frames of the run: the game's frame step and every frame a modal loop
// draws count one each.
extern std::atomic<std::uint32_t> FrameCount;
// A run of QUILLMOTH_FRAMES=N counts N frames and then waits for its close:
// true once N are counted, wherever the count got there (the frame step or
// a modal loop); each thread that finds it so posts the close once.
bool RunFramesDone();
extern int FpsValue;
extern DWORD FrameTimeMs;

// Runs `body`; a thrown text (const char*, std::string or an exception)
// goes to ErrorLogClose, which posts WM_CLOSE. Returns false when one was thrown.
bool RunCatchingTexts(const std::function<void()>& body);
