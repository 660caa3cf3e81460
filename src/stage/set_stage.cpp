// Building the live stage for an attempt: the stage's settings back from
// the copy taken at load, the records and seed of the attempt, the music,
// the scroll axes, the map, the objects, every per-attempt counter, and
// the stage-start trigger.
#include <algorithm>
#include <string>

#include "kit/game.h"
#include "kit/input.h"
#include "kit/menu_cursor.h"
#include "base/attempt_notices.h"
#include "base/checked_at.h"
#include "base/game_messages.h"
#include "base/log.h"
#include "base/shell_state.h"
#include "base/timing.h"
#include "chara/item_lists.h"
#include "data/data_context.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_loader.h"
#include "data/system/stage_settings.h"
#include "records/attempt_start.h"
#include "records/progress.h"
#include "records/replay_stage.h"
#include "records/shell_queries.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/palette.h"
#include "platform/os/messages.h"
#include "platform/os/text.h"
#include "display/live_map.h"
#include "stage/scene_stage.h"
#include "stage/set_stage.h"
#include "chara/sound_requests.h"
#include "stage/stage_objects.h"
#include "stage/stage_resources.h"
#include "stage/state_hash.h"

namespace {

void SetUpAxis(cScrollAxis& axis, int index, int view, int size, int extent, int cells, int pitch, int shift) {
  axis.axisIndex = index;
  axis.viewSize = view;
  axis.margin = 10;
  axis.cellCount = cells;
  axis.objectBound = static_cast<std::int32_t>(std::clamp<long long>(static_cast<long long>(extent) + 640,
                                                                        INT32_MIN, INT32_MAX));
  axis.shift = shift;
  axis.pitch = pitch;
  axis.base = 320;
  const long long limit = (static_cast<long long>(size) + 10) * 32;
  axis.limit = static_cast<std::int32_t>(std::clamp<long long>(limit, 0, INT32_MAX));
}

}  // namespace

