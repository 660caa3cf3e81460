// The controls of the dialogs: a control object wraps one control window
// of a dialog, found by its id; the dialog routes commands, notifications,
// scroll messages and keys to it. The check box and radio binding of the
// start-up dialog, the panel and the dialog's own scroll bars live here too.
#pragma once

#include <string>

#include "platform/os/win_types.h"

class cDialogBase;

// Control types the dialog routes by.
constexpr int kCtrlPlain = 0;
constexpr int kCtrlEdit = 3;
constexpr int kCtrlPanel = 4;
constexpr int kCtrlCheck = 5;
constexpr int kCtrlRadio = 6;
constexpr int kCtrlCombo = 7;
constexpr int kCtrlList = 8;
constexpr int kCtrlScroll = 11;

class cCtrl {
 public:
  virtual ~cCtrl() = default;
  virtual void Enable(int enable);
  virtual void ValueToCtrl() {}
  virtual void CtrlToValue() {}
  virtual void OnChange() {}
  virtual int OnNotify(WPARAM, LPARAM) { return 0; }
  virtual int OnScroll(WPARAM, LPARAM) { return 0; }
  virtual void OnFocusLost() {}
  virtual void Refresh() {}
  virtual void OnKey(int /*virtualKey*/, LPARAM, int /*ctrlHeld*/) {}

  void Attach(cDialogBase* dialog, WORD id);
  void Detach();
  void Resize(int width, int height);
  void SetText(const std::string& text);

  HWND m_hWnd = nullptr;
  cDialogBase* m_lpDialog = nullptr;
  HWND m_hDialog = nullptr;
  int m_nType = kCtrlPlain;
  WORD m_wId = 0;
  int m_nScreenX = 0, m_nScreenY = 0;
  int m_nDlgX = 0, m_nDlgY = 0;
  int m_nBusy = 0;
  std::string m_strText;
};

// A check box bound to an int.
class cCtrlCheck : public cCtrl {
 public:
  cCtrlCheck(int* value, WORD id) : m_lpValue(value), m_wAttachId(id) { m_nType = kCtrlCheck; }
  void ValueToCtrl() override;
  void CtrlToValue() override;

  int* m_lpValue;
  WORD m_wAttachId;
};

// One radio button of a group bound to one int.
class cCtrlRadio : public cCtrl {
 public:
  cCtrlRadio(int* value, int ownValue, WORD id) : m_lpValue(value), m_nOwnValue(ownValue), m_wAttachId(id) {
    m_nType = kCtrlRadio;
  }
  void ValueToCtrl() override;
  void CtrlToValue() override;

  int* m_lpValue;
  int m_nOwnValue;
  WORD m_wAttachId;
};

// A control with two off-screen drawing holders; no dialog here attaches one.
class cCtrlPanel : public cCtrl {
 public:
  cCtrlPanel() { m_nType = kCtrlPanel; }
};

// A scroll bar of the dialog itself; created only with the scroll options,
// which no dialog of the program uses.
class cScrollCtrl : public cCtrl {
 public:
  cScrollCtrl() { m_nType = kCtrlScroll; }
  void Create(cDialogBase* dialog, WORD id, int minimum, int maximum, int page, int redraw);

  int m_nMin = 0, m_nMax = 0, m_nPage = 0, m_nRedraw = 0, m_nPos = 0;
};

// The dialog-item text helpers (GetDlgItemTextA with a maximum that counts
// the terminator; at most 5120).
void GetDlgItemString(HWND dialog, int id, std::string& out, int maxLength);
void SetDlgItemString(HWND dialog, int id, const std::string& text);
