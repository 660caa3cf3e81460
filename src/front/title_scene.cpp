/*
 * Runs the title screen as a state machine, with m_nState choosing the handler: fade in, pick a
 * menu item, pick a save slot for a new game or continue, then fade out. Init lists the enabled
 * title items, restores the remembered row and builds an off-screen menu surface. That surface is
 * drawn either from item pictures or from text labels in a frame, and DrawScene blits it over the
 * background each frame. Confirming an item sets Game's play mode, ranking switch and next scene
 * kind before Leave hands over.
 */
#include "front/title_scene.h"

#include <algorithm>

#include "kit/game.h"
#include "kit/menu_cursor.h"
#include "base/checked_at.h"
#include "base/game_messages.h"
#include "base/string_helpers.h"
#include "data/data_context.h"
#include "data/system/system_data.h"
#include "kit/colour_cycle.h"
#include "records/progress.h"
#include "records/replay_keys.h"
#include "front/save_slot_draw.h"
#include "records/save_slots.h"
#include "records/shell_queries.h"
#include "media/font/font.h"
#include "media/gfx/blit.h"
#include "media/gfx/draw_ops.h"
#include "media/gfx/fill.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/surface_table.h"

LayoutPos TitleMenuPos{192, 240};
LayoutPos TitleSlotListPos{160, 160};

namespace {

// The order matches the constructor's state table, which m_nState indexes.
enum TitleState { kFadeIn, kMenu, kNewGame, kContinue, kLeave };
// A damaged course count asks for no more course records than this.
constexpr int kMaxCourses = 9999;

const cSystemData& System() { return *CurrentData().systemData; }

// 1 when the system data's ranking rule for the play mode is on, and 0 when there are no rules at
// all.
int RankingOnOf(int playMode) {
  const cSystemData& system = System();
  if (system.m_vecRankingRule.empty()) return 0;
  return CheckedAt(system.m_vecRankingRule, playMode).on != 0 ? 1 : 0;
}

}  // namespace

cSceneTitle::cSceneTitle() {
  SetStateTable({static_cast<StateHandler>(&cSceneTitle::FadeIn), static_cast<StateHandler>(&cSceneTitle::MenuState),
                 static_cast<StateHandler>(&cSceneTitle::NewGameState),
                 static_cast<StateHandler>(&cSceneTitle::ContinueState),
                 static_cast<StateHandler>(&cSceneTitle::Leave)});
}

void cSceneTitle::Init() {
  const cSystemData& system = System();
  if (!system.m_vecMenuBgm.empty() && !system.m_vecMenuBgmLoop.empty())
    Game.PlayMenuBgm(CheckedAt(system.m_vecMenuBgm, 0), CheckedAt(system.m_vecMenuBgmLoop, 0), 0);
  // The draw calls below use 47 as the full-screen background, 48 as the item picture strip, 49 as
  // the cursor sheet and 45 as the frame pattern.
  LoadSurfaces({47, 48, 49, 45});
  ResetMenuCursor();
  ListItems();
  // The remembered item's row; an item that is not listed keeps its number
  // as the row while that is a row of the menu, else the first row.
  int row = Game.m_nTitleChoice;
  // Example: with items {0, 1, 5, 6}, remembered item 5 gives row 2, remembered 3 gives row 3, and
  // remembered 9 gives row 0.
  const auto found = std::find(m_vecItems.begin(), m_vecItems.end(), Game.m_nTitleChoice);
  if (found != m_vecItems.end()) {
    row = static_cast<int>(found - m_vecItems.begin());
  } else if (row < 0 || row >= static_cast<int>(m_vecItems.size())) {
    row = 0;
  }
  MenuCursor.Top().row = row;
  MenuCursor.Top().x = TitleMenuPos.x;
  MenuCursor.Top().y = TitleMenuPos.y + 32 * row;
  // In picture mode the menu is centred on x 288, so a 192-wide picture puts it at x 192.
  if (system.m_bTitlePicture) TitleMenuPos.x = 288 - SurfaceTable[48].nWidth / 2;
  BuildMenuSurface();
  m_nSubStep = 0;
}

// Keeps, in order, the indices of at most seven enabled title items. With none enabled, item 0 is
// listed alone, so the menu is never empty.
void cSceneTitle::ListItems() {
  m_vecItems.clear();
  const std::vector<cCmd>& menu = System().m_vecTitleMenu;
  for (int i = 0; i < static_cast<int>(menu.size()) && m_vecItems.size() < 7; ++i)
    if (menu[static_cast<std::size_t>(i)].enabled) m_vecItems.push_back(i);
  if (m_vecItems.empty()) m_vecItems.push_back(0);
}

