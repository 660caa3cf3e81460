/*
 * Runs the world map as a state machine: fade in, walk the figure cell by cell, show a yes/no box
 * before a stage, then fade out. The figure stays at screen position 288,224 while a 20 by 15 cell
 * view follows it. The map is pre-rendered into surface 67 and rebuilt only when the view moves or
 * the surface is lost. The cell under the cursor gives the event point and its active entry, which
 * drive stage selection, the ranking panel, the best score and forced entry into stages that are
 * neither cleared nor passable. Progress carries the map position, facing and chosen stage on to
 * the stage scene.
 */
#include "front/world_map_scene.h"

#include <algorithm>
#include <climits>

#include "kit/colour_cycle.h"
#include "kit/game.h"
#include "kit/text_lines.h"
#include "base/checked_at.h"
#include "base/log.h"
#include "base/path_helpers.h"
#include "base/string_helpers.h"
#include "data/data_context.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "data/worldmap/world_map.h"
#include "records/number_text.h"
#include "records/progress.h"
#include "records/ranking.h"
#include "records/save_slots.h"
#include "records/shell_queries.h"
#include "records/world_map_rules.h"
#include "media/font/font.h"
#include "media/gfx/blit.h"
#include "media/gfx/fill.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/surface_table.h"
#include "platform/os/text.h"

LayoutPos MapConfirmPos{0, 260};
LayoutPos MapRankingPos{367, 64};

namespace {

enum MapState { kFadeIn, kMain, kConfirm, kLeave };
constexpr int kMapSurface = 67;
// This is cell 9 across and 7 down of the view, since 9 × 32 = 288 and 7 × 32 = 224, so the view
// origin is always the cursor cell minus (9, 7).
constexpr int kCursorScreenX = 288;
constexpr int kCursorScreenY = 224;

// The view that the map surface was last rebuilt for while walking; -1 makes the next move
// rebuild. It lives at file scope, so it outlasts the scene object and is reset only by
// ForgetWorldMapView.
int builtViewX = -1;
int builtViewY = -1;
// A frame counter running 1..80 that picks the walking frame in Draw.
int walkCounter = 0;

const cSystemData& System() { return *CurrentData().systemData; }

bool RankingsOn(int playMode) {
  const cSystemData& system = System();
  return !system.m_vecRankingRule.empty() && CheckedAt(system.m_vecRankingRule, playMode).on != 0;
}

void ShowStageLoadError(const std::string& file) {
  ErrorBoxF(Sjis("ステージファイル %s が読み込めません！").c_str(), file.c_str());
}

// The entry's stage, a name from the world map's data: read only inside the game folder.
bool LoadEntryStage(const cWorldEventEntry& entry) {
  // The name check runs first, so a refused name never reaches the loader.
  return AcceptGameDataName(entry.stageFile) &&
         LoadStageFile(entry.stageFile.c_str(), 1, &StageSnapshot, &HeroDef) != 0;
}

}  // namespace

void ForgetWorldMapView() {
  builtViewX = -1;
  builtViewY = -1;
}

cSceneWorldMap::cSceneWorldMap() {
  SetStateTable({static_cast<StateHandler>(&cSceneWorldMap::FadeIn),
                 static_cast<StateHandler>(&cSceneWorldMap::MainState),
                 static_cast<StateHandler>(&cSceneWorldMap::ConfirmState),
                 static_cast<StateHandler>(&cSceneWorldMap::Leave)});
}

// Null when the cursor is on no event point, the point has no active entry, or either index is out
// of range.
const cWorldEventEntry* cSceneWorldMap::Entry() const {
  if (m_nPoint < 0 || m_nEntry < 0 || m_nPoint >= static_cast<int>(WorldMap.events.size())) return nullptr;
  const auto& entries = WorldMap.events[static_cast<std::size_t>(m_nPoint)].entries;
  if (m_nEntry >= static_cast<int>(entries.size())) return nullptr;
  return &entries[static_cast<std::size_t>(m_nEntry)];
}

bool cSceneWorldMap::EntryIsStage() const {
  const cWorldEventEntry* entry = Entry();
  return entry && entry->kind == 0;
}

