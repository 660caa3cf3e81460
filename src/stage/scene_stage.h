// The stage-play scene (kind 4): everything that lives only while a stage is
// played. An eight-state machine on the game thread: fade in, ready (start
// banners), play, pause menu, stage-end result, retry menu, game over,
// leave. Modal stops (game waits, messages, effects, the extra-life panel,
// the ranking view) run their frozen frames on thPause or thRanking while
// the game thread waits.
//
// Every member that decides the game's course is a plain value (the state
// hash reads them); links between objects are list positions or ids.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "kit/scene.h"
#include "chara/object_lists.h"
#include "chara/stage_services.h"
#include "data/system/menu_entry.h"
#include "records/ranking.h"
#include "media/gfx/gfx_types.h"
#include "display/effect_obj.h"
#include "display/msg_wnd.h"
#include "display/picture_obj.h"
#include "display/scr_effect_anim.h"
#include "stage/screen_colour.h"
#include "display/scroll_axis.h"
#include "stage/state_hasher.h"

class cChara;
class cCpuChara;
class cHero;
class cShot;
class cItem;
class cInput;
class cProgress;
class cRunFlow;

// The scene's states.
enum StageState {
  kStageFadeIn = 0,
  kStageReady = 1,
  kStagePlay = 2,
  kStagePause = 3,
  kStageEnd = 4,
  kStageRetry = 5,
  kStageGameOver = 6,
  kStageLeave = 7,
};

constexpr int kGroupCount = 8;
constexpr int kStageVariableCount = 1001;  // numbers 1..1000 are valid, index = number
constexpr int kAppearanceSwitchCount = 60;

// What a modal stop asks of PauseLoopProc. Written by the game thread before
// the loop thread starts and read by it; the atomics make the hand-over
// explicit.
struct StageWaitBlock {
  std::atomic<int> mode{0};
  std::atomic<int> keyDelay{0};   // frames before the decide key counts
  std::atomic<int> waitForKey{0};  // 1: ends on a fresh decide press
  std::atomic<int> frames{0};     // frames still to draw otherwise
  std::atomic<int> reserved{0};
};

class cSceneStage : public cScene {
 public:
  cSceneStage();
  ~cSceneStage() override;
  cSceneStage(const cSceneStage&) = delete;
  cSceneStage& operator=(const cSceneStage&) = delete;

  // A scene whose set-up did not complete only clears the screen until
  // the program closes.
  void Run() override;
  void Init() override;
  void FadeIn() override;
  void Leave() override;
  void SetFrameRate(int fps) override { m_nFps = fps; }
  bool RunsAbove60() const override;

  // --- states --------------------------------------------------------------
  void StateReady();
  void StatePlay();  // one play frame
  void StatePause();
  void StateStageEnd();
  void StateRetry();
  void StateGameOver();

  // SPACE held: sound 4, the state and sub-state saved for the pause menu; 1.
  int CheckPauseKey();

  // --- attempts ------------------------------------------------------------
  // Builds the live stage for an attempt (see set_stage.cpp).
  void SetStage(int bLoadStage, int bResetBgm);
  void ResetStageCounters();
  // Takes the life of an attempt: 1 when there was one (or lives are
  // unlimited, or the stage came from the start-up file), 0 when none is left.
  int UseLife(cProgress& p);
  void SetWait(int mode, int waitForKey, int frames, int noDelay);

  // --- drawing -------------------------------------------------------------
  // The frame into the back buffer; `frozen` draws without advancing anything.
  void Draw(int still, int frozen, int play, int caption);
  void DrawFrozen(int caption) { Draw(0, 1, 0, caption); }
  // The hero, and its death path once its defeat display has ended.
  void DrawHero(int a);
  // One computer character; 1 when its defeat display has just ended.
  int DrawChara(cCpuChara& c, int a);
  // The parts of the frame (stage_draw.cpp).
  void ScrollBackgrounds();
  void DrawBackgrounds(DDSURFACEDATA* target, int layer);
  void DrawMapLayer(DDSURFACEDATA* target, int layer);
  void DrawPictures(DDSURFACEDATA* target, int layer, int frozen);
  void DrawStatusBar(DDSURFACEDATA* target);
  void DrawTime(DDSURFACEDATA* target, int play);
  // The screen effect of this frame and the screen colour over it.
  void RunScrEffect(int frozen);
  void SetScreenColor(const std::int32_t (&params)[8]);
  void ApplyScreenColor(int frozen);

  // --- stage end -----------------------------------------------------------
  void EndStage();
  void AddTallies();
  // One extra-life icon in its modal wait; false when the program closes.
  bool ShowExtraLifeIcon();
  // The file of part `part` of the chain (an explicit next name first); 1
  // and its name when found, else 0 and "".
  int NextStageFile(std::string& name, int part);
  int IsLastStage(int part);
  bool LoadNextPart(int part);
  void ShowRanking();
  int DecideNextScene();