// Picture mode takes the picture width plus a 32-pixel cursor column. Text mode takes 32 per
// character of the widest label plus 34, so 6 characters give 226. Height is 32 per item plus 2,
// so 4 items give 130.
void cSceneTitle::BuildMenuSurface() {
  const cSystemData& system = System();
  const int count = static_cast<int>(m_vecItems.size());
  int width = 0;
  if (system.m_bTitlePicture) {
    width = SurfaceTable[48].nWidth + 32;
  } else {
    int widest = 0;
    for (int item : m_vecItems)
      if (item < static_cast<int>(system.m_vecTitleMenu.size()))
        widest = std::max(widest, CountChars(system.m_vecTitleMenu[static_cast<std::size_t>(item)].label));
    width = 32 * widest + 34;
  }
  DDSURFACEDATA* surface = MakeSceneSurface(width, 32 * count + 2, 1);
  if (surface) DrawMenuSurface(surface);
}

void cSceneTitle::DrawMenuSurface(DDSURFACEDATA* surface) {
  const cSystemData& system = System();
  if (system.m_bTitlePicture) {
    DDClear(surface, 0);
    DDSURFACEDATA* picture = &SurfaceTable[48];
    // Row r copies the 32-pixel band of the picture at the item's index, so the picture needs one
    // band per title item shown.
    for (int r = 0; r < static_cast<int>(m_vecItems.size()); ++r)
      DDBlt(surface, 32, 32 * r, picture->nWidth, 32, picture, 0, 32 * m_vecItems[static_cast<std::size_t>(r)], 0);
    return;
  }
  // In text mode the frame is inset by one pixel and the labels start at x 32, leaving room for
  // the cursor.
  DDDrawFramedBox(surface, 1, 1, surface->nWidth - 2, surface->nHeight - 2, &SurfaceTable[45], 1, 240);
  for (int r = 0; r < static_cast<int>(m_vecItems.size()); ++r) {
    const int item = m_vecItems[static_cast<std::size_t>(r)];
    if (item < static_cast<int>(system.m_vecTitleMenu.size()))
      FontTable[2].Draw(surface, 32, 32 * r, system.m_vecTitleMenu[static_cast<std::size_t>(item)].label.c_str());
  }
}

void cSceneTitle::DrawScene() {
  if (!DDStarted) return;
  DDBlt(&BackBuffer, 0, 0, 640, 480, &SurfaceTable[47], 0, 0, 0);
  DDSURFACEDATA* menu = SceneSurface();
  if (menu) {
    // A lost surface no longer holds its pixels, so the menu is repainted before it is blitted
    // again.
    if (menu->bLost) {
      DrawMenuSurface(menu);
      menu->bLost = 0;
    }
    DDBlt(&BackBuffer, TitleMenuPos.x, TitleMenuPos.y, menu->nWidth, menu->nHeight, menu, 0, 0, 1);
  }
  CycleColors();
}

void cSceneTitle::FadeIn() {
  if (EightBitMode()) {
    if (DDSURFACEDATA* menu = SceneSurface()) DrawMenuSurface(menu);
  }
  DrawScene();
  if (FadeInStep()) m_nState = kMenu;
}

void cSceneTitle::MenuState() {
  const int keys = Directions();
  MenuCursor.MoveGrid(keys, TitleMenuPos.x, TitleMenuPos.y, 0, 32, 1, static_cast<int>(m_vecItems.size()));
  CursorSoundVertical(keys);
  // Until confirm, this state only moves the cursor and draws; the cursor is the 32 by 32 cell at
  // sheet 49's top left.
  if (!Confirm()) {
    DrawScene();
    if (DDStarted) DDBlt(&BackBuffer, MenuCursor.Top().x, MenuCursor.Top().y, 32, 32, &SurfaceTable[49], 0, 0, 1);
    return;
  }
  RequestFixedSound(1);
  // Remembered so that the next Init puts the cursor back on this item.
  const int item = CheckedAt(m_vecItems, MenuCursor.Top().row);
  Game.m_nTitleChoice = item;
  // Items 0 and 1 push a cursor level for the slot list. Items 3 and 4 stay in the menu when the
  // dialog gives no file. Item 6 calls PostClose and leaves the state unchanged.
  switch (item) {
    case 0:
    case 1:
      Game.m_nPlayMode = 0;
      Game.m_nRankingOn = RankingOnOf(0);
      MenuCursor.Push(0);
      m_nSubStep = 0;
      m_nState = item == 0 ? kNewGame : kContinue;
      break;
    case 2:
      Game.m_nPlayMode = 1;
      Game.m_nRankingOn = RankingOnOf(1);
      if (!Progress.LoadChallenge()) {
        Progress.Reset();
        // When the challenge record does not load, play starts afresh with one course record per
        // course, the count clamped to 0..9999.
        Progress.m_vecCourse.assign(static_cast<std::size_t>(std::clamp(System().m_nCourseCount, 0, kMaxCourses)),
                                    cCourseRecord());
      }
      Game.m_nNextKind = kSceneChallenge;
      m_nState = kLeave;
      break;
    case 3:
      Game.m_nPlayMode = 2;
      Game.m_nRankingOn = RankingOnOf(2);
      if (RequestOpenStageFile()) {
        Game.m_nNextKind = kSceneStage;
        m_nState = kLeave;
      }
      break;
    case 4:
      Game.m_nPlayMode = 3;
      Game.m_nRankingOn = RankingOnOf(3);
      if (RequestOpenReplay()) {
        Game.m_nNextKind = kSceneStage;
        m_nState = kLeave;
      }
      break;
    case 5:
      Game.m_nNextKind = kSceneOption;
      m_nState = kLeave;
      break;
    case 6:
      PostClose();
      break;
    default:
      break;
  }
}

