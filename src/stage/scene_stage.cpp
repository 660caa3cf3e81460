/*
 * Builds, runs and tears down the stage-play scene. The constructor sizes the per-scene vectors,
 * installs the eight state handlers in StageState order and marks the scene unstarted with state
 * -1. The first Run calls Init, which loads the numbered surfaces and sets up the stage, and then
 * enters the fade-in. Init loads every stage surface on a first entry, but keeps unchanged
 * pictures when the scene left was also a stage. A failed load posts WM_CLOSE and leaves the scene
 * unbuilt. Leave fades out, may restart a session from a stage file, and hands over to the next
 * scene kind.
 */
#include "stage/scene_stage.h"

#include <cstring>

#include "kit/game.h"
#include "kit/menu_cursor.h"
#include "chara/sprite_source.h"
#include "base/attempt_notices.h"
#include "base/checked_at.h"
#include "base/game_messages.h"
#include "base/shell_state.h"
#include "data/data_context.h"
#include "data/stage/stage_data.h"
#include "data/system/stage_settings.h"
#include "records/attempt_start.h"
#include "records/progress.h"
#include "records/ranking.h"
#include "records/shell_queries.h"
#include "media/gfx/fades.h"
#include "media/gfx/fill.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/palette.h"
#include "media/gfx/surface.h"
#include "media/gfx/surface_table.h"
#include "platform/os/messages.h"
#include "stage/kept_surfaces.h"
#include "kit/shell_hooks.h"
#include "stage/stage_objects.h"
#include "stage/stage_resources.h"

StagePosition PauseMenuPos{320, 272, 0, 0};
StagePosition RetryMenuPos{320, 272, 0, 0};
StagePosition RankingViewPos{184, 64, 0, 0};

namespace {

// The numbered surfaces of stage play: 2..47, 49, 51, 55..70.
std::vector<int> StageSurfaceNumbers() {
  std::vector<int> numbers;
  for (int n = 2; n <= 47; ++n) numbers.push_back(n);
  numbers.push_back(49);
  numbers.push_back(51);
  for (int n = 55; n <= 70; ++n) numbers.push_back(n);
  return numbers;
}

// The eight background records are surfaces 55..62, inside the 55..70 range that
// StageSurfaceNumbers loads.
constexpr int kFirstBackground = 55;
constexpr int kBackgroundSlots = 8;

// The stage's background pictures go into the creation records of the
// eight background surfaces: a picture entry (kind word 0) names its file,
// every other slot none.
void SetBackgroundRecords(const cStageData& stage) {
  for (int i = 0; i < kBackgroundSlots; ++i) {
    DDSURFACEINFO& info = SurfaceInfoTable[kFirstBackground + i];
    // A slot past the stage's background count, or one with a non-zero fill, gets an empty file
    // name. For example, with 3 picture backgrounds, slots 3..7 (surfaces 58..62) are cleared.
    const bool picture = i < static_cast<int>(stage.backgrounds.size()) && stage.backgrounds[i].fill == 0;
    if (!picture) {
      CopyFixedText(info.szFileName, "");
      continue;
    }
    const std::string& name = stage.backgrounds[static_cast<std::size_t>(i)].picture;
    CopyFixedText(info.szFileName, name.c_str());
    // The oversize result is checked against 640x480 and becomes the record's memory kind; it
    // stays 0 if the call writes nothing.
    int oversize = 0;
    DDIsBitmapOversize(oversize, name.c_str(), 640, 480);
    info.nMemoryKind = oversize;
  }
}

bool LoadSurfaceNumbers(const std::vector<int>& numbers) {
  // Init treats a false result as fatal.
  return DDLoadSurfaces(SurfaceTable, numbers.data(), static_cast<int>(numbers.size()));
}

}  // namespace

// A static_cast of g_pSceneStage, so it is null when that pointer is null.
cSceneStage* StageScene() { return static_cast<cSceneStage*>(g_pSceneStage); }

