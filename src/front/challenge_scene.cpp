/*
 * Runs the challenge course list as three states: fade in, the main list, and leave. Init restores
 * the cursor and scroll kept in Game, selects the course under the cursor and builds the panel
 * surface. MainState moves the cursor and redraws the panel when the course changes or a ranking
 * key acts. On confirm it loads the course's first stage file and sets up Progress before leaving.
 * The cursor is blitted over the panel each frame. UpdateCounts runs before rows are drawn or the
 * cursor moves, because both depend on the course count and visible rows.
 */
#include "front/challenge_scene.h"

#include <algorithm>
#include <climits>

#include "kit/game.h"
#include "kit/menu_cursor.h"
#include "base/checked_at.h"
#include "base/format.h"
#include "base/log.h"
#include "base/string_helpers.h"
#include "data/data_context.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "data/tables/path_table.h"
#include "records/number_text.h"
#include "records/progress.h"
#include "records/ranking.h"
#include "records/shell_queries.h"
#include "media/font/font.h"
#include "media/gfx/blit.h"
#include "media/gfx/fill.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/surface_table.h"
#include "platform/os/text.h"

// Top-left corner of the ranking table on the panel.
LayoutPos ChallengeRankingPos{292, 108};

namespace {

// Same order as the state table built in the constructor; m_nState indexes it.
enum ChallengeState { kFadeIn, kMain, kLeave };

const cSystemData& System() { return *CurrentData().systemData; }

bool RankingsOn(int playMode) {
  const cSystemData& system = System();
  // An empty rule list means rankings are off in every mode; otherwise the play mode's own entry
  // decides.
  return !system.m_vecRankingRule.empty() && CheckedAt(system.m_vecRankingRule, playMode).on != 0;
}

const std::string& TextOrEmpty(int index) {
  static const std::string empty;
  const cSystemData& system = System();
  // Indices past the end of the text list give the empty string.
  return index < static_cast<int>(system.m_vecText.size()) ? CheckedAt(system.m_vecText, index) : empty;
}

}  // namespace

// Course numbers start at 1, and %02d pads to two digits: course 3 gives "03", while course 123
// keeps its three digits.
std::string CourseFileName(int course) {
  return StrFormat("%s%02d-1.%s", PathTable[kPathCourse], course, kStageExtension);
}

cSceneChallengeSelect::cSceneChallengeSelect() {
  SetStateTable({static_cast<StateHandler>(&cSceneChallengeSelect::FadeIn),
                 static_cast<StateHandler>(&cSceneChallengeSelect::MainState),
                 static_cast<StateHandler>(&cSceneChallengeSelect::Leave)});
}

void cSceneChallengeSelect::UpdateCounts() {
  const cSystemData& system = System();
  // Shows every course when the system says so, otherwise the number opened so far; negative
  // counts become 0.
  m_nCourseCount = system.m_bAllCourses ? system.m_nCourseCount : Progress.m_nCoursesOpen;
  m_nCourseCount = std::max(0, m_nCourseCount);
  // At most 10 rows from the scroll: count 13 with scroll 5 gives 8 rows, and count 25 with scroll
  // 5 gives 10.
  m_nVisibleRows = m_nCourseCount - m_nScroll < 10 ? m_nCourseCount - m_nScroll : 10;
  m_nVisibleRows = std::max(0, m_nVisibleRows);
}

void cSceneChallengeSelect::SelectCourse(int course) {
  Progress.SetStageName(CourseFileName(course).c_str(), 0, 0, 0);
  if (Game.m_nRankingOn) LoadRankingFile(Ranking, CurrentPlayMode(), Progress.m_strStageName, 0, 0, 0);
}

void cSceneChallengeSelect::Init() {
  const cSystemData& system = System();
  // The third menu music is played only when both the music and loop lists have it.
  if (system.m_vecMenuBgm.size() > 2 && system.m_vecMenuBgmLoop.size() > 2)
    Game.PlayMenuBgm(CheckedAt(system.m_vecMenuBgm, 2), CheckedAt(system.m_vecMenuBgmLoop, 2), 2);
  LoadSurfaces({49, 45});
  ResetMenuCursor();
  MenuCursor.Top().row = Game.m_nChallengeCursor;
  m_nScroll = Game.m_nChallengeScroll;
  UpdateCounts();
  MenuCursor.Top().x = 32;
  // The row is an absolute course index, so the screen y uses its distance from the scroll: row 4
  // with scroll 2 gives 224.
  MenuCursor.Top().y = 160 + 32 * (MenuCursor.Top().row - m_nScroll);
  // SelectCourse takes the 1-based course number.
  SelectCourse(MenuCursor.Top().row + 1);
  BuildPanel();
  m_nSubStep = 0;
}

void cSceneChallengeSelect::BuildPanel() {
  // The panel is drawn only when the scene surface could be made.
  if (DDSURFACEDATA* panel = MakeSceneSurface(640, 480, 0)) DrawPanel(panel);
}

