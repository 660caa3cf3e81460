/*
 * Keeps an edit control and its bound string within limits. AttachEdit fills in defaults and the
 * initial text, and every EN_UPDATE runs OnEditChange. OnEditChange reads the text back, wraps
 * over-long lines through Wrap and TrimToLineLimit, and falls back to the last accepted text in
 * m_strPrevious when the result still has too many lines.
 */
#include "kit/ctrl_binding.h"

#include <algorithm>

#include "kit/dialog_base.h"
#include "base/string_helpers.h"
#include "platform/window/keyboard.h"
#include "platform/window/virtual_keys.h"

namespace {

int LineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

}  // namespace

// The capacity counts the terminator. The line limit is set only with double-byte counting, so a
// byte-counted binding gets the 1024 default. Example: n 3 with double-byte gives capacity 4, line
// limit 3 and one line.
BindingParam cCtrlBinding::Bind(WORD id, std::string* value, int n, int doubleByte) {
  BindingParam p;
  p.id = id;
  p.value = value;
  p.capacity = n + 1;
  p.lineLimit = doubleByte ? n : 0;
  p.lineCountLimit = 1;
  p.doubleByte = doubleByte;
  return p;
}

void cCtrlBinding::AttachEdit(cDialogBase* dialog, const BindingParam& param) {
  m_nKind = 2;
  Attach(dialog, param.id);
  m_lpValue = param.value;
  m_nCapacity = param.capacity ? param.capacity : 4096;
  m_nLineLimit = param.lineLimit ? param.lineLimit : 1024;
  m_nLineCountLimit = param.lineCountLimit ? param.lineCountLimit : 32;
  m_nDoubleByte = param.doubleByte;
  const std::string initial = m_lpValue ? *m_lpValue : std::string();
  SetDlgItemString(m_hDialog, m_wId, initial);
  m_strPrevious = initial;
  // The change check runs with m_nAttaching set. An over-long initial value is therefore trimmed,
  // and the selection is left alone.
  m_nAttaching = 1;
  OnEditChange();
  m_nAttaching = 0;
}

void cCtrlBinding::ValueToCtrl() {
  if (m_lpValue) SetDlgItemString(m_hDialog, m_wId, *m_lpValue);
}

void cCtrlBinding::CtrlToValue() {
  // Skipped while the dialog loads values into its controls, so the writes of LoadCtrls are not
  // read back into the string.
  if ((m_lpDialog && m_lpDialog->m_nLoading) || !m_lpValue) return;
  GetDlgItemString(m_hDialog, m_wId, *m_lpValue, ReadLimit());
}

int cCtrlBinding::Length(const std::string& text) const {
  return m_nDoubleByte ? CountChars(text) : static_cast<int>(text.size());
}

void cCtrlBinding::TrimToLineLimit(std::string& text) const {
  const int bound = m_nDoubleByte ? 2 * m_nLineLimit : m_nLineLimit;
  // The loop stops after at most n removals in bytes, or 2n with double-byte counting, even if the
  // length is still above the limit.
  for (int removed = 0; removed < bound && !text.empty() && Length(text) > m_nLineLimit; ++removed) {
    RemoveLastChar(text);  // never half of a double-byte character
  }
}

void cCtrlBinding::Wrap(std::string& text, DWORD& selStart, DWORD& selEnd) const {
  size_t lineStart = 0;
  for (int line = 0; line < m_nLineCountLimit && lineStart <= text.size(); ++line) {
    size_t lineEnd = text.find_first_of("\r\n", lineStart);
    if (lineEnd == std::string::npos) lineEnd = text.size();
    std::string kept = text.substr(lineStart, lineEnd - lineStart);
    const size_t fullLength = kept.size();
    TrimToLineLimit(kept);
    const size_t moved = fullLength - kept.size();
    // Example with limit 3 in bytes: "abcde\r\nxy" becomes "abc\r\nde\r\nxy". The old break after
    // "de" is then erased, giving "abc\r\ndexy", and the next pass cuts that line the same way.
    // Caret positions at or after the new break shift by two.
    if (moved > 0) {
      const size_t insertAt = lineStart + kept.size();
      text.insert(insertAt, "\r\n");
      if (selStart >= insertAt) selStart += 2;
      if (selEnd >= insertAt) selEnd += 2;
      const size_t oldBreak = text.find("\r\n", insertAt + 2 + moved);
      if (oldBreak != std::string::npos) text.erase(oldBreak, 2);
    }
    const size_t next = text.find('\n', lineStart + kept.size());
    if (next == std::string::npos) break;
    lineStart = next + 1;
  }
}

void cCtrlBinding::OnEditChange() {
  // m_nBusy stops the EN_UPDATE raised by SetDlgItemString below from running this again.
  if (m_nBusy) return;
  m_nBusy = 1;
  std::string text;
  GetDlgItemString(m_hDialog, m_wId, text, ReadLimit());
  DWORD selStart = 0;
  DWORD selEnd = 0;
  SendMessageA(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
  m_nSelStart = selStart;
  m_nSelEnd = selEnd;

  if (m_nLineCountLimit > 0 || m_nLineLimit > 0) {
    bool joinRefused = false;
    const int linesBefore = m_strPrevious.empty() ? 0 : LineCount(m_strPrevious);
    const int linesNow = text.empty() ? 0 : LineCount(text);
    // This case is a Backspace that removed one CRLF and so joined two lines. If the caret's line
    // up to the caret already reaches the line limit, the join is refused and the previous text is
    // kept.
    if ((GetAsyncKeyState(VK_BACK) & 0x8000) && selStart == selEnd && text.size() + 2 == m_strPrevious.size() &&
        linesNow < linesBefore) {
      const std::string upToCaret = m_strPrevious.substr(0, std::min<size_t>(selEnd, m_strPrevious.size()));
      const size_t cr = upToCaret.rfind('\r');
      const std::string upper = cr == std::string::npos ? upToCaret : upToCaret.substr(cr);
      if (Length(upper) >= m_nLineLimit) {
        text = m_strPrevious;
        joinRefused = true;
      }
    }
    if (!joinRefused) {
      if (m_nLineCountLimit > 0) Wrap(text, selStart, selEnd);
      // If there are still too many lines after wrapping, the last accepted text comes back.
      if (LineCount(text) > m_nLineCountLimit) {
        text = m_strPrevious;
        if (m_nAttaching) TrimToLineLimit(text);
      }
      // Keeps the caret out of the gap between CR and LF, and within the text.
      auto fix = [&](DWORD& pos) {
        if (pos > 0 && pos < text.size() && text[pos] == '\n' && text[pos - 1] == '\r') ++pos;
        if (pos > text.size()) pos = static_cast<DWORD>(text.size());
      };
      fix(selStart);
      fix(selEnd);
    }
  }
  SetDlgItemString(m_hDialog, m_wId, text);
  if (!m_nAttaching) SendMessageA(m_hWnd, EM_SETSEL, selStart, static_cast<LPARAM>(selEnd));
  m_strPrevious = text;
  m_nBusy = 0;
}