void cSceneStage::SetStage(int bLoadStage, int bResetBgm) {
  // A play frame that restarts the stage hashes the attempt that played.
  FlushStateHash(*this);
  EndAttemptNotices();
  m_bBuilt = 0;
  ErrorLogF("In SetStage bLoadStage = %d", bLoadStage);
  DataContext& data = CurrentData();
  cStageData& stage = *data.liveStage;
  const bool playback = IsPlayback();
  m_nFramesSinceStart = 0;

  // 2. Lists.
  DropItemWorkingLists();
  m_vecGroupShot.assign(kGroupCount, {});
  m_vecGroupObj.assign(kGroupCount, {});
  ClearStageObjects(*this);

  // 3. The stage's settings as loaded.
  if (bLoadStage) {
    CopyChangeableParts(stage, StageSnapshot);
    if (!playback && !settings::KeepHeroEntry()) {
      const int hero = stage.FindHeroIndex();
      CheckedAt(stage.placedCharas, hero) = HeroDef;
    }
  }

  // 4. The attempt's records and random seed; a replay that cannot be
  // read again stops the set-up (the program is closing).
  {
    cStageDataSection section(stage, StageSnapshot);
    bool loaded = true;
    m_nSeed = StartAttemptRecords(playback, bLoadStage != 0, stage.stagePath, section, &loaded);
    if (!loaded) return;
  }

  // 5. The carried hero status.
  if (settings::StatusCarry(stage)) {
    StageCarryValues carry;
    const int hero = stage.FindHeroIndex();
    Progress.RestoreHeroStatus(0, CheckedAt(stage.placedCharas, hero), carry);
    if (carry.timeLimitSet) stage.timeLimit = carry.timeLimit;
    if (carry.musicSet) stage.music = carry.music;
  }

  // 6. Music.
  RequestStageMusic(bResetBgm, stage);

  // 7, 8.
  Game.m_nLastMenuBgm = 0;
  m_nNextCharaId = 0;
  m_nNextItemId = 0;
  m_nNextShotId = 0;
  stage.SetHitCheckLevel(stage.hitCheckLevel);

  // 9. Scroll axes.
  const cMapGeometry map = cLiveMap::GeometryFor(stage.width, stage.height);
  SetUpAxis(m_AxisX, 0, 640, stage.width, stage.outerExtents[0], map.columns, map.pitch, map.shift);
  m_AxisX.SetAutoScroll(stage.xScroll, stage.xAutoSpeed);
  m_AxisX.SetLimits(stage.xMin, stage.xMax, stage.xMinLimited, stage.xMaxLimited);
  SetUpAxis(m_AxisY, 1, 480, stage.height, stage.outerExtents[1], map.rows, map.rows, 0);
  m_AxisY.SetAutoScroll(stage.yScroll, stage.yAutoSpeed);
  m_AxisY.SetLimits(stage.yMin, stage.yMax, stage.yMinLimited, stage.yMaxLimited);

  // 10. The map; a size it cannot hold is refused as a failed allocation.
  if (!LiveMap.Build(stage)) {
    ErrorBoxF("%s", Sjis("メモリ不足により、ステージの初期設定に失敗しました！").c_str());
    PostMessageA(g_hwnd, WM_CLOSE, 0, 0);
    return;
  }

  // 11-13. The hero and the view.
  PlaceHero(*this);

  // 14, 15.
  CreateHeroSightMask();
  std::fill(m_vecStageVar.begin(), m_vecStageVar.end(), 0);
  m_vecStageVar.resize(kStageVariableCount, 0);
  data.stageVariables = &m_vecStageVar;
  // Conditions, status operations and expressions reach the common variables here.
  data.commonVariables = &Progress.m_vecVariable;
  ErrorLog("10");

  // 16, 17. Characters and items from their placements, then group lists.
  CreatePlacedObjects(*this);

  // 18. Removal switches.
  auto anySide = [](const cScreenMargin& m) { return (m.leftOn || m.rightOn || m.topOn || m.bottomOn) ? 1 : 0; };
  m_bRemoveChara = anySide(stage.margins[0]);
  m_bRemoveBlockChara = anySide(stage.margins[1]);
  m_bRemoveItem = anySide(stage.margins[2]);

  // 19. Display state.
  m_lstMsgWnd.clear();
  m_lstEffect.clear();
  m_ScrEffect = cScrEffectAnim{};
  m_ScreenColour = ScreenColourBlock{};
  m_Wait.reserved = 0;
  ReleasePictures();
  ReleaseMsgSurfaces();

  // 20-23. Counters.
  m_vecShotTest = StageShotTestFlags(stage.subSteps, settings::ShotTestCount(stage));
  m_nStageChange = 0;
  m_nBanner = 0;
  m_nBanner2 = 0;
  if (stage.timeLimitOn) {
    m_nTimeLeft = stage.timeLimit;
    m_bNoTimeLimit = 0;
  } else {
    m_nTimeLeft = 999;
    m_bNoTimeLimit = 1;
  }
  m_nFrameCount = 0;
  m_nPlayedFrames = 0;
  m_nPlayTime = 0;
  m_vecAppearSwitch.assign(kAppearanceSwitchCount, 0);
  m_nFramesSinceStart = 0;
  m_nCurSubStep = 0;
  m_nSubStepTotal = 0;

  // 24. Scores of the attempt. The stage score and the tallies carry the
  // finished parts of a chain; in playback they stay as the replay's
  // progress holds them, for the part was recorded with them. Test play
  // starts them from 0, and so does the attempt's start copy taken in step
  // 4, which its replay keeps: played back outside test play, the attempt
  // starts as it was recorded.
  Progress.m_nPartScore = 0;
  if (TestPlay && StartedWithStageFile()) {
    Progress.ClearStageTallies();
    if (!playback) StartProgress.ClearStageTallies();
  }
  Progress.SaveVariables();

  // 25-28.
  // Refresh also empties the key sequences, so that nothing pressed before
  // this attempt decides its first frames.
  for (cInput& input : InputVector) input.Refresh();
  ResetMenuCursor();
  TickCounter(0, static_cast<DWORD>(stage.frameRate > 0 ? stage.frameRate : 60));
  for (cStageBg& background : stage.backgrounds) {
    background.xOffset = 0;
    background.yOffset = 0;
  }
  if (DDConfig.nBpp == 8 && lpDDPalette != nullptr) {
    std::copy(std::begin(Palette), std::end(Palette), std::begin(PaletteBase));
    lpDDPalette->SetEntries(0, 256, PaletteBase);
  }
  Game.m_nFrameRate = stage.frameRate;

  // 29, 30. Default links, then the stage-start trigger.
  StartStageObjects(*this);

  // 31.
  m_bStatusBar = settings::StatusBarOn(stage);
  DDSetVirBackBuffer(0);
  ErrorLog("Out SetStage");
  m_bBuilt = 1;
}