cSceneStage::cSceneStage()
    : m_vecGroupObj(kGroupCount),
      m_vecGroupShot(kGroupCount),
      m_vecStageVar(kStageVariableCount, 0),
      m_vecAppearSwitch(kAppearanceSwitchCount, 0),
      m_vecRankPos(kRankingKindCount, -1),
      m_vecResultScore(kRankingKindCount, 0) {
  m_Wait.reserved = 0;
  // Entries follow StageState order, so state n runs entry n: for example, kStagePlay (2) runs
  // StatePlay.
  SetStateTable({
      static_cast<StateHandler>(&cSceneStage::FadeIn),
      static_cast<StateHandler>(&cSceneStage::StateReady),
      static_cast<StateHandler>(&cSceneStage::StatePlay),
      static_cast<StateHandler>(&cSceneStage::StatePause),
      static_cast<StateHandler>(&cSceneStage::StateStageEnd),
      static_cast<StateHandler>(&cSceneStage::StateRetry),
      static_cast<StateHandler>(&cSceneStage::StateGameOver),
      static_cast<StateHandler>(&cSceneStage::Leave),
  });
  // -1 is outside the table; Run sees it and calls Init first.
  m_nState = -1;
  AttachCharaWorld(*this);
  // The first SetStage then always asks for the stage's music.
  Progress.StageBgmIndex = 0;
}

// The data-context pointers are cleared only when they still point at this scene's stage variables
// or at Progress's variables, so pointers set elsewhere are left alone.
cSceneStage::~cSceneStage() {
  EndAttemptNotices();
  ReleaseStagePictures();
  ClearStageObjects(*this);
  DetachCharaWorld();
  if (CurrentData().stageVariables == &m_vecStageVar) CurrentData().stageVariables = nullptr;
  if (CurrentData().commonVariables == &Progress.m_vecVariable) CurrentData().commonVariables = nullptr;
}

bool cSceneStage::RunsAbove60() const {
  const cStageData* stage = CurrentData().liveStage;
  // False while no live stage is loaded.
  return stage != nullptr && stage->frameRate > 60;
}

void cSceneStage::Run() {
  if (m_nState == -1) {
    // The state becomes kStageFadeIn whether or not Init built the stage; Built() then decides
    // what runs.
    RunCatchingTexts([this] { Init(); });
    m_nState = kStageFadeIn;
  }
  // An unbuilt scene only clears the back buffer, and only once DirectDraw has started; it never
  // reaches the state table.
  if (!Built()) {
    if (DDStarted) DDClear(&BackBuffer, 16);
    return;
  }
  cScene::Run();
}

void cSceneStage::Init() {
  m_bBuilt = 0;
  // Both vectors already have kRankingKindCount entries from the constructor, so these resizes
  // change nothing at that size.
  m_vecRankPos.resize(kRankingKindCount, 0);
  m_vecResultScore.resize(kRankingKindCount, 0);
  SelectSheetSurfaces();
  // The background file names must be in the surface records before either load path below reads
  // them.
  SetBackgroundRecords(*CurrentData().liveStage);
  bool loaded;
  std::vector<int> backgrounds;
  for (int i = 0; i < kBackgroundSlots; ++i) backgrounds.push_back(kFirstBackground + i);
  // m_nKindLeft is the kind of the scene just left. Any kind other than the stage scene means a
  // full load and fresh counters.
  if (Game.m_nKindLeft != kSceneStage) {
    loaded = LoadSurfaceNumbers(StageSurfaceNumbers());
    if (loaded) {
      NoteNumberedLoaded(backgrounds);
      BuildShotSheets();
      LoadSpecialImages();
      LoadSwordImages();
      LoadEffectImages();
      ResetStageCounters();
      // A replay's progress holds the lives of its attempt, its life taken.
      if (!IsPlayback()) UseLife(Progress);
    }
  } else {
    // The next stage: the pictures it shares with the last are kept.
    loaded = LoadNumberedKeepingUnchanged(backgrounds);
  }
  // SetStage is skipped, so m_bBuilt stays 0 and Run only clears the screen.
  if (!loaded) {
    PostMessageA(g_hwnd, WM_CLOSE, 0, 0);
    return;
  }
  // bLoadStage is 1 only when the previous scene was also a stage; the music reset is always asked
  // for.
  SetStage(Game.m_nKindLeft == kSceneStage ? 1 : 0, 1);
  ResetMenuCursor();
  m_nSubStep = 0;
}

