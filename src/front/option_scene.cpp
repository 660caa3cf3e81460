/*
 * Runs the options screen. Init collects up to six enabled items and draws them with their values
 * into the scene's panel surface. MainState moves the cursor and opens an item, and Edit changes
 * the value in OptionData in place, redrawing the panel after each change. Colour set and volume
 * take effect while edited. The music switch takes effect only in Leave, which also saves the
 * option file before handing over.
 */
#include "front/option_scene.h"

#include <algorithm>

#include "kit/colour_cycle.h"
#include "kit/game.h"
#include "kit/menu_cursor.h"
#include "base/checked_at.h"
#include "base/game_messages.h"
#include "base/shell_state.h"
#include "base/string_helpers.h"
#include "data/data_context.h"
#include "data/system/system_data.h"
#include "records/number_text.h"
#include "records/option_data.h"
#include "records/shell_queries.h"
#include "media/font/font.h"
#include "media/gfx/blit.h"
#include "media/gfx/fill.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/surface_table.h"
#include "media/music/bgm.h"
#include "media/sound/sound.h"
#include "platform/os/messages.h"

namespace {

enum OptionState { kFadeIn, kMain, kLeave };
enum OptionItem { kColourSet, kMusic, kVolume, kRegisterMode, kName, kBack };
constexpr int kFirstRowY = 96;

const cSystemData& System() { return *CurrentData().systemData; }

}  // namespace

// Starts the music manager when music is switched on and it is not running, stops it in the
// opposite case, and leaves it alone when the two agree; both changes zero the remembered menu
// track and loop.
void ApplyBgmSetting() {
  const bool running = BgmManager.IsInitialised();
  if (!running && OptionData.m_nMusic) {
    BgmManager.Release();
    BgmManager.Init(1, BgmOggTable, BgmMidiTable, kBgmSlotCount);
    Game.m_nLastMenuBgm = 0;
    Game.m_nLastMenuBgmLoop = 0;
  } else if (running && !OptionData.m_nMusic) {
    BgmManager.Release();
    Game.m_nLastMenuBgm = 0;
    Game.m_nLastMenuBgmLoop = 0;
  }
}

// SendMessageA waits until the main window has handled the request.
void RequestApplyBgmSetting() { SendMessageA(g_hwnd, WM_GAME_APPLYBGM, 0, 0); }

cSceneOption::cSceneOption() {
  SetStateTable({static_cast<StateHandler>(&cSceneOption::FadeIn), static_cast<StateHandler>(&cSceneOption::MainState),
                 static_cast<StateHandler>(&cSceneOption::Leave)});
}

void cSceneOption::Init() {
  const cSystemData& system = System();
  if (system.m_vecMenuBgm.size() > 3 && system.m_vecMenuBgmLoop.size() > 3)
    Game.PlayMenuBgm(CheckedAt(system.m_vecMenuBgm, 3), CheckedAt(system.m_vecMenuBgmLoop, 3), 3);
  LoadSurfaces({49, 45});
  ResetMenuCursor();
  m_vecItems.clear();
  for (int i = 0; i < static_cast<int>(system.m_vecOptionMenu.size()) && m_vecItems.size() < 6; ++i)
    if (system.m_vecOptionMenu[static_cast<std::size_t>(i)].enabled) m_vecItems.push_back(i);
  // With no item enabled, item 0 alone keeps the cursor and row lookup working.
  if (m_vecItems.empty()) m_vecItems.push_back(0);
  BuildPanel();
  m_nSubStep = 0;
}

void cSceneOption::BuildPanel() {
  if (DDSURFACEDATA* panel = MakeSceneSurface(640, 480, 0)) DrawPanel(panel);
}

void cSceneOption::DrawPanel(DDSURFACEDATA* panel) {
  if (!DDStarted || !panel) return;
  const cSystemData& system = System();
  DDClear(panel, 16);
  FontTable[2].DrawBox(panel, 1, 1, 638, 478);
  if (!system.m_vecTitleMenu.empty()) {
    const std::string& title = CheckedAt(system.m_vecTitleMenu, 5).label;
    // Title characters count 32 pixels wide: a 4-character title starts at 320 - 64 = 256.
    FontTable[2].Draw(panel, 320 - CountChars(title) * 32 / 2, 32, title.c_str());
  }
  for (int r = 0; r < static_cast<int>(m_vecItems.size()); ++r) {
    const int item = m_vecItems[static_cast<std::size_t>(r)];
    // Rows start at y 96, 16 pixels apart; labels sit at x 64 and values at x 208.
    const int y = kFirstRowY + 16 * r;
    if (item < static_cast<int>(system.m_vecOptionMenu.size()))
      FontTable[1].Draw(panel, 64, y, system.m_vecOptionMenu[static_cast<std::size_t>(item)].label.c_str());
    std::string value;
    switch (item) {
      case kColourSet: FormatNumber(value, OptionData.m_nColourSet, 0, false); break;
      case kMusic: value = OptionData.m_nMusic ? "ON" : "OFF"; break;
      case kVolume: FormatNumber(value, OptionData.m_nVolume, 0, false); break;
      case kRegisterMode:
        if (!system.m_vecEntryModeName.empty()) value = CheckedAt(system.m_vecEntryModeName, OptionData.m_nRegisterMode);
        break;
      default: break;
    }
    if (item == kName) {
      // The name as typed, never as letter icons.
      FontTable[1].Draw(panel, 208, y, OptionData.m_strName.c_str(), 1);
    } else if (!value.empty()) {
      FontTable[1].Draw(panel, 208, y, value.c_str());
    }
  }
}

