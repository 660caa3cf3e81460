/*
 * Shows a modal name-entry dialog whose edit field is bound to a caller's string.
 * RunNameEntryDialogNow picks the string, builds the dialog and runs it. The constructor records
 * the dialog in openNameEntry so that NameEntryProc can forward window messages to it. The
 * destructor ends and unregisters the window before clearing that pointer.
 */
#include "front/name_entry_dialog.h"

#include <new>

#include "kit/game.h"
#include "kit/shell_hooks.h"
#include "kit/system_ini.h"
#include "kit/window_registry.h"
#include "base/log.h"
#include "records/option_data.h"
#include "media/gfx/gfx_device.h"
#include "platform/dialog/dialog_box.h"
#include "platform/os/text.h"
#include "platform/window/window.h"

namespace {

constexpr WORD kNameEntryTemplate = 102;
constexpr WORD kEditId = 1003;
constexpr WORD kLabelId = 1007;
constexpr int kNameLength = 3;

cNameEntryDialog* openNameEntry = nullptr;

LRESULT NameEntryProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // With no dialog open, messages get 0.
  return openNameEntry ? openNameEntry->WindowProc(hwnd, msg, wParam, lParam) : 0;
}

}  // namespace

void DetachFromOwner(cDialogBase& dialog) {
  if (!dialog.Handle()) return;
  dialog.Close(0);
  cWindowRegistry* registry = dialog.Registry();
  if (registry && registry->Holds(&dialog)) {
    registry->Remove(&dialog);
  } else {
    ErrorBoxF("%s", Sjis("ウインドウの破棄に失敗！").c_str());
  }
}

cNameEntryDialog::cNameEntryDialog(cWindowBase* owner, std::string* name) : m_pName(name) {
  Create(kNameEntryTemplate, owner, 1, &WindowRegistry);
  openNameEntry = this;
  m_lpWndProc = &NameEntryProc;
  SetClientRect(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
  const bool windowed = DDConfig.nWindowMode != 0;
  // In windowed mode the dialog sits 240, 220 from the client area's corner, otherwise from the
  // screen's; the mouse is put 80, 65 inside it.
  m_nStoredX = (windowed ? ClientScreenRect.left : 0) + 240;
  m_nStoredY = (windowed ? ClientScreenRect.top : 0) + 220;
  SetCursorPos(m_nStoredX + 80, m_nStoredY + 65);
}

cNameEntryDialog::~cNameEntryDialog() {
  DetachFromOwner(*this);
  if (openNameEntry == this) openNameEntry = nullptr;
}

void cNameEntryDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialogBase::OnInitDialog(wParam, lParam);
  if (m_pName) {
    m_Binding.AttachEdit(this, cCtrlBinding::Bind(kEditId, m_pName, kNameLength, 1));
    AddCtrl(&m_Binding);
  }
  LoadCtrls();
  HWND edit = platform::GetDlgItem(m_hWnd, kEditId);
  platform::SetFocus(edit);
  // Selecting all the text lets typing replace the name at once.
  SendMessageA(edit, EM_SETSEL, 0, static_cast<LPARAM>(-1));
  if (SystemIni.English) SetWindowTextA(platform::GetDlgItem(m_hWnd, kLabelId), "     Name");
}

void cNameEntryDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case 1000:
      // Command 1000 writes the edit back into the bound string and ends with 1; 1001 ends with 0,
      // leaving the string unchanged.
      StoreCtrls();
      Close(1);
      break;
    case 1001:
      Close(0);
      break;
    default:
      cDialogBase::OnCommand(wParam, lParam);
      break;
  }
}

int RunNameEntryDialogNow(cWindowBase* owner) {
  std::string* name = nullptr;
  if (Game.m_nTitleChoice == 5) {
    name = &OptionData.m_strName;
  } else if (g_pSceneStage) {
    name = StageRankingName();
  }
  // With neither target, a local string takes the edit and the name typed is dropped when the
  // function returns.
  std::string scratch;
  if (!name) name = &scratch;
  cNameEntryDialog* dialog = new (std::nothrow) cNameEntryDialog(owner, name);
  if (!dialog) {
    OutOfMemory();
    return 0;
  }
  const INT_PTR result = dialog->RunModal(1);
  delete dialog;
  return result != 0 ? 1 : 0;
}