// While the confirm box has pushed a cursor level, the map position comes from the level below.
// The first event point on the cell wins, and with none, m_nPoint is -1.
void cSceneWorldMap::LocateAtCursor() {
  const MenuCursorLevel& cursor = MenuCursor.Depth() > 1 && MenuCursor.Below() ? *MenuCursor.Below() : MenuCursor.Top();
  m_nPoint = -1;
  for (int i = 0; i < static_cast<int>(WorldMap.events.size()); ++i) {
    const cWorldEvent& e = WorldMap.events[static_cast<std::size_t>(i)];
    if (e.x == cursor.column && e.y == cursor.row) {
      m_nPoint = i;
      break;
    }
  }
  m_nEntry = FindActiveEntry(WorldMap, Progress, m_nPoint);
}

void cSceneWorldMap::Init() {
  const cSystemData& system = System();
  // Menu music slot 1 plays only when both lists have a second element.
  if (system.m_vecMenuBgm.size() > 1 && system.m_vecMenuBgmLoop.size() > 1)
    Game.PlayMenuBgm(CheckedAt(system.m_vecMenuBgm, 1), CheckedAt(system.m_vecMenuBgmLoop, 1), 1);
  // The back picture's file name is written into surface 54's info before loading, so the load
  // reads this map's picture.
  CopyFixedText(SurfaceInfoTable[54].szFileName, WorldMap.backPicture.c_str());
  LoadSurfaces({54, 52, 53, 49, 45, kMapSurface});
  ResetMenuCursor();
  Progress.SumTotal();
  MenuCursorLevel& cursor = MenuCursor.Top();
  cursor = MenuCursorLevel{Progress.m_nMapX, Progress.m_nMapY, kCursorScreenX, kCursorScreenY};
  // Example: cursor cell (12, 3) gives view origin (3, -4); BuildMapSurface handles negative
  // origins.
  m_nViewX = cursor.column - 9;
  m_nViewY = cursor.row - 7;
  m_nFacing = Progress.m_nMapFacing;
  LocateAtCursor();
  m_SavedCursor = cursor;
  m_SelectedAt = MenuCursorLevel{-1, -1, 0, 0};
  if (MakeSceneSurface(272, 352, 0)) DrawRanking();
  // The stage under the starting cell is selected at once, so its name, best score and ranking are
  // ready before the first frame.
  if (EntryIsStage()) {
    SelectEntry();
    m_SelectedAt = cursor;
  }
  // Auto-save runs only when coming back from a stage scene into an assigned slot, and the slot
  // list is rescanned first.
  if (Progress.m_bAutoSave && Progress.m_nSaveSlot >= 0 && Game.m_nKindLeft == kSceneStage) {
    ScanSaveSlots(SaveSlotList);
    Progress.SaveToSlot(Progress.m_nSaveSlot);
  }
  BuildMapSurface();
  m_nSubStep = 0;
}

void cSceneWorldMap::MoveCursor(int keys) {
  MenuCursorLevel& cursor = MenuCursor.Top();
  // Bits 1, 2, 4 and 8 move left, right, up and down, one direction per frame in that priority.
  // The cell held before any key press is saved so that a refused move can restore it.
  if (keys & 15) {
    Progress.m_nPrevMapX = cursor.column;
    Progress.m_nPrevMapY = cursor.row;
    m_SavedCursor = cursor;
  }
  if (keys & 1) {
    m_nFacing = 2;
    if (cursor.column > 0) --cursor.column;
  } else if (keys & 2) {
    m_nFacing = 3;
    if (cursor.column < WorldMap.width - 1) ++cursor.column;
  } else if (keys & 4) {
    m_nFacing = 1;
    if (cursor.row > 0) --cursor.row;
  } else if (keys & 8) {
    m_nFacing = 0;
    if (cursor.row < WorldMap.height - 1) ++cursor.row;
  }
  LocateAtCursor();
  const cWorldEventEntry* entry = Entry();
  // An entry of kind 2 refuses the move, and any other entry allows it even on a blocked cell.
  // Only a cell with no entry goes by the map's blocking.
  const bool refused = entry ? entry->kind == 2 : WorldCellBlocked(WorldMap, cursor.column, cursor.row);
  if (refused) {
    cursor.column = m_SavedCursor.column;
    cursor.row = m_SavedCursor.row;
  } else {
    m_nViewX = cursor.column - 9;
    m_nViewY = cursor.row - 7;
    // A key that is not refused stores the figure's facing, also against the
    // map's edge; a refused move turns only the figure, also in the frames
    // after it.
    if (keys & 15) Progress.m_nMapFacing = m_nFacing;
    // Rebuilding only when the view changes keeps walking from redrawing every cell on every
    // frame.
    if (m_nViewX != builtViewX || m_nViewY != builtViewY) {
      BuildMapSurface();
      builtViewX = m_nViewX;
      builtViewY = m_nViewY;
    }
  }
  cursor.x = kCursorScreenX;
  cursor.y = kCursorScreenY;
}

