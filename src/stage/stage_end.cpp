// The end of a cleared stage: the tallies and extra lives, the ranking
// positions and entry, the next part of a chain and the scene that follows.
#include <algorithm>
#include <cstdint>
#include <string>

#include "kit/game.h"
#include "kit/menu_cursor.h"
#include "base/checked_at.h"
#include "base/log.h"
#include "base/path_helpers.h"
#include "base/shell_state.h"
#include "base/thread.h"
#include "chara/chara_math.h"
#include "chara/hero.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_loader.h"
#include "data/system/stage_settings.h"
#include "data/system/system_data.h"
#include "records/attempt_start.h"
#include "records/option_data.h"
#include "records/progress.h"
#include "records/ranking.h"
#include "records/shell_queries.h"
#include "records/world_map_rules.h"
#include "platform/os/clock.h"
#include "platform/os/messages.h"
#include "display/msg_wnd.h"
#include "stage/scene_stage.h"
#include "chara/sound_requests.h"
#include "stage/stage_display_host.h"
#include "stage/stage_end_rules.h"
#include "stage/stage_objects.h"

namespace {

constexpr int kExtraLifeIconFrames = 30;
constexpr std::int32_t kMostLives = 99;  // extra lives stop here

int PlayModeRankingSwitch(int playMode, int kind) {
  const cSystemData& system = settings::System();
  if (playMode < 0 || static_cast<size_t>(playMode) >= system.m_vecRankingRule.size()) return 0;
  const cRankingRule& rule = system.m_vecRankingRule[static_cast<size_t>(playMode)];
  if (kind < 0 || static_cast<size_t>(kind) >= rule.kinds.size()) return 0;
  return rule.kinds[static_cast<size_t>(kind)] != 0;
}

int StageRankingSwitch(int kind) {
  const cStageData& stage = settings::Stage();
  if (kind < 0 || static_cast<size_t>(kind) >= stage.rankings.size()) return 0;
  return stage.rankings[static_cast<size_t>(kind)] != 0;
}

}  // namespace

int ExtraLivesFor(std::int32_t previous, std::int32_t score, std::int32_t step) {
  if (step == 0) return 0;
  // Integer division as the tallies are kept (a negative step divides too);
  // INT_MIN / -1 cannot arise from 32-bit scores in 64 bits.
  const std::int64_t n = static_cast<std::int64_t>(score) / step - static_cast<std::int64_t>(previous) / step;
  return static_cast<int>(std::clamp<std::int64_t>(n, INT32_MIN, INT32_MAX));
}

std::int32_t LivesAfterExtraLife(std::int32_t lives) {
  // Lives stop growing at 99, but a project that starts above 99 keeps its count.
  return lives < kMostLives ? lives + 1 : lives;
}

void cSceneStage::EndStage() {
  // One line per cleared stage: what a headless run's log shows of its end.
  GameLog("Stage clear : result %d, next part %d, next stage %s", m_nStageChange, m_nNextPart,
          m_strNextStage.c_str());
  SendSoundRequest(14);
  AddTallies();
  m_bRankingShown = 0;
  m_bNewRanking = 0;
  m_vecRankPos.assign(kRankingKindCount, -1);
  if (!StartedWithStageFile()) {
    if (Game.m_nRankingOn == 0) return;
    if (!IsLastStage(m_nNextPart)) return;
  }
  m_vecResultScore = {Progress.m_nStageScore, Progress.m_nTimeTally, Progress.m_nClearTimeTally,
                      Progress.m_nHpTally, Progress.m_nSpTally};
  if (TestPlay) return;
  for (int k = 0; k < kRankingKindCount; ++k) {
    if (!PlayModeRankingSwitch(CurrentPlayMode(), k) || !StageRankingSwitch(k)) continue;
    const int pos = CheckedAt(Ranking.m_vecTable, k).FindInsertPos(CheckedAt(m_vecResultScore, k));
    CheckedAt(m_vecRankPos, k) = pos;
    if (pos != -1) m_bNewRanking = 1;
  }
}