void cSceneChallengeSelect::DrawPanel(DDSURFACEDATA* panel) {
  if (!DDStarted || !panel) return;
  const cSystemData& system = System();
  DDClear(panel, 16);
  FontTable[2].DrawBox(panel, 1, 1, 638, 478);
  if (system.m_vecTitleMenu.size() > 2) {
    const std::string& title = CheckedAt(system.m_vecTitleMenu, 2).label;
    // Centred on the assumption of 32-pixel characters.
    FontTable[2].Draw(panel, 320 - CountChars(title) * 32 / 2, 32, title.c_str());
  }
  if (system.m_bCourseTotalScore && Progress.m_nBestTotal > 0) {
    const std::string& label = TextOrEmpty(4);
    // Width counts the label's characters and the total's digits at 16 pixels each.
    const int width = (CountChars(label) + DigitCount(Progress.m_nBestTotal)) * 16;
    FontPrintf(&FontTable[1], panel, 320 - width / 2, 88, "%s%d", label.c_str(), Progress.m_nBestTotal);
  }
  if (!Progress.m_bRankingPanel && system.m_bCourseBestScore)
    FontPrintf(&FontTable[2], panel, 32, 128, "         %s", TextOrEmpty(3).c_str());
  UpdateCounts();
  const std::string& label = TextOrEmpty(0);
  // The cleared sign sits after the label and four more character cells: a 3-character label gives
  // 224.
  const int signX = (CountChars(label) + 4) * 32;
  for (int i = 0; i < m_nVisibleRows; ++i) {
    const int course = m_nScroll + i;
    const int y = 160 + 32 * i;
    FontPrintf(&FontTable[2], panel, 64, y, "%s%d", label.c_str(), course + 1);
    // Courses past the end of the progress list count as not cleared, with best 0.
    const bool known = course < static_cast<int>(Progress.m_vecCourse.size());
    if (known && CheckedAt(Progress.m_vecCourse, course).m_bCleared)
      DDBlt(panel, signX, y, 32, 32, &SurfaceTable[49], 96, 0, 1);
    if (system.m_bCourseBestScore)
      FontPrintf(&FontTable[2], panel, signX + 64, y, "%d", known ? CheckedAt(Progress.m_vecCourse, course).m_nBestTotal : 0);
  }
  if (RankingsOn(1) && Progress.m_bRankingPanel)
    Ranking.DrawTable(panel, ChallengeRankingPos.x, ChallengeRankingPos.y, Progress.m_nRankingKind, -1);
}

void cSceneChallengeSelect::FadeIn() { FadeInPanel(kMain); }

void cSceneChallengeSelect::RankingKeys() {
  // Key 4 toggles the ranking panel only when rankings are on in challenge mode (play mode 1);
  // otherwise it turns the panel off.
  if (PressedNow(4)) {
    if (RankingsOn(1)) {
      RequestFixedSound(6);
      Progress.m_bRankingPanel = Progress.m_bRankingPanel ? 0 : 1;
      DrawPanel(SceneSurface());
    } else {
      Progress.m_bRankingPanel = 0;
    }
  }
  if (PressedNow(8) && RankingsOn(1)) {
    // The ranking kind changes only when at least two flags are set, but the panel is redrawn
    // either way.
    if (System().CountSetFlags(CurrentPlayMode()) >= 2) {
      RequestFixedSound(6);
      Progress.StepRankingKind(CurrentPlayMode(), 1);
    }
    DrawPanel(SceneSurface());
  }
}

void cSceneChallengeSelect::MainState() {
  UpdateCounts();
  const int keys = Directions();
  MenuCursor.MoveList(keys, 1, m_nScroll, 160, 32, 32, m_nVisibleRows, m_nCourseCount, 1);
  CursorSoundAny(keys);
  // Any of the four low direction bits reselects the course, which reloads its ranking, and then
  // redraws the panel.
  if (keys & 15) {
    SelectCourse(MenuCursor.Top().row + 1);
    DrawPanel(SceneSurface());
  }
  const int row = MenuCursor.Top().row;
  if (Confirm()) {
    // No course open: nothing to start.
    if (m_nCourseCount <= 0) return;
    const std::string name = CourseFileName(row + 1);
    // On a load failure the refused sound plays, an error box shows, and the list stays.
    if (!LoadStageFile(name.c_str(), 1, &StageSnapshot, &HeroDef)) {
      RequestFixedSound(3);
      ErrorBoxF(Sjis("ステージファイル %s が読み込めません！").c_str(), name.c_str());
      return;
    }
    RequestFixedSound(1);
    const cStageData* live = CurrentData().liveStage;
    // Takes the live stage's path when loading produced one, and the course file name otherwise.
    Progress.SetStageName(live ? live->stagePath.c_str() : name.c_str(), 0, 0, 0);
    Progress.m_nPartNumber = 1;
    Progress.m_nClearNumber = row + 1;
    const cSystemData& system = System();
    // Index 1 of the lives settings belongs to challenge mode.
    if (CheckedAt(system.m_vecInfiniteLives, 1)) {
      Progress.m_nLivesAtStart = Progress.m_nLivesLeft = kUnlimitedLives;
    } else {
      Progress.m_nLivesAtStart = CheckedAt(system.m_vecLives, 1);
      // Starting the course uses one life; INT_MIN is kept as it is so the subtraction cannot
      // overflow.
      Progress.m_nLivesLeft = Progress.m_nLivesAtStart == INT_MIN ? INT_MIN : Progress.m_nLivesAtStart - 1;
    }
    Progress.StageChain = 1;
    // Stored in Game so that Init restores the cursor and scroll on return.
    Game.m_nChallengeCursor = row;
    Game.m_nChallengeScroll = m_nScroll;
    Game.m_nNextKind = kSceneStage;
    Game.m_nKindLeft = kSceneChallenge;
    m_nState = kLeave;
    return;
  }
  if (Cancel()) {
    RequestFixedSound(2);
    Game.m_nNextKind = kSceneTitle;
    Game.m_nKindLeft = kSceneChallenge;
    m_nState = kLeave;
    return;
  }
  RankingKeys();
  DrawPanelFrame();
  // The cursor is drawn only when there is a course to point at.
  if (DDStarted && m_nCourseCount > 0)
    DDBlt(&BackBuffer, MenuCursor.Top().x, MenuCursor.Top().y, 32, 32, &SurfaceTable[49], 0, 0, 1);
}

void cSceneChallengeSelect::Leave() {
  // Hands over only once the fade-out has finished.
  if (FadeOutStep()) HandOver(kSceneChallenge);
}
