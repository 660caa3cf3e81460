/*
 * Builds and runs the modal start-up dialog that chooses the drawing back end. The constructor
 * binds two radio buttons to BootData.m_nDrawing and a check box to m_nDontAsk. OnInitDialog
 * attaches them and loads their values, and Start stores them back and saves Boot.dat. Messages
 * reach the object through one static pointer, which the constructor sets.
 */
#include "app/start_dialog.h"

#include <new>

#include "app/boot_data.h"
#include "base/log.h"
#include "app/main_window.h"
#include "kit/system_ini.h"
#include "kit/window_registry.h"
#include "data/system/system_data.h"
#include "data/tables/path_table.h"
#include "platform/os/text.h"

namespace {

// Only one start dialog is routed at a time; messages that arrive while none exists get 0.
cStartDialog* currentStartDialog = nullptr;

LRESULT StartDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return currentStartDialog ? currentStartDialog->WindowProc(hwnd, msg, wParam, lParam) : 0;
}

// A missing ID returns null and asks the main window to close; its box appears only when the error
// log is on.
template <class Ctrl>
Ctrl* FindById(std::vector<Ctrl>& controls, WORD id) {
  for (Ctrl& c : controls) {
    if (c.m_wId == id) return &c;
  }
  DebugBoxF(Sjis("コントロールID 【%u】 が見つかりません！").c_str(), static_cast<unsigned>(id));
  PostMessageA(MainWindow.Handle(), WM_CLOSE, 0, 0);
  return nullptr;
}

}  // namespace

cStartDialog::cStartDialog(WORD resourceId, cWindowBase* owner, int dialogFlag, cWindowRegistry* registry) {
  Create(resourceId, owner, dialogFlag, registry);
  currentStartDialog = this;
  m_lpWndProc = &StartDialogProc;
  SetClientRect(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
  // The corner sits 187 and 136 up and left of the 640x480 window's centre: for a window at (0, 0)
  // it is (133, 104), and the cursor goes to (314, 302).
  m_nStoredX = MainWindow.PosX() + 320 - 187;
  m_nStoredY = MainWindow.PosY() + 240 - 136;
  SetCursorPos(static_cast<int>(m_nStoredX + 181.9), static_cast<int>(m_nStoredY + 198.9));
  m_vecRadio.emplace_back(&BootData.m_nDrawing, 1, 1002);
  m_vecRadio.emplace_back(&BootData.m_nDrawing, 0, 1003);
  m_vecCheck.emplace_back(&BootData.m_nDontAsk, 1004);
  // OnInitDialog hands these controls to AddCtrl by address, so the vectors must not grow
  // afterwards.
  m_vecStatic.emplace_back();
  m_vecStatic.back().m_wId = 1005;
}

cStartDialog::~cStartDialog() {
  // Clears the route only if no later dialog has taken it over.
  if (currentStartDialog == this) currentStartDialog = nullptr;
}

void cStartDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialogBase::OnInitDialog(wParam, lParam);
  SetWindowTextA(m_hWnd, SystemData.m_strTitle);
  for (cCtrlRadio& radio : m_vecRadio) {
    radio.Attach(this, radio.m_wAttachId);
    AddCtrl(&radio);
  }
  for (cCtrlCheck& check : m_vecCheck) {
    check.Attach(this, check.m_wAttachId);
    AddCtrl(&check);
  }
  for (cCtrl& text : m_vecStatic) {
    text.Attach(this, text.m_wId);
    AddCtrl(&text);
  }
  LoadCtrls();
  if (SystemIni.English) {
    SetWindowTextA(platform::GetDlgItem(m_hWnd, 1006), "Drawing mode");
    SetWindowTextA(platform::GetDlgItem(m_hWnd, 1000), "Start");
    SetWindowTextA(platform::GetDlgItem(m_hWnd, 1001), "Cancel");
    if (cCtrl* text = FindById(m_vecStatic, 1005)) text->SetText("Configure the detail settings at \"System.ini\".");
    if (cCtrlCheck* check = FindById(m_vecCheck, 1004)) check->SetText("Do not ask this dialog again");
  }
}

void cStartDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  cDialogBase::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case 1000:
      StoreCtrls();
      BootData.SaveFile(PathTable[kPathBoot]);
      Close(1);
      break;
    // Cancel skips StoreCtrls, so neither BootData nor Boot.dat changes.
    case 1001:
      Close(0);
      break;
    default:
      break;
  }
}

bool RunStartDialog() {
  cStartDialog* dialog = new (std::nothrow) cStartDialog(103, &MainWindow, 1, &WindowRegistry);
  if (!dialog) {
    OutOfMemory();
    return false;
  }
  const INT_PTR result = dialog->RunModal(0);
  delete dialog;
  return result != 0;
}