void cSceneWorldMap::SelectEntry() {
  const cWorldEventEntry* entry = Entry();
  if (!entry) return;
  // SetStageName sets the record key that the best-score lookup below uses.
  Progress.SetStageName(entry->stageFile.c_str(), entry->numbered, entry->number1, entry->number2);
  m_nBestScore = Progress.FindBestScore(Progress.m_strRecordKey);
  if (Game.m_nRankingOn) {
    LoadRankingFile(Ranking, 0, Progress.m_strStageName, entry->numbered, entry->number1, entry->number2);
    // Ranking data loads only when rankings are on for this game.
    Progress.StepRankingKind(CurrentPlayMode(), 0);
    if (SceneSurface()) DrawRanking();
  }
}

void cSceneWorldMap::PrepareStage() {
  const cWorldEventEntry* entry = Entry();
  if (!entry) return;
  Progress.m_nMapPoint = m_nPoint;
  Progress.m_nMapEntry = m_nEntry;
  const cStageData* live = CurrentData().liveStage;
  // The name is taken from the loaded stage's path rather than the entry's file name, and is empty
  // when there is no live stage.
  Progress.SetStageName(live ? live->stagePath.c_str() : "", entry->numbered, entry->number1, entry->number2);
  Progress.m_nClearNumber = entry->clearSwitch;
  Progress.m_nPartNumber = 1;
  const cSystemData& system = System();
  // When lives carry over, the start count is lives left plus one, matching the free-play rule
  // that lives left is the start count minus one, and INT_MAX is kept from overflowing. Without
  // carry-over, each stage starts with play mode 0's lives.
  if (system.m_bStoryLivesCarry) {
    Progress.m_nLivesAtStart = CheckedAt(system.m_vecInfiniteLives, 0)
                                   ? kUnlimitedLives
                                   : (Progress.m_nLivesLeft == INT_MAX ? INT_MAX : Progress.m_nLivesLeft + 1);
  } else {
    Progress.m_nLivesAtStart = CheckedAt(system.m_vecLives, 0);
  }
}

// Used when the fade-in lands on a stage the player must enter. A load failure shows an error and
// marks the cell, so that MainState does not force the stage again.
bool cSceneWorldMap::StartStageAtOnce() {
  const cWorldEventEntry* entry = Entry();
  if (!entry) return false;
  if (LoadEntryStage(*entry)) {
    PrepareStage();
    Progress.m_nPrevMapX = MenuCursor.Top().column;
    Progress.m_nPrevMapY = MenuCursor.Top().row;
    m_nSubStep = 0;
    m_nState = kLeave;
    Game.m_nNextKind = kSceneStage;
    return true;
  }
  ShowStageLoadError(entry->stageFile);
  m_FailedAt = MenuCursor.Top();
  return false;
}

void cSceneWorldMap::FadeIn() {
  if (EightBitMode() && SceneSurface()) DrawRanking();
  // Stage info stays hidden while ReturnToMap is set.
  Draw(!Progress.ReturnToMap);
  if (!FadeInStep()) return;
  if (EntryIsStage()) {
    const cWorldEventEntry& entry = *Entry();
    // The flag is cleared, and for an uncleared stage the cursor goes back to the saved previous
    // cell.
    if (Progress.ReturnToMap) {
      Progress.ReturnToMap = 0;
      if (!IsEntryCleared(Progress, entry)) {
        MenuCursor.Top().column = Progress.m_nPrevMapX;
        MenuCursor.Top().row = Progress.m_nPrevMapY;
      }
    } else if (Game.m_nKindLeft != kSceneMapMenu && !IsEntryCleared(Progress, entry) &&
               !IsEntryPassable(Progress, &entry)) {
      // A stage that does not load leaves the player on the map.
      if (StartStageAtOnce()) return;
    }
  }
  m_nState = kMain;
}