void cSceneOption::FadeIn() { FadeInPanel(kMain); }

void cSceneOption::DrawItemCursor() {
  if (DDStarted) DDBlt(&BackBuffer, MenuCursor.Top().x, MenuCursor.Top().y, 16, 16, &SurfaceTable[49], 64, 0, 1);
}

void cSceneOption::StartEdit(int item) {
  switch (item) {
    case kColourSet: m_pValue = &OptionData.m_nColourSet; m_nHighest = kColourSetCount - 1; break;
    case kMusic: m_pValue = &OptionData.m_nMusic; m_nHighest = 1; break;
    case kVolume: m_pValue = &OptionData.m_nVolume; m_nHighest = kVolumeStepCount - 1; break;
    // Only items up to kRegisterMode reach here, so the default case is the register mode.
    default: m_pValue = &OptionData.m_nRegisterMode; m_nHighest = kRegisterModeCount - 1; break;
  }
  m_nLowest = 0;
  // The value on entry is kept for Cancel to restore.
  m_nValueBefore = *m_pValue;
  MenuCursor.Push(0);
  m_nSubStep = 2;
}

// Applies the edited value at once for colour set and volume; the previous value lets a failed
// palette load roll back. The music switch is left to Leave.
void cSceneOption::TakeEffect(int previous) {
  if (m_nEditedItem == kColourSet) {
    // A colour set whose table does not load (its box has said so) is not
    // kept, so that Option.dat never names a set that ends the next 8-bit
    // start.
    if (!LoadHuePalette(OptionData.m_nColourSet)) {
      OptionData.m_nColourSet = previous;
      LoadHuePalette(previous);
    }
  } else if (m_nEditedItem == kVolume) {
    DSApplyVolumeSetting(OptionData.m_nVolume);
  }
}

void cSceneOption::Edit() {
  const int keys = Directions();
  if (keys & 4) {
    const int previous = *m_pValue;
    // Key bit 4 steps up and 8 steps down, wrapping: volume at its highest goes to 0, and 0
    // stepped down goes to the highest.
    if (++*m_pValue > m_nHighest) *m_pValue = m_nLowest;
    TakeEffect(previous);
    BuildPanel();
  }
  if (keys & 8) {
    const int previous = *m_pValue;
    if (--*m_pValue < m_nLowest) *m_pValue = m_nHighest;
    TakeEffect(previous);
    BuildPanel();
  }
  CursorSoundVertical(keys);
  if (Confirm()) {
    RequestFixedSound(1);
    MenuCursor.Pop(1);
    m_nSubStep = 1;
    return;
  }
  if (Cancel()) {
    RequestFixedSound(2);
    const int previous = *m_pValue;
    *m_pValue = m_nValueBefore;
    TakeEffect(previous);
    MenuCursor.Pop(1);
    m_nSubStep = 1;
    BuildPanel();
    return;
  }
  DrawPanelFrame();
  if (!DDStarted || !MenuCursor.Below()) return;
  DDBlt(&BackBuffer, MenuCursor.Below()->x, MenuCursor.Below()->y, 16, 16, &SurfaceTable[49], 80, 0, 1);
  // The item row keeps its marker from source x 80, and the value cursor sits at x 192, left of
  // the value column.
  DDBlt(&BackBuffer, 192, MenuCursor.Below()->y, 16, 16, &SurfaceTable[49], 64, 0, 1);
}

void cSceneOption::MainState() {
  if (m_nSubStep == 0) {
    MenuCursor.Top() = MenuCursorLevel{0, 0, 0, 0};
    m_nSubStep = 1;
  }
  if (m_nSubStep == 2) {
    Edit();
    return;
  }
  const int keys = Directions();
  MenuCursor.MoveGrid(keys, 48, kFirstRowY, 0, 16, 1, static_cast<int>(m_vecItems.size()));
  CursorSoundVertical(keys);
  if (Confirm()) {
    RequestFixedSound(1);
    // Rows map to item indices through m_vecItems, so a disabled item shifts the rows but not the
    // item chosen.
    m_nEditedItem = CheckedAt(m_vecItems, MenuCursor.Top().row);
    if (m_nEditedItem <= kRegisterMode) {
      StartEdit(m_nEditedItem);
    } else if (m_nEditedItem == kName) {
      RequestNameEntry();
      // The panel is rebuilt straight after the request so the name row is drawn from OptionData
      // again.
      BuildPanel();
      DrawPanelFrame();
      DrawItemCursor();
    } else {
      Game.m_nNextKind = kSceneTitle;
      m_nSubStep = 0;
      m_nState = kLeave;
    }
    return;
  }
  // Cancel leaves for the title like the last item.
  if (Cancel()) {
    RequestFixedSound(2);
    Game.m_nNextKind = kSceneTitle;
    m_nSubStep = 0;
    m_nState = kLeave;
    return;
  }
  DrawPanelFrame();
  DrawItemCursor();
}

void cSceneOption::Leave() {
  if (!FadeOutStep()) return;
  // The music setting and the option file are written only after the fade-out finishes.
  RequestApplyBgmSetting();
  SaveOptionFile();
  HandOver(kSceneOption);
}