void cSceneStage::AddTallies() {
  const std::int32_t previous = Progress.m_nStageScore;
  Progress.m_nStageScore = WrapAdd(Progress.m_nStageScore, Progress.m_nPartScore);
  if (m_bNoTimeLimit == 0) Progress.m_nTimeTally = WrapAdd(Progress.m_nTimeTally, m_nTimeLeft);
  Progress.m_nClearTimeTally = WrapAdd(Progress.m_nClearTimeTally, m_nPlayTime);
  if (!HeroVector.empty()) {
    const cHero& hero = HeroVector.front();
    Progress.m_nHpTally = WrapAdd(Progress.m_nHpTally, hero.hp);
    Progress.m_nSpTally = WrapAdd(Progress.m_nSpTally, hero.sp);
  }

  if (Progress.m_nLivesLeft == kUnlimitedLives || !settings::ExtraLifeOn()) return;
  const int lives = ExtraLivesFor(previous, Progress.m_nStageScore, settings::ExtraLifeStep());
  // One icon a life while the lives can still grow; at 99 the rest of the
  // gain shows in one icon, so a huge gain never holds the game in icons.
  for (int i = 0; i < lives; ++i) {
    const bool rest = Progress.m_nLivesLeft >= kMostLives;
    Progress.m_nLivesLeft = LivesAfterExtraLife(Progress.m_nLivesLeft);
    if (!ShowExtraLifeIcon() || rest) return;
  }
}

bool cSceneStage::ShowExtraLifeIcon() {
  SendSoundRequest(15);
  MsgWndParams icon;
  icon.kind = 3;
  icon.positionKind = 4;
  icon.screenFixed = 1;
  icon.closeMode = 2;
  icon.frames = kExtraLifeIconFrames;
  icon.modal = 1;
  icon.noOpening = 1;
  cStageDisplayHost host(*this);
  m_lstMsgWnd.emplace_back(icon, host);
  const cMsgWnd* shown = &m_lstMsgWnd.back();
  SetWait(kWaitExtraLife, 0, kExtraLifeIconFrames, 0);
  RunPauseLoop(*this);
  // The draw may already have removed the finished icon: look it up by
  // identity among the windows that are still there.
  for (auto it = m_lstMsgWnd.begin(); it != m_lstMsgWnd.end(); ++it) {
    if (&*it != shown) continue;
    it->ReleaseSurface(host);
    m_lstMsgWnd.erase(it);
    break;
  }
  if (m_bClosing) {
    PostMessageA(g_hwnd, WM_CLOSE, 0, 0);
    return false;
  }
  while (!AppActive && !m_bClosing) IdleUntilWoken();
  return true;
}

int cSceneStage::NextStageFile(std::string& name, int part) {
  name.clear();
  if (!Progress.StageChain || part == 0) return 0;
  std::string wanted;
  if (!m_strNextStage.empty()) {
    // A name the game data gives may not lead out of the game folder.
    wanted = m_strNextStage.substr(0, m_strNextStage.size() - 1) + "." + kStageExtension;
    if (!AcceptGameDataName(wanted)) return 0;
  } else {
    // The next part beside the current one, wherever the player found that.
    const std::string& stage = Progress.m_strStageName;
    const std::string base = stage.empty() ? stage : stage.substr(0, stage.size() - 1);
    wanted = base + "-" + std::to_string(part) + "." + kStageExtension;
  }
  std::string found;
  if (!FindLatestNumbered(found, wanted, kStageExtension)) return 0;
  name = found;
  return 1;
}

int cSceneStage::IsLastStage(int part) {
  std::string name;
  return NextStageFile(name, part) ? 0 : 1;
}

// The next part of the chain, loaded in place; true when it loaded.
bool cSceneStage::LoadNextPart(int part) {
  if (!Progress.StageChain || part == 0) return false;
  Progress.m_nPartNumber = part;
  std::string name;
  if (!NextStageFile(name, part)) return false;
  if (!LoadStageFile(name.c_str(), 1, &StageSnapshot, &HeroDef)) {
    // A chain whose next part exists but does not load cannot go on; it
    // is not taken for the end of the chain (that would mark it cleared).
    PostMessageA(g_hwnd, WM_CLOSE, 0, 0);
    return false;
  }
  ClearReplays();
  return true;
}