void cSceneStage::FadeIn() {
  DrawFrozen(1);
  // DDFadeIn returns true once the fade completes. Until then, each frame draws a frozen picture
  // and the scene stays in this state.
  if (DDFadeIn(PaletteBase, 0, 255, 0, 0, 0, Game.m_nFadeSpeed, Palette, 0)) m_nState = kStageReady;
}

void cSceneStage::Leave() {
  // Nothing else happens until the fade-out has finished.
  if (!DDFadeOut(PaletteBase, 0, 255, 0, 0, 0, Game.m_nFadeSpeed, Palette, 0)) return;
  if (DDStarted) DDClear(&BackBuffer, 16);
  // A session restarts from the stage's file when a stage file is played with no chain running, or
  // when the program started with one. A failed restart closes the window.
  if ((IsStageFilePlay() && Progress.StageChain == 0) || StartedWithStageFile()) {
    Progress.StageChain = 0;
    const cStageData* stage = CurrentData().liveStage;
    const std::string path = stage != nullptr ? stage->stagePath : std::string();
    if (!StartSessionFromStageFile(path, 0)) PostMessageA(g_hwnd, WM_CLOSE, 0, 0);
  }
  Game.m_nFrameRate = 60;
  Game.m_nKind = Game.m_nNextKind;
  // Marking the stage scene as the kind left makes the next Init of a stage scene take the
  // keep-unchanged path, and state -1 makes Run call Init again.
  Game.m_nKindLeft = kSceneStage;
  m_nState = -1;
}

void cSceneStage::ResetStageCounters() {
  cProgress& p = Progress;
  const bool playback = IsPlayback();
  // The course value is written into its variable only outside playback; CheckedAt bounds the
  // index.
  if (!playback && p.m_bCourse != 0) CheckedAt(p.m_vecVariable, p.m_nCourseVar) = p.m_nCourseValue;
  // In playback the lives are those of the replayed attempt (its progress
  // as it stood when the attempt started), whichever attempt it was.
  if (!playback) p.m_nLivesLeft = p.m_nLivesAtStart;
  // So are the stage score and the tallies: those of the finished parts
  // before the replayed one.
  if (!playback) p.ClearStageTallies();
  p.m_nPartScore = 0;
  p.m_bNextStart = 0;
  m_AxisX.position = 0.0;
  m_AxisY.position = 0.0;
  m_nSubStep = 0;
  m_nBanner = 0;
  m_nBanner2 = 0;
  m_bButtonGate = 0;
  m_nTimeLeft = 0;
  m_bRankingShown = 0;
  m_lstMsgWnd.clear();
  if (!playback) ClearReplays();
  // A start-up stage file always plays as part 1.
  if (StartedWithStageFile()) p.m_nPartNumber = 1;
  if (Game.m_nRankingOn)
    LoadRankingFile(Ranking, CurrentPlayMode(), p.m_strStageName, p.m_bCourse, p.m_nCourseVar, p.m_nCourseValue);
}

int cSceneStage::UseLife(cProgress& p) {
  // The order matters. A start-up stage file and kUnlimitedLives never consume a life. Otherwise,
  // no lives left returns 0 without lowering the count, while 2 lives become 1 and the call
  // returns 1.
  if (StartedWithStageFile()) return 1;
  if (p.m_nLivesLeft == kUnlimitedLives) return 1;
  if (p.m_nLivesLeft < 1) return 0;
  --p.m_nLivesLeft;
  return 1;
}

void cSceneStage::SetWait(int mode, int waitForKey, int frames, int noDelay) {
  m_Wait.mode = mode;
  m_Wait.waitForKey = waitForKey;
  m_Wait.frames = frames;
  m_Wait.reserved = 0;
  // For example, SetWait(kWaitMessage, 1, 0, 0) gives a 10-frame key delay. Setting noDelay to 1,
  // or waitForKey to 0, gives 0.
  m_Wait.keyDelay = (waitForKey && mode == kWaitMessage && noDelay == 0) ? 10 : 0;
}

// CheckedAt bounds the group number against the eight group lists.
CharaGroup& cSceneStage::GroupObjects(int group) { return CheckedAt(m_vecGroupObj, group); }
ShotGroup& cSceneStage::GroupShots(int group) { return CheckedAt(m_vecGroupShot, group); }
