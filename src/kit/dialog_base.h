// Modal dialog boxes built from the program's dialog templates, with a list
// of controls that receive commands and keys, and the keyboard hook that
// copies the keys typed in the dialog to the dialog itself.
#pragma once

#include <vector>

#include "kit/dialog_ctrl.h"
#include "kit/dialog_key_hook.h"
#include "kit/window_base.h"
#include "platform/dialog/dialog_box.h"

class cWindowRegistry;

// Run flags of RunModal.
constexpr int kRunHideRegistry = 2;
constexpr int kRunDisableRegistry = 4;

class cDialogBase : public cWindowBase {
 public:
  cDialogBase();
  ~cDialogBase() override;

  void Create(WORD resourceId, cWindowBase* owner, int dialogFlag, cWindowRegistry* registry);
  void Init(WORD resourceId, cWindowBase* owner, cWindowRegistry* registry);
  // The dialog's result; 0 at once when the dialog is open already.
  INT_PTR RunModal(int runFlags);
  // Stores the result and detaches every control, then ends the dialog.
  void Close(int result);
  void LoadCtrls();
  void StoreCtrls();
  void AddCtrl(cCtrl* ctrl) { m_vecCtrl.push_back(ctrl); }

  // What the dialog manager sends: the common handling and the dialog's
  // own, then a close ends the dialog with 0; 1 for a message handled.
  LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  // The common handling, then the dialog's own (keys, scroll, init).
  LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  LRESULT DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // Routes a command to the first control of its id that takes its code.
  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  virtual void OnInitDialog(WPARAM wParam, LPARAM lParam);
  void RefreshListBoxes();

  // The procedure the dialog manager calls: forwards to the object that is
  // opening or that the window belongs to.
  static LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  int m_nModeless = 0;
  int m_nRunFlags = 0;
  WNDPROC m_lpSavedProc = nullptr;
  int m_nResult = 0;
  cHook m_Hook;
  cWindowBase* m_lpOwner = nullptr;
  cCtrlPanel m_Panel;
  cScrollCtrl m_HBar;
  cScrollCtrl m_VBar;
  int m_nLoading = 0;
  std::vector<cCtrl*> m_vecCtrl;
};