// Rescans the slot files and puts the cursor on row 0 with no scroll. It also sets the sub-step so
// that later frames skip this step.
void cSceneTitle::EnterSlotList() {
  ScanSaveSlots(SaveSlotList);
  MenuCursor.Top() = MenuCursorLevel{0, 0, 0, 0};
  m_nSlotScroll = 0;
  m_nSubStep = 1;
}

int cSceneTitle::RunSlotList() {
  const int count = static_cast<int>(SaveSlotList.size());
  // At most ten rows show: 25 slots show 10 and scroll, while 3 slots show 3.
  m_nSlotRows = std::min(count, 10);
  const int keys = Directions();
  MenuCursor.MoveList(keys, 1, m_nSlotScroll, TitleSlotListPos.y, 16, TitleSlotListPos.x, m_nSlotRows, count, 1);
  CursorSoundAny(keys);
  if (Confirm()) return MenuCursor.Top().row;
  if (Cancel()) {
    RequestFixedSound(2);
    // Cancel pops the level pushed in MenuState and goes back to the menu.
    MenuCursor.Pop(1);
    m_nState = kMenu;
    m_nSubStep = 0;
    return -1;
  }
  DrawSlotList();
  return -1;
}

void cSceneTitle::DrawSlotList() {
  if (!DDStarted) return;
  DDBlt(&BackBuffer, 0, 0, 640, 480, &SurfaceTable[47], 0, 0, 0);
  CycleColors();
  DrawSaveSlotList(&BackBuffer, TitleSlotListPos.x, TitleSlotListPos.y, SaveSlotList, m_nSlotScroll, m_nSlotRows);
  DDBlt(&BackBuffer, MenuCursor.Top().x, MenuCursor.Top().y, 16, 16, &SurfaceTable[49], 64, 0, 1);
}

void cSceneTitle::NewGameState() {
  if (m_nSubStep == 0) {
    // Without slot selection, a new game goes straight to the world map with no slot list.
    if (!System().m_bSlotSelect) {
      ResetProgressForNewGame();
      Game.m_nNextKind = kSceneWorldMap;
      m_nState = kLeave;
      return;
    }
    EnterSlotList();
  }
  const int row = RunSlotList();
  if (row < 0) return;
  // A used slot is refused with sound 3, and the list stays open.
  if (CheckedAt(SaveSlotList, row).m_bUsed) {
    RequestFixedSound(3);
    return;
  }
  RequestFixedSound(1);
  ResetProgressForNewGame();
  // The chosen empty slot becomes the slot that the world map's Init saves to after a stage.
  Progress.m_bAutoSave = 1;
  Progress.m_nSaveSlot = row;
  Game.m_nNextKind = kSceneWorldMap;
  m_nState = kLeave;
}

void cSceneTitle::ContinueState() {
  if (m_nSubStep == 0) EnterSlotList();
  const int row = RunSlotList();
  if (row < 0) return;
  // A used slot whose file does not load is refused like an empty one;
  // the reader has already reported it.
  if (!CheckedAt(SaveSlotList, row).m_bUsed || !Progress.LoadFromSlot(row)) {
    RequestFixedSound(3);
    return;
  }
  RequestFixedSound(1);
  Game.m_nNextKind = kSceneWorldMap;
  m_nState = kLeave;
}

void cSceneTitle::Leave() {
  if (FadeOutStep()) HandOver(kSceneTitle);
}

// Blocks until the window thread has answered the dialog request.
bool RequestOpenStageFile() { return RequestDialogAndWait(WM_GAME_OPENSTAGE, 0); }
