/*
 * Runs the world-map menu as a state machine. Init collects at most four enabled menu items, and
 * MenuState turns the chosen item into the save, auto-save, back-to-map or to-title state. Each of
 * those steps through m_nSubStep and returns to the menu through CloseBox or a pop of the cursor
 * level it pushed. The shared MenuCursor holds one level per open box, so Below is the list or
 * menu under the box in front. Leave fades out and hands over once BackToMapState or ToTitleState
 * has set Game.m_nNextKind.
 */
#include "front/map_menu_scene.h"

#include <algorithm>

#include "kit/colour_cycle.h"
#include "kit/game.h"
#include "kit/menu_cursor.h"
#include "kit/text_lines.h"
#include "base/checked_at.h"
#include "base/string_helpers.h"
#include "data/data_context.h"
#include "data/system/system_data.h"
#include "records/number_text.h"
#include "records/progress.h"
#include "front/save_slot_draw.h"
#include "records/save_slots.h"
#include "records/shell_queries.h"
#include "media/font/font.h"
#include "media/gfx/blit.h"
#include "media/gfx/draw_ops.h"
#include "media/gfx/fill.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/surface_table.h"

// These positions are mutable globals: the box code overwrites each x with a centred value every
// frame, so only the y values, MapMenuPos and MapMenuSlotPos stand as set.
LayoutPos MapMenuPos{264, 192};
LayoutPos MapMenuTotalPos{16, 260};
LayoutPos MapMenuSlotPos{152, 160};
LayoutPos MapMenuSaveBoxPos{0, 400};
LayoutPos MapMenuAutoBoxPos{0, 224};
LayoutPos MapMenuNoSlotPos{0, 232};
LayoutPos MapMenuTitleBoxPos{0, 224};

namespace {

enum MenuState { kFadeIn, kMenu, kSave, kAutoSave, kBackToMap, kToTitle, kLeave };

const cSystemData& System() { return *CurrentData().systemData; }

// Zero for an index past the system text list, so a missing text adds no width.
int TextChars(int index) {
  const cSystemData& system = System();
  return index < static_cast<int>(system.m_vecText.size()) ? CountChars(CheckedAt(system.m_vecText, index)) : 0;
}

// The left edge of a box of system texts centred on x 320.
int BoxX(int first, int count, bool cursorSpace) {
  // The widest text plus one cursor column, in 16-pixel characters, centred: widest 5 with the
  // cursor space gives 320 - 96/2 = 272.
  int widest = 0;
  for (int i = first; i < first + count; ++i) widest = std::max(widest, TextChars(i));
  return 320 - ((widest + (cursorSpace ? 1 : 0)) * 16) / 2;
}

void FillBack() {
  if (DDStarted) DDFillRect(&BackBuffer, 0, 0, 640, 480, 16);
}

}  // namespace

cSceneMapMenu::cSceneMapMenu() {
  SetStateTable({static_cast<StateHandler>(&cSceneMapMenu::FadeIn), static_cast<StateHandler>(&cSceneMapMenu::MenuState),
                 static_cast<StateHandler>(&cSceneMapMenu::SaveState),
                 static_cast<StateHandler>(&cSceneMapMenu::AutoSaveState),
                 static_cast<StateHandler>(&cSceneMapMenu::BackToMapState),
                 static_cast<StateHandler>(&cSceneMapMenu::ToTitleState),
                 static_cast<StateHandler>(&cSceneMapMenu::Leave)});
}

void cSceneMapMenu::Init() {
  const cSystemData& system = System();
  // Menu music entry 1 plays only when both the track and loop lists reach it.
  if (system.m_vecMenuBgm.size() > 1 && system.m_vecMenuBgmLoop.size() > 1)
    Game.PlayMenuBgm(CheckedAt(system.m_vecMenuBgm, 1), CheckedAt(system.m_vecMenuBgmLoop, 1), 1);
  LoadSurfaces({45, 49});
  m_vecItems.clear();
  // Collects indices of enabled items, stopping at four; with none enabled, item 0 alone keeps the
  // list non-empty for the cursor and the row lookup.
  for (int i = 0; i < static_cast<int>(system.m_vecMapMenu.size()) && m_vecItems.size() < 4; ++i)
    if (system.m_vecMapMenu[static_cast<std::size_t>(i)].enabled) m_vecItems.push_back(i);
  if (m_vecItems.empty()) m_vecItems.push_back(0);
  ResetMenuCursor();
  MenuCursor.Top().x = MapMenuPos.x;
  MenuCursor.Top().y = MapMenuPos.y;
}