// Button 4 toggles the ranking panel. Button 8 steps the ranking kind when at least two flags are
// set for the play mode, and redraws even when it does not step.
void cSceneWorldMap::RankingKeys() {
  if (!RankingsOn(0)) return;
  bool redraw = false;
  if (PressedNow(4)) {
    RequestFixedSound(6);
    Progress.m_bRankingPanel = Progress.m_bRankingPanel ? 0 : 1;
    redraw = true;
  }
  if (PressedNow(8)) {
    if (System().CountSetFlags(CurrentPlayMode()) >= 2) {
      RequestFixedSound(6);
      Progress.StepRankingKind(CurrentPlayMode(), 1);
    }
    redraw = true;
  }
  if (redraw && SceneSurface()) DrawRanking();
}

void cSceneWorldMap::MainState() {
  const int keys = Directions();
  MoveCursor(keys);
  CursorSoundAny(keys);
  LocateAtCursor();
  MenuCursorLevel& cursor = MenuCursor.Top();
  if (EntryIsStage()) {
    const cWorldEventEntry& entry = *Entry();
    // Selection is redone only when the cursor has moved off the last selected cell, so the
    // ranking file is not reloaded every frame.
    if (cursor.column != m_SelectedAt.column || cursor.row != m_SelectedAt.row) {
      SelectEntry();
      m_SelectedAt = cursor;
    }
    // A stage that just failed to load is not forced on the player again
    // until the cursor has left its cell; confirm still tries it.
    const bool failedHere = cursor.column == m_FailedAt.column && cursor.row == m_FailedAt.row;
    if (!failedHere) m_FailedAt = MenuCursorLevel{-1, -1, 0, 0};
    const bool forced = !IsEntryPassable(Progress, &entry) && !failedHere;
    // Confirm opens the box only for a replayable or uncleared stage.
    if (forced || (Confirm() && (entry.replayable || !IsEntryCleared(Progress, entry)))) {
      Progress.m_nMapX = cursor.column;
      Progress.m_nMapY = cursor.row;
      // The box pushes a cursor level, which is why LocateAtCursor then reads the level below.
      MenuCursor.Push(0);
      m_nSubStep = 0;
      m_nState = kConfirm;
      return;
    }
    if (Confirm()) return;
    // With rankings off, button 4 can still close a panel that was left open.
    if (!RankingsOn(0)) {
      if (PressedNow(4) && Progress.m_bRankingPanel) {
        Progress.m_bRankingPanel = 0;
        if (SceneSurface()) DrawRanking();
      }
    } else {
      RankingKeys();
    }
  }
  // Cancel leaves for the map menu and saves the cursor cell as the map position.
  if (Cancel()) {
    RequestFixedSound(4);
    Progress.m_nMapX = cursor.column;
    Progress.m_nMapY = cursor.row;
    m_nSubStep = 0;
    m_nState = kLeave;
    Game.m_nNextKind = kSceneMapMenu;
    return;
  }
  Draw(true);
}

// A passable stage keeps the figure on its cell when the box closes; either way, the main state
// resumes.
void cSceneWorldMap::CloseConfirmBox() {
  if (IsEntryPassable(Progress, Entry())) {
    MenuCursor.Pop(1);
  } else {
    // Back off the stage to the cell before the last move.
    MenuCursor.Top() = m_SavedCursor;
    MenuCursor.Pop(2);
    Progress.m_nMapX = m_SavedCursor.column;
    Progress.m_nMapY = m_SavedCursor.row;
  }
  m_nSubStep = 0;
  m_nState = kMain;
}