int cSceneStage::DecideNextScene() {
  if (settings::StatusStore() && !HeroVector.empty()) {
    const cHero& hero = HeroVector.front();
    Progress.StoreHeroStatus(0, hero.def, hero.hp, hero.sp, hero.def.appearEffect, hero.def.appearValueA,
                             hero.def.appearValueB, m_nTimeLeft, Progress.m_nLivesLeft, Progress.StageBgmIndex);
  }
  const std::int32_t saved = Progress.m_nPartNumber;
  switch (Game.m_nTitleChoice) {
    case 0:
    case 1: {
      if (LoadNextPart(m_nNextPart)) return kSceneStage;
      CheckedAt(Progress.m_vecSwitch, Progress.m_nClearNumber) = 1;
      Progress.RecordStageResult(Progress.m_strStageName, Progress.m_strRecordKey, Progress.m_bCourse,
                                 Progress.m_nCourseVar, Progress.m_nCourseValue, Progress.m_nStageScore);
      switch (ChosenMapEntryAfterClear()) {
        case 2:
          MenuCursor.Top().row = Game.m_nTitleChoice;
          return kSceneTitle;
        case 1:
          Progress.StartNextRound();
          Progress.m_nPartNumber = saved;
          return kSceneWorldMap;
        default:
          Progress.m_nPartNumber = saved;
          return kSceneWorldMap;
      }
    }
    case 2: {
      if (LoadNextPart(m_nNextPart)) return kSceneStage;
      cCourseRecord& course = CheckedAt(Progress.m_vecCourse, Progress.m_nClearNumber - 1);
      course.m_bCleared = 1;
      if (Progress.m_nStageScore > course.m_nBestTotal) {
        Progress.m_nBestTotal =
            WrapAdd(Progress.m_nBestTotal, WrapSub(Progress.m_nStageScore, course.m_nBestTotal));
        course.m_nBestTotal = Progress.m_nStageScore;
      }
      if (Progress.m_nCoursesOpen <= Progress.m_nClearNumber) {
        const std::int64_t open = static_cast<std::int64_t>(Progress.m_nClearNumber) + 1;
        Progress.m_nCoursesOpen =
            static_cast<std::int32_t>(std::min<std::int64_t>(open, settings::System().m_nCourseCount));
      }
      Progress.SaveChallenge();
      Progress.m_nPartNumber = saved;
      return kSceneChallenge;
    }
    case 3:
      if (Progress.StageChain && !StartedWithStageFile()) {
        if (LoadNextPart(m_nNextPart)) return kSceneStage;
        Progress.m_nPartNumber = saved;
        return kSceneTitle;
      }
      Progress.m_bNextStart = 0;
      return kSceneStage;
    case 4:
      Progress.RestoreVariables(1);
      return kSceneStage;
    default:
      return kSceneChallenge;
  }
}

void cSceneStage::ShowRanking() {
  if (Game.m_nRankingOn == 0 || !m_bNewRanking || m_bRankingShown) return;
  const int mode = OptionData.m_nRegisterMode;
  if (mode == 0 || mode == 2) {
    m_strEntryName = Progress.m_strPlayerName;
    // A dialog that could not run to its end enters nothing: the program is closing.
    if (!RequestNameEntry()) return;
    Progress.m_strPlayerName = m_strEntryName;
  } else {
    m_strEntryName = OptionData.m_strName;
  }
  SendSoundRequest(16);
  for (int k = 0; k < kRankingKindCount; ++k) {
    if (CheckedAt(m_vecRankPos, k) == -1) continue;
    CheckedAt(Ranking.m_vecTable, k).Insert(m_strEntryName, CheckedAt(m_vecResultScore, k));
  }
  SaveRankingFile(Ranking, CurrentPlayMode(), Progress.m_strStageName, Progress.m_bCourse, Progress.m_nCourseVar,
                  Progress.m_nCourseValue);
  m_bRankingShown = 1;
  if (!thRanking.Start(RankingLoopProc, this)) return;
  thRanking.PingUntilAccepted();
  thRanking.Wait();
}

std::string* StageRegistrationName() {
  cSceneStage* scene = StageScene();
  return scene ? &scene->m_strEntryName : nullptr;
}