void cSceneMapMenu::DrawMenu() {
  if (!DDStarted) return;
  const cSystemData& system = System();
  FillBack();
  int widest = 0;
  for (int item : m_vecItems)
    if (item < static_cast<int>(system.m_vecMapMenu.size()))
      widest = std::max(widest, CountChars(system.m_vecMapMenu[static_cast<std::size_t>(item)].label));
  const int rows = static_cast<int>(m_vecItems.size());
  // One extra character of width holds the cursor column; labels start 16 pixels right of the box
  // edge.
  DDDrawFramedBox(&BackBuffer, MapMenuPos.x, MapMenuPos.y, (widest + 1) * 16, rows * 16, &SurfaceTable[45], 1, 240);
  for (int r = 0; r < rows; ++r) {
    const int item = m_vecItems[static_cast<std::size_t>(r)];
    if (item < static_cast<int>(system.m_vecMapMenu.size()))
      FontTable[1].Draw(&BackBuffer, MapMenuPos.x + 16, MapMenuPos.y + 16 * r,
                        system.m_vecMapMenu[static_cast<std::size_t>(item)].label.c_str());
  }
  // The best total shows only when enabled, above zero and system text 4 exists; a 4-character
  // label and 1234 give width (4 + 4) * 16 = 128 and x 256.
  if (system.m_bMenuTotalScore && Progress.m_nBestTotal > 0 && system.m_vecText.size() > 4) {
    const std::string& label = CheckedAt(system.m_vecText, 4);
    const int width = (CountChars(label) + DigitCount(Progress.m_nBestTotal)) * 16;
    MapMenuTotalPos.x = 320 - width / 2;
    FontPrintfBox(&FontTable[1], &BackBuffer, MapMenuTotalPos.x, MapMenuTotalPos.y, width, 16, "%s%d", label.c_str(),
                  Progress.m_nBestTotal);
  }
  CycleColors();
}

void cSceneMapMenu::DrawCursor(int sourceX) {
  if (DDStarted) DDBlt(&BackBuffer, MenuCursor.Top().x, MenuCursor.Top().y, 16, 16, &SurfaceTable[49], sourceX, 0, 1);
}

void cSceneMapMenu::FadeIn() {
  DrawMenu();
  // During the fade the cursor image sits at the first row's place.
  if (DDStarted) DDBlt(&BackBuffer, MapMenuPos.x, MapMenuPos.y, 16, 16, &SurfaceTable[49], 64, 0, 1);
  if (FadeInStep()) m_nState = kMenu;
}

void cSceneMapMenu::MenuState() {
  const int keys = Directions();
  MenuCursor.MoveGrid(keys, MapMenuPos.x, MapMenuPos.y, 0, 16, 1, static_cast<int>(m_vecItems.size()));
  CursorSoundVertical(keys);
  if (Confirm()) {
    RequestFixedSound(1);
    // Item index plus kSave picks the state: item 1 gives 3, kAutoSave. A new cursor level is
    // pushed for the box, which CloseBox or the slot list's cancel pops.
    m_nState = CheckedAt(m_vecItems, MenuCursor.Top().row) + kSave;
    m_nSubStep = 0;
    MenuCursor.Push(0);
    return;
  }
  if (Cancel()) {
    RequestFixedSound(2);
    m_nState = kBackToMap;
    return;
  }
  DrawMenu();
  DrawCursor(64);
}

void cSceneMapMenu::DrawSlotList() {
  if (!DDStarted) return;
  FillBack();
  DrawSaveSlotList(&BackBuffer, MapMenuSlotPos.x, MapMenuSlotPos.y, SaveSlotList, m_nSlotScroll, m_nSlotRows);
}

void cSceneMapMenu::SaveState() {
  if (m_nSubStep == 0) {
    // Sub-step 0 rescans the slots and starts the list on the current save slot, or slot 0 when
    // none is set (-1), with at most 10 rows shown.
    MenuCursor.Top() = MenuCursorLevel{0, std::max(0, Progress.m_nSaveSlot), 0, 0};
    ScanSaveSlots(SaveSlotList);
    m_nSlotRows = std::min(static_cast<int>(SaveSlotList.size()), 10);
    m_nSlotScroll = MenuCursor.Top().row;
    m_nSubStep = 1;
  }
  const int slots = static_cast<int>(SaveSlotList.size());
  if (m_nSubStep == 1) {
    const int keys = Directions();
    MenuCursor.MoveList(keys, 1, m_nSlotScroll, MapMenuSlotPos.y, 16, MapMenuSlotPos.x, m_nSlotRows, slots, 1);
    CursorSoundAny(keys);
    if (Confirm()) {
      RequestFixedSound(1);
      MenuCursor.Push(0);
      // The confirm box opens on its second row, so an immediate confirm does not write the slot.
      MenuCursor.Top().row = 1;
      m_nSubStep = 2;
      return;
    }
    if (Cancel()) {
      RequestFixedSound(2);
      MenuCursor.Pop(1);
      m_nState = kMenu;
      m_nSubStep = 0;
      return;
    }
    DrawSlotList();
    DrawCursor(64);
    return;
  }
  MapMenuSaveBoxPos.x = BoxX(12, 2, true);
  const int keys = Directions();
  MenuCursor.MoveGrid(keys, MapMenuSaveBoxPos.x, MapMenuSaveBoxPos.y, 0, 16, 1, 2);
  CursorSoundVertical(keys);
  // Cancel is checked first, so it wins when both keys come together; only row 0 with the list
  // level below saves.
  if (Confirm() || Cancel()) {
    if (Cancel()) {
      RequestFixedSound(2);
    } else if (MenuCursor.Top().row == 0 && MenuCursor.Below()) {
      const int slot = MenuCursor.Below()->row;
      const int previous = Progress.m_nSaveSlot;
      Progress.m_nSaveSlot = slot;
      // Progress.m_nSaveSlot holds the new slot during SaveToSlot and is put back on failure.
      if (Progress.SaveToSlot(slot)) {
        RequestFixedSound(5);
      } else {
        // The records' box has told what failed; the slot stays as it was.
        Progress.m_nSaveSlot = previous;
        RequestFixedSound(3);
      }
    } else {
      RequestFixedSound(1);
    }
    // Every outcome pops the box level and returns to the slot list, not the menu.
    MenuCursor.Pop(1);
    m_nSubStep = 1;
    return;
  }
  DrawSlotList();
  if (!DDStarted) return;
  DrawTextLines(&BackBuffer, MapMenuSaveBoxPos.x, MapMenuSaveBoxPos.y, 12, 2, 1);
  if (MenuCursor.Below())
    DDBlt(&BackBuffer, MenuCursor.Below()->x, MenuCursor.Below()->y, 16, 16, &SurfaceTable[49], 80, 0, 1);
  DrawCursor(64);
}