void cSceneWorldMap::ConfirmState() {
  const cWorldEventEntry* entry = Entry();
  if (!entry) {
    MenuCursor.Pop(1);
    m_nState = kMain;
    return;
  }
  // Sub-step 0 runs once per box: it loads the stage, reports any failure and sets the default to
  // row 1. Row 0 is the one that starts the stage.
  if (m_nSubStep == 0) {
    RequestFixedSound(1);
    m_bStageLoaded = LoadEntryStage(*entry);
    if (!m_bStageLoaded) {
      ShowStageLoadError(entry->stageFile);
      m_FailedAt = MenuCursorLevel{Progress.m_nMapX, Progress.m_nMapY, 0, 0};
    }
    MenuCursor.Top().row = 1;
    m_nSubStep = 1;
  }
  const cSystemData& system = System();
  // System texts 10 and 11 are the box's two lines, and the box is centred on x 304. A widest line
  // of 4 characters gives 304 - 40 = 264, and with no such texts x is 296.
  const int widest = system.m_vecText.size() > 11 ? std::max(CountChars(CheckedAt(system.m_vecText, 10)),
                                                              CountChars(CheckedAt(system.m_vecText, 11)))
                                                   : 0;
  MapConfirmPos.x = 304 - ((1 + widest) * 16) / 2;
  const int keys = Directions();
  MenuCursor.MoveGrid(keys, MapConfirmPos.x, MapConfirmPos.y, 0, 16, 1, 2);
  CursorSoundVertical(keys);
  if (Confirm()) {
    RequestFixedSound(1);
    // On row 0, a stage that failed to load closes the box instead of starting.
    if (MenuCursor.Top().row == 0 && m_bStageLoaded) {
      Progress.m_nMapFacing = m_nFacing;
      PrepareStage();
      m_nSubStep = 0;
      m_nState = kLeave;
      Game.m_nNextKind = kSceneStage;
      return;
    }
    CloseConfirmBox();
    return;
  }
  if (Cancel()) {
    RequestFixedSound(2);
    CloseConfirmBox();
    return;
  }
  RankingKeys();
  Draw(true);
  if (!DDStarted) return;
  DrawTextLines(&BackBuffer, MapConfirmPos.x, MapConfirmPos.y, 10, 2, 1);
  DDBlt(&BackBuffer, MenuCursor.Top().x, MenuCursor.Top().y, 16, 16, &SurfaceTable[49], 64, 0, 1);
}

void cSceneWorldMap::Leave() {
  Draw(true);
  if (FadeOutStep()) HandOver(kSceneWorldMap);
}

void cSceneWorldMap::Draw(bool withStageInfo) {
  if (!DDStarted) return;
  DDSURFACEDATA* map = &SurfaceTable[kMapSurface];
  if (map->bLost) {
    map->bLost = 0;
    BuildMapSurface();
  }
  DDBlt(&BackBuffer, 0, 0, 640, 480, map, 0, 0, 0);
  // Example: facing 2 at counter 50 takes sheet 49's cell at (96, 96), and facing 0 at counter 10
  // takes (0, 64).
  ++walkCounter;
  if (walkCounter > 80) walkCounter = 1;
  int sx = (m_nFacing == 0 || m_nFacing == 3) ? 0 : 64;
  const int sy = (m_nFacing == 0 || m_nFacing == 1) ? 64 : 96;
  if (walkCounter >= 41) sx += 32;
  DDBlt(&BackBuffer, kCursorScreenX, kCursorScreenY, 32, 32, &SurfaceTable[49], sx, sy, 1);
  if (System().m_bMapLives) DrawLives();
  if (withStageInfo && EntryIsStage()) DrawStageInfo();
  CycleColors();
}

// One 16-pixel cell for the icon plus one per digit, with the right edge at 621. 12 lives give
// width 48 at x 573, and unlimited lives give width 32.
MapLivesBoxRect MapLivesBox(int livesLeft) {
  const int digits = livesLeft == kUnlimitedLives ? 1 : DigitCount(livesLeft);
  const int width = (digits + 1) * 16;
  return MapLivesBoxRect{621 - width, width};
}

void cSceneWorldMap::DrawLives() {
  const int lives = Progress.m_nLivesLeft;
  const bool unlimited = lives == kUnlimitedLives;
  const MapLivesBoxRect box = MapLivesBox(lives);
  const int x = box.x;
  FontTable[1].DrawBox(&BackBuffer, x, 17, box.width, 20);
  DDBlt(&BackBuffer, x, 19, 16, 16, &SurfaceTable[49], 0, 48, 1);
  if (unlimited) {
    FontTable[1].Draw(&BackBuffer, x + 16, 19, Sjis("∞").c_str());
  } else {
    FontPrintf(&FontTable[1], &BackBuffer, x + 16, 19, "%d", lives);
  }
}

