/*
 * Runs modal dialogs from the templates of DialogResource. RunModal points the file-local opening
 * at the object, and StaticProc binds the new window to it through a window property on the first
 * message. Messages then pass through WindowProc into DialogProc, which runs the common window
 * handling and then routes keys, scrolling, notifications and init to the dialog and its control
 * list. OnInitDialog empties that list, so controls are added after it; Close detaches them again.
 */
#include "kit/dialog_base.h"

#include "kit/dialog_resources.h"
#include "base/game_messages.h"
#include "base/log.h"
#include "kit/window_registry.h"
#include "platform/os/text.h"
#include "platform/window/virtual_keys.h"

namespace {
// The dialog being opened: its window is bound to it on the first message.
cDialogBase* opening = nullptr;
// The property that holds the object for StaticProc. kClassProperty marks the window once, in
// OnInitDialog.
constexpr const char* kObjectProperty = "cDialogBase";
constexpr const char* kClassProperty = "DLG_CLASS";

}  // namespace

cDialogBase::cDialogBase() { m_lpWndProc = &cDialogBase::StaticProc; }

// Controls are detached so that none keeps this dialog's handles after it is gone.
cDialogBase::~cDialogBase() {
  for (cCtrl* ctrl : m_vecCtrl) ctrl->Detach();
  if (m_lpRegistry) m_lpRegistry->Remove(this);
}

LRESULT cDialogBase::StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* dialog = static_cast<cDialogBase*>(platform::GetPropA(hwnd, kObjectProperty));
  // A window without the property gets the dialog now opening. Messages that arrive with neither
  // get 0.
  if (!dialog && opening) {
    dialog = opening;
    platform::SetPropA(hwnd, kObjectProperty, dialog);
  }
  return dialog ? dialog->WindowProc(hwnd, msg, wParam, lParam) : 0;
}

LRESULT cDialogBase::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // DialogProc runs for every message, WM_CLOSE included, before Close ends the dialog with 0.
  const LRESULT r = DialogProc(hwnd, msg, wParam, lParam);
  if (msg == WM_DESTROY) return 1;
  if (msg == WM_CLOSE) {
    Close(0);
    return 1;
  }
  return r ? 1 : 0;
}

void cDialogBase::Create(WORD resourceId, cWindowBase* owner, int dialogFlag, cWindowRegistry* registry) {
  m_nDialog = dialogFlag;
  m_nModeless = 0;
  m_nRunFlags = 0;
  m_nLoading = 0;
  Init(resourceId, owner, registry);
}

void cDialogBase::Init(WORD resourceId, cWindowBase* owner, cWindowRegistry* registry) {
  m_lpOwner = owner;
  m_lpSavedProc = nullptr;
  SetResource(resourceId, owner ? owner->Handle() : nullptr, registry);
}

INT_PTR cDialogBase::RunModal(int runFlags) {
  if (m_hWnd) return 0;
  Close(0);
  m_nModeless = 0;
  m_nRunFlags = runFlags;
  if (runFlags & kRunHideRegistry) ShowAll(m_lpRegistry, false);
  if (runFlags & kRunDisableRegistry) EnableAll(m_lpRegistry, false);
  const platform::DialogTemplate* tmpl = DialogResource(m_wResourceId);
  INT_PTR result = 0;
  if (tmpl) {
    // The outer opening object is saved and restored, so a dialog run from inside another dialog's
    // messages hands the binding back.
    cDialogBase* outer = opening;
    opening = this;
    result = platform::DialogBoxIndirectParamA(*tmpl, m_hParent, m_lpWndProc, reinterpret_cast<LPARAM>(this));
    opening = outer;
  }
  // m_hWnd is cleared whether or not a template was found, and the registry windows are shown and
  // enabled again in every case.
  m_hWnd = nullptr;
  if (runFlags & kRunHideRegistry) ShowAll(m_lpRegistry, true);
  if (runFlags & kRunDisableRegistry) EnableAll(m_lpRegistry, true);
  return result;
}

void cDialogBase::Close(int result) {
  m_nResult = result;
  for (cCtrl* ctrl : m_vecCtrl) ctrl->Detach();
  m_vecCtrl.clear();
  if (!m_hWnd) return;
  // A modeless dialog is destroyed; a modal one ends with the result that RunModal returns.
  if (m_nModeless) {
    DestroyWindow(m_hWnd);
  } else {
    platform::EndDialog(m_hWnd, result);
  }
}

void cDialogBase::LoadCtrls() {
  // While m_nLoading is set, the bound controls' CtrlToValue does nothing, so the writes below are
  // not read back.
  m_nLoading = 1;
  for (cCtrl* ctrl : m_vecCtrl) ctrl->ValueToCtrl();
  m_nLoading = 0;
}

void cDialogBase::StoreCtrls() {
  for (cCtrl* ctrl : m_vecCtrl) ctrl->CtrlToValue();
}