  // --- play frame helpers used while setting up -------------------------------
  void UpdateAppearance();
  int ApplyCharaDefeat(cChara& c, CpuCharaList& list);
  bool IsPlaceBlocked(cChara& obj);

  // --- the play frame (play_frame.cpp) ---------------------------------------
  void CountPlayTime();
  int CountDownTime(int step);
  int RunSubStep(int c);
  bool CheckCharaCond(cCpuChara& c);
  bool CheckItemCond(cItem& item);
  int CheckDefeats();
  int DefeatChara(cChara& c);
  int FrameCount() const { return m_nFrameCount; }
  // The members of the scene the state hash covers, in declaration order.
  void HashCounters(cStateHasher& h) const;

  // --- map collision and cell effects (map_collision.cpp) --------------------
  static int FindEdgeCell(const cChara& obj, int x1, int y1, int x2, int y2);
  static int FindFootCell(const cChara& obj);
  static int FindCornerCell(int left, int top, int right, int bottom, int group);
  int CollideX(cChara& obj);
  int CollideLeft(cChara& obj);
  int CollideRight(cChara& obj);
  int RecheckX(cChara& obj);
  int CollideY(cChara& obj);
  int CollideBottom(cChara& obj);
  int CollideTop(cChara& obj);
  int RecheckY(cChara& obj);
  void PushAtViewEdgeX(cChara& obj);
  int PushAtViewEdgeY(cChara& obj);
  int ApplyFloorEffect(cHero& hero);
  int TakeBlockItem(cHero& hero);
  void StickToGround(cChara& obj);

  // --- hits, riding, pick-ups (hit_tests.cpp, riding.cpp) --------------------
  int ResolveHits();
  int CollideCharas(cChara& c);
  void ResolveAcross(cChara& c, int axisFlag);
  bool OverlapsBlockChara(const cChara& obj);
  bool OverlapsBlockCharaExcept(const cChara& obj, int exceptId);
  bool StandsOnCarrier(const cChara& c);
  cChara* FindCarrierBelow(const cChara& c);
  bool IsCornered(const cChara& c, const double before[4]);
  int RideAlong(cChara& c);
  int CheckItemPickup(cHero& hero);
  // The characters' one look-up by id (chara_search.h).
  cChara* FindCharaById(int id);

  // --- removal while lists are walked (removal.cpp) ---------------------------
  // An object removed while a walk holds it is marked removed (unlinked at
  // once, skipped by every walk) and erased when the outermost walk ends.
  void RemoveChara(cCpuChara& c);
  void RemoveItem(cItem& item);
  void RemoveShot(cShot& shot);
  void PurgeRemoved();
  class WalkGuard {
   public:
    explicit WalkGuard(cSceneStage& scene) : scene_(scene) { ++scene_.m_nWalkDepth; }
    ~WalkGuard() {
      if (--scene_.m_nWalkDepth == 0) scene_.PurgeRemoved();
    }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

   private:
    cSceneStage& scene_;
  };

 private:
  void HeroDeathEnding();
  bool FrameEndingResult(int result);
  int FlowDeath(cCpuChara& c);
  int HardDeath(cCpuChara& c);
  struct MoveOutcome {
    bool killed = false;
    bool leaves = false;
  };
  MoveOutcome MoveAndCollide(cCpuChara& c);
  int SettleMove(cCpuChara& c, bool killed, bool leaves);
  int PassBlockCharas();
  int PassOtherCharas();
  int HeroStep(cHero& hero);
  void StepShots(int c);
  void RemoveOutOfRange();
  int ShotsAgainstCharas();
  int CharasAgainstCharas();
  void ShotsAgainstShots();
  int CollideCharasScreenBound(cChara& c);

 public:

  // --- stage resources -----------------------------------------------------
  void BuildShotSheets();
  void LoadSpecialImages();
  void LoadSwordImages();
  void LoadEffectImages();
  void ReleasePictures();
  void ReleaseMsgSurfaces();

  // --- group lists ---------------------------------------------------------
  // The group list of a group number (0..7); others through CheckedAt.
  CharaGroup& GroupObjects(int group);
  ShotGroup& GroupShots(int group);
  // Takes a computer character out of every list: unlinked, out of its
  // group list, erased from the character list.
  void RemoveChara(CpuCharaList::iterator it);

  // Whether SetStage has built the stage; a scene that is not built only
  // clears the screen until the program closes.
  bool Built() const { return m_bBuilt != 0; }
  int SubStep() const { return m_nSubStep; }
  void SetState(int state) { m_nState = state; }
  void SetSubStep(int subStep) { m_nSubStep = subStep; }