void cSceneWorldMap::DrawStageInfo() {
  const cWorldEventEntry& entry = *Entry();
  const cSystemData& system = System();
  DDSURFACEDATA* panel = SceneSurface();
  // The ranking panel shows only when rankings are on and the panel is switched on.
  if (panel && RankingsOn(0) && Progress.m_bRankingPanel) {
    if (panel->bLost) {
      panel->bLost = 0;
      DrawRanking();
    }
    DDBlt(&BackBuffer, MapRankingPos.x, MapRankingPos.y, 272, 352, panel, 0, 0, 0);
  }
  const bool bestShown = system.m_bMapBestScore && m_nBestScore > 0;
  const int chars = CountChars(entry.title);
  // The title moves up 20 pixels to make room for the best-score line. Both are centred on x 304
  // at 16 pixels per character, so a 5-character title starts at x 264.
  const int titleY = bestShown ? 184 : 204;
  if (chars >= 1)
    FontPrintfBox(&FontTable[1], &BackBuffer, 304 - chars * 16 / 2, titleY, chars * 16, 16, "%s", entry.title.c_str());
  if (bestShown && system.m_vecText.size() > 2) {
    const std::string& label = CheckedAt(system.m_vecText, 2);
    const int width = (CountChars(label) + DigitCount(m_nBestScore)) * 16;
    FontPrintfBox(&FontTable[1], &BackBuffer, 304 - width / 2, titleY + 20, width, 16, "%s%d", label.c_str(),
                  m_nBestScore);
  }
}

void cSceneWorldMap::BuildMapSurface() {
  // Counted even when there is no device and nothing is drawn.
  ++m_nMapBuilds;
  if (!DDStarted) return;
  DDSURFACEDATA* map = &SurfaceTable[kMapSurface];
  DDFillRect(map, 0, 0, 640, 480, static_cast<DWORD>(WorldMap.backColour));
  if (WorldMap.backPictureOn) {
    // A negative view origin shifts the back picture right or down instead of reading before its
    // top left, so view x -3 draws it at x 96 from source column 0.
    const int dx = m_nViewX < 0 ? -m_nViewX * 32 : 0;
    const int dy = m_nViewY < 0 ? -m_nViewY * 32 : 0;
    const int sx = m_nViewX < 0 ? 0 : m_nViewX * 32;
    const int sy = m_nViewY < 0 ? 0 : m_nViewY * 32;
    DDBlt(map, dx, dy, 640, 480, &SurfaceTable[54], sx, sy, 0);
  }
  for (int row = 0; row < 15; ++row) {
    for (int column = 0; column < 20; ++column) {
      const int x = m_nViewX + column;
      const int y = m_nViewY + row;
      if (x < 0 || y < 0 || x >= WorldMap.width || y >= WorldMap.height) continue;
      const std::uint32_t chipNumber =
          CheckedAt(WorldMap.cells, static_cast<int>(WorldCellIndex(WorldMap, x, y)));
      if (WorldMap.chips.empty()) continue;
      const int picture = CheckedAt(WorldMap.chips, static_cast<int>(std::min<std::uint32_t>(chipNumber, INT_MAX))).picture;
      // Pictures past the sheet have nothing to show (and no product to overflow).
      if (picture < 0 || picture / 5 >= SurfaceTable[52].nHeight / 32) continue;
      // The chip sheet holds five pictures per row, so picture 7 is read from (64, 32).
      DDBlt(map, column * 32, row * 32, 32, 32, &SurfaceTable[52], picture % 5 * 32, picture / 5 * 32, 1);
    }
  }
  for (int i = 0; i < static_cast<int>(WorldMap.events.size()); ++i) {
    const int active = FindActiveEntry(WorldMap, Progress, i);
    if (active < 0) continue;
    const cWorldEvent& point = WorldMap.events[static_cast<std::size_t>(i)];
    const cWorldEventEntry& entry = point.entries[static_cast<std::size_t>(active)];
    // 64-bit so that a far-off event point cannot overflow the pixel product; points wholly
    // outside the 640 by 480 view are skipped.
    const std::int64_t x = (static_cast<std::int64_t>(point.x) - m_nViewX) * 32;
    const std::int64_t y = (static_cast<std::int64_t>(point.y) - m_nViewY) * 32;
    if (x <= -32 || y <= -32 || x >= 640 || y >= 480) continue;
    if (entry.icon < 0 || entry.icon >= SurfaceTable[53].nHeight / 32) continue;
    // Icons come from sheet 53: the left column for uncleared entries, the right for cleared ones.
    DDBlt(map, static_cast<int>(x), static_cast<int>(y), 32, 32, &SurfaceTable[53],
          IsEntryCleared(Progress, entry) ? 32 : 0, entry.icon * 32, 1);
  }
}

// Redraws the ranking panel from the current ranking data and ranking kind.
void cSceneWorldMap::DrawRanking() {
  DDSURFACEDATA* panel = SceneSurface();
  if (!panel || !DDStarted) return;
  DDClear(panel, 0);
  Ranking.DrawTable(panel, 0, 0, Progress.m_nRankingKind, -1);
}