void cDialogBase::OnInitDialog(WPARAM, LPARAM) {
  m_vecCtrl.clear();
  if (m_nModeless && m_lpRegistry) m_lpRegistry->AddDialog(this);
  if (!m_lpSavedProc) {
    platform::SetPropA(m_hWnd, kClassProperty, this);
    m_lpSavedProc = m_lpWndProc;  // the subclass passes every message on unchanged
  }
  UpdateLayout();
  PlaceWindow();
  // A failed hook only shows an error; the dialog still opens.
  if (!m_Hook.Attach(m_hWnd, m_nModeless)) ErrorBox(Sjis("KeyboardHookに失敗!"));
  GetCursorPosIn(0, kMouseHeld | kMousePressed | kMouseReleased);
  // Copying the mouse state just read into the previous state means the first comparison sees no
  // change.
  m_PrevMouse = m_Mouse;
  if (m_InitialClient.cx > 0 && m_InitialClient.cy > 0) SetClientSize(m_InitialClient.cx, m_InitialClient.cy);
}

LRESULT cDialogBase::OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DialogProc(hwnd, msg, wParam, lParam);
}

LRESULT cDialogBase::DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = cWindowBase::OnMessage(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_DESTROY:
      if (m_nRunFlags & kRunHideRegistry) ShowAll(m_lpRegistry, true);
      if (m_nRunFlags & kRunDisableRegistry) EnableAll(m_lpRegistry, true);
      break;
    case WM_NOTIFY:
      for (cCtrl* ctrl : m_vecCtrl) {
        if (ctrl->OnNotify(wParam, lParam)) break;
      }
      break;
    case WM_KEYDOWN: {
      struct Nav {
        int key;
        UINT message;
        int code;
      };
      static const Nav kNav[] = {
          {VK_PRIOR, WM_VSCROLL, SB_PAGEUP}, {VK_NEXT, WM_VSCROLL, SB_PAGEDOWN}, {VK_END, WM_HSCROLL, SB_PAGERIGHT},
          {VK_HOME, WM_HSCROLL, SB_PAGELEFT}, {VK_LEFT, WM_HSCROLL, SB_LINELEFT}, {VK_UP, WM_VSCROLL, SB_LINEUP},
          {VK_RIGHT, WM_HSCROLL, SB_LINERIGHT}, {VK_DOWN, WM_VSCROLL, SB_LINEDOWN},
      };
      // Page and arrow keys post scroll messages that name the dialog's own bar. The WM_HSCROLL
      // and WM_VSCROLL case then hands these to every control.
      for (const Nav& nav : kNav) {
        if (static_cast<int>(wParam) != nav.key) continue;
        const cScrollCtrl& bar = nav.message == WM_VSCROLL ? m_VBar : m_HBar;
        PostMessageA(hwnd, nav.message, static_cast<WPARAM>(nav.code), reinterpret_cast<LPARAM>(bar.m_hWnd));
      }
      if (!m_nModeless) {
        // Keys reach the controls only in modal dialogs, together with the Ctrl state the hook
        // saw.
        for (cCtrl* ctrl : m_vecCtrl) ctrl->OnKey(static_cast<int>(wParam), lParam, CtrlHeld);
      }
      break;
    }
    case WM_INITDIALOG:
      OnInitDialog(wParam, lParam);
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      for (cCtrl* ctrl : m_vecCtrl) ctrl->OnScroll(wParam, lParam);
      break;
    case WM_GAME_DIALOGKEY:
      // A key the hook posted as a dialog key is sent back as WM_KEYDOWN, so it takes the key path
      // above.
      SendMessageA(hwnd, WM_KEYDOWN, wParam, lParam);
      break;
    default:
      break;
  }
  return result;
}

void cDialogBase::OnCommand(WPARAM wParam, LPARAM) {
  const WORD id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  for (cCtrl* ctrl : m_vecCtrl) {
    if (ctrl->m_wId != id) continue;
    const int type = ctrl->m_nType;
    // EN_UPDATE from an edit control calls its OnChange. Code 1, the selection change of combo and
    // list boxes, does the same for them. Only the first control whose id and code match is
    // handled.
    if ((type == 2 || type == kCtrlEdit) && code == EN_UPDATE) {
      ctrl->OnChange();
    } else if ((type == 2 || type == kCtrlEdit) && code == EN_KILLFOCUS) {
      ctrl->OnFocusLost();
    } else if ((type == kCtrlCombo || type == kCtrlList) && code == 1) {
      ctrl->OnChange();
    } else if (type == kCtrlList && code == LBN_KILLFOCUS) {
      ctrl->OnFocusLost();
    } else {
      continue;
    }
    break;
  }
  // List boxes are refreshed after every command, whether it matched a control or not.
  RefreshListBoxes();
}

void cDialogBase::RefreshListBoxes() {
  for (cCtrl* ctrl : m_vecCtrl) {
    if (ctrl->m_nType != kCtrlList) continue;
    SendMessageA(ctrl->m_hWnd, WM_SETREDRAW, 0, 0);
    ctrl->Refresh();
  }
}