  // --- fields, in the design's order ----------------------------------------
  std::int32_t m_nSavedState = 0;
  std::int32_t m_nSavedSubStep = 0;
  std::int32_t m_nStageChange = 0;  // 1 ends the stage, 2 kills the hero
  cScrollAxis m_AxisX;
  cScrollAxis m_AxisY;
  std::vector<CharaGroup> m_vecGroupObj;  // the hero and computer characters by group
  std::vector<ShotGroup> m_vecGroupShot;
  std::list<cMsgWnd> m_lstMsgWnd;
  std::list<cEffectObj> m_lstEffect;
  std::list<cPictureObj> m_lstPicture;
  cScrEffectAnim m_ScrEffect;       // number 0: no screen effect runs
  ScreenColourBlock m_ScreenColour;  // transparency 255 at rest
  StageWaitBlock m_Wait;
  std::atomic<int> m_bClosing{0};  // WM_CLOSE arrived while thPause ran
  std::int32_t m_nHeroCount = 0;
  std::int32_t m_nCurSubStep = 0;
  std::int32_t m_nSubStepTotal = 0;
  std::vector<std::int32_t> m_vecShotTest;  // per sub-step: shots tested against characters
  std::int32_t m_nTimeLeft = 0;
  std::int32_t m_bNoTimeLimit = 0;
  std::int32_t m_nFrameCount = 0;
  std::int32_t m_nPlayedFrames = 0;
  std::int32_t m_nPlayTime = 0;  // 1/100 s
  std::int32_t m_nBanner = 0;
  std::int32_t m_nBanner2 = 0;
  std::int32_t m_nSeed = 0;
  std::atomic<int> m_bButtonGate{0};  // held buttons read as released while set
  std::int32_t m_bDefeatCheck = 0;
  std::vector<std::int32_t> m_vecStageVar;     // kStageVariableCount
  std::vector<std::uint8_t> m_vecAppearSwitch;  // kAppearanceSwitchCount
  std::int32_t m_nNextCharaId = 0;
  std::int32_t m_nNextItemId = 0;
  std::int32_t m_nNextShotId = 0;
  std::int32_t m_bRemoveChara = 0;
  std::int32_t m_bRemoveBlockChara = 0;
  std::int32_t m_bRemoveItem = 0;
  // What the launched characters and items in CharaList and ItemList hold,
  // for the launch bound.
  std::size_t m_nLaunchedBytes = 0;
  // What the shots in ShotList hold, their hit lists included, for the shot bound.
  std::size_t m_nShotBytes = 0;
  std::vector<std::int32_t> m_vecChangedCell;  // cells toggled by launched blocks; lives with the scene
  std::int32_t m_nFramesSinceStart = 0;
  std::int32_t m_nNextPart = 0;
  std::string m_strNextStage;
  std::int32_t m_bNewRanking = 0;
  std::vector<std::int32_t> m_vecRankPos;     // 5, -1 no place
  std::vector<std::int32_t> m_vecResultScore;  // 5
  std::string m_strEntryName;
  std::int32_t m_bRankingShown = 0;
  std::int32_t m_bStatusBar = 0;
  std::vector<cCmd> m_vecPauseMenu;

  // The running context of flows (not game state: they point at what runs now).
  cChara* m_pCurChara = nullptr;
  cRunFlow* m_pCurFlow = nullptr;

  // Not part of the design's list: the frame rate the frame step measured,
  // and whether SetStage completed.
  std::int32_t m_nFps = 0;
  std::int32_t m_bBuilt = 0;
  // Walks of the object lists in progress (removal defers erasing meanwhile),
  // and the in-hits flag (commands then only flag shots as consumed).
  std::int32_t m_nWalkDepth = 0;
  // Lists holding objects marked removed that the next purge sweeps.
  std::uint8_t m_bPurgeCharas = 0, m_bPurgeItems = 0, m_bPurgeShots = 0;
  std::int32_t m_bInHits = 0;
  // A hit pass ended early: a shot may still owe the removal of its hit.
  bool m_bShotHitRemovalOwed = false;
};

// The scene of kind 4 while it exists (cGame keeps it in g_pSceneStage).
cSceneStage* StageScene();

// Menu and banner positions of the states: {x, y, 0, 0}.
struct StagePosition {
  int x, y, z, w;
};
extern StagePosition PauseMenuPos;
extern StagePosition RetryMenuPos;
extern StagePosition RankingViewPos;

// The modal loops' thread procedures; the argument is the scene.
unsigned PauseLoopProc(void* scene);
// One frame of a pause loop's wait block on its private input (polled,
// history pushed, buttons latched): 1 when the loop ends, 0 when the
// frame is drawn.
int PauseLoopStep(cSceneStage& scene, cInput& input);
unsigned RankingLoopProc(void* scene);
// Starts PauseLoopProc on thPause for the wait block already written, and
// waits for it; what every modal stop does.
void RunPauseLoop(cSceneStage& scene);
