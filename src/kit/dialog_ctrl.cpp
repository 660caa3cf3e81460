/*
 * Wraps one control window of a dialog. Attach finds it by id and records its screen position and
 * its position in the dialog's client area, which Resize keeps. The check and radio controls copy
 * an int to and from the control, and the text helpers read and write item text.
 */
#include "kit/dialog_ctrl.h"

#include <algorithm>

#include "kit/dialog_base.h"
#include "base/string_helpers.h"
#include "platform/dialog/dialog_box.h"
#include "platform/window/window.h"

namespace {
constexpr int kTextBufferSize = 5120;
}

void cCtrl::Enable(int enable) { platform::EnableWindow(m_hWnd, enable); }

void cCtrl::Attach(cDialogBase* dialog, WORD id) {
  m_lpDialog = dialog;
  m_hDialog = dialog ? dialog->Handle() : nullptr;
  m_wId = id;
  m_strText.clear();
  m_hWnd = platform::GetDlgItem(m_hDialog, id);
  RECT rect{};
  RECT dialogRect{};
  GetWindowRect(m_hWnd, &rect);
  GetWindowRect(m_hDialog, &dialogRect);
  m_nScreenX = rect.left;
  m_nScreenY = rect.top;
  // Example: a control at left 120, a dialog at left 100 and a frame of 3 give m_nDlgX 17.
  m_nDlgX = rect.left - dialogRect.left - (dialog ? dialog->FrameLeft() : 0);
  m_nDlgY = rect.top - dialogRect.top - (dialog ? dialog->FrameTop() : 0);
}

void cCtrl::Detach() {
  m_hWnd = nullptr;
  m_hDialog = nullptr;
  m_lpDialog = nullptr;
}

void cCtrl::Resize(int width, int height) {
  RECT rect{};
  GetWindowRect(m_hWnd, &rect);
  m_nScreenX = rect.left;
  m_nScreenY = rect.top;
  ::SetWindowPos(m_hWnd, m_nDlgX, m_nDlgY, width, height);
}

void cCtrl::SetText(const std::string& text) { SetWindowTextA(m_hWnd, text); }

void cCtrlCheck::ValueToCtrl() {
  if (m_lpValue) SendMessageA(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(*m_lpValue), 0);
}

void cCtrlCheck::CtrlToValue() {
  if (m_lpDialog && m_lpDialog->m_nLoading) return;
  if (m_lpValue) *m_lpValue = static_cast<int>(SendMessageA(m_hWnd, BM_GETCHECK, 0, 0));
}

void cCtrlRadio::ValueToCtrl() {
  // Each button of a group is checked only when the value equals its own.
  if (m_lpValue) SendMessageA(m_hWnd, BM_SETCHECK, *m_lpValue == m_nOwnValue ? 1 : 0, 0);
}

void cCtrlRadio::CtrlToValue() {
  if (m_lpDialog && m_lpDialog->m_nLoading) return;
  // Only the checked button writes, so the unchecked buttons of the group leave the value alone.
  if (m_lpValue && SendMessageA(m_hWnd, BM_GETCHECK, 0, 0)) *m_lpValue = m_nOwnValue;
}

void cScrollCtrl::Create(cDialogBase* dialog, WORD id, int minimum, int maximum, int page, int redraw) {
  Attach(dialog, id);
  m_nMin = minimum;
  m_nMax = maximum;
  m_nPage = page;
  m_nRedraw = redraw;
  platform::SetPropA(m_hWnd, "CTRL_SCROLL_CLASS", this);
}

void GetDlgItemString(HWND dialog, int id, std::string& out, int maxLength) {
  out.clear();
  // The maximum counts the terminator. maxLength 7 keeps at most 6 bytes, cut back to a whole
  // character.
  const int limit = std::min(maxLength, kTextBufferSize);
  if (limit <= 0) return;
  std::string text;
  platform::GetControlText(platform::GetDlgItem(dialog, id), text);
  out = text.substr(0, WholeCharPrefixLength(text, static_cast<size_t>(limit - 1)));
}

void SetDlgItemString(HWND dialog, int id, const std::string& text) {
  SetWindowTextA(platform::GetDlgItem(dialog, id), text);
}