// Undoes MenuState's push and state change, so the next entry starts again at sub-step 0.
void cSceneMapMenu::CloseBox() {
  MenuCursor.Pop(1);
  m_nSubStep = 0;
  m_nState = kMenu;
}

cSceneMapMenu::BoxAnswer cSceneMapMenu::RunYesNoBox(LayoutPos& pos, int text) {
  pos.x = BoxX(text, 2, true);
  const int keys = Directions();
  MenuCursor.MoveGrid(keys, pos.x, pos.y, 0, 16, 1, 2);
  CursorSoundVertical(keys);
  if (Confirm()) {
    RequestFixedSound(1);
    return MenuCursor.Top().row == 0 ? kBoxYes : kBoxNo;
  }
  if (Cancel()) {
    RequestFixedSound(2);
    return kBoxCancelled;
  }
  FillBack();
  if (!DDStarted) return kBoxOpen;
  DrawTextLines(&BackBuffer, pos.x, pos.y, text, 2, 1);
  DrawCursor(64);
  return kBoxOpen;
}

void cSceneMapMenu::AutoSaveState() {
  if (m_nSubStep == 0) {
    // The box opens on yes when auto-save is on and on no when off; with no save slot (-1),
    // sub-step 2 shows text 16 instead of the box.
    MenuCursor.Top() = MenuCursorLevel{0, Progress.m_bAutoSave ? 0 : 1, 0, 0};
    m_nSubStep = Progress.m_nSaveSlot == -1 ? 2 : 1;
    return;
  }
  if (m_nSubStep == 2) {
    MapMenuNoSlotPos.x = BoxX(16, 1, false);
    // Either key just closes the notice; nothing changes.
    if (Confirm()) {
      RequestFixedSound(1);
      CloseBox();
      return;
    }
    if (Cancel()) {
      RequestFixedSound(2);
      CloseBox();
      return;
    }
    FillBack();
    if (DDStarted) DrawTextLines(&BackBuffer, MapMenuNoSlotPos.x, MapMenuNoSlotPos.y, 16, 1, 0);
    return;
  }
  switch (RunYesNoBox(MapMenuAutoBoxPos, 14)) {
    case kBoxOpen:
      return;
    case kBoxYes:
      // On first, so that the slot written keeps auto-save on.
      Progress.m_bAutoSave = 1;
      // The slot list is rescanned before the current slot is written.
      ScanSaveSlots(SaveSlotList);
      Progress.SaveToSlot(Progress.m_nSaveSlot);
      break;
    case kBoxNo:
      Progress.m_bAutoSave = 0;
      break;
    case kBoxCancelled:
      break;
  }
  CloseBox();
}

void cSceneMapMenu::BackToMapState() {
  m_nSubStep = 0;
  // Takes no input: sets the next kind and leaves in the same frame.
  Game.m_nNextKind = kSceneWorldMap;
  m_nState = kLeave;
}

void cSceneMapMenu::ToTitleState() {
  if (m_nSubStep == 0) {
    // The box opens on row 1, so an immediate confirm keeps the player in the menu.
    MenuCursor.Top() = MenuCursorLevel{0, 1, 0, 0};
    m_nSubStep = 1;
  }
  const BoxAnswer answer = RunYesNoBox(MapMenuTitleBoxPos, 17);
  if (answer == kBoxOpen) return;
  if (answer == kBoxYes) {
    Game.m_nNextKind = kSceneTitle;
    m_nState = kLeave;
    return;
  }
  CloseBox();
}

void cSceneMapMenu::Leave() {
  if (!FadeOutStep()) return;
  HandOver(kSceneMapMenu);
  // A menu object that outlives the switch runs Init again when it comes back.
  m_nState = -1;
}
