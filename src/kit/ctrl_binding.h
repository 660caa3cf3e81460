// The edit binding: ties an edit control to a string and keeps the typed
// text within a capacity, a line length and a number of lines; lengths are
// bytes, or Shift-JIS characters with double-byte counting.
#pragma once

#include <string>

#include "kit/dialog_ctrl.h"

struct BindingParam {
  WORD id = 0;
  std::string* value = nullptr;
  int capacity = 0;        // 0: 4096
  int lineLimit = 0;       // 0: 1024
  int lineCountLimit = 0;  // 0: 32
  int doubleByte = 0;
};

class cCtrlBinding : public cCtrl {
 public:
  cCtrlBinding() { m_nType = kCtrlEdit; }

  // One line of at most n characters (n bytes without double-byte counting).
  static BindingParam Bind(WORD id, std::string* value, int n, int doubleByte);

  void AttachEdit(cDialogBase* dialog, const BindingParam& param);
  void ValueToCtrl() override;
  void CtrlToValue() override;
  void OnChange() override { OnEditChange(); }
  // The change check (EN_UPDATE): wraps long lines and undoes a change
  // that breaks the limits.
  void OnEditChange();

  int m_nKind = 2;
  std::string* m_lpValue = nullptr;
  int m_nCapacity = 4096;
  int m_nDoubleByte = 0;
  int m_nLineLimit = 1024;
  int m_nLineCountLimit = 32;
  int m_nAttaching = 0;
  std::string m_strPrevious;
  DWORD m_nSelStart = 0;
  DWORD m_nSelEnd = 0;

 private:
  int ReadLimit() const { return m_nDoubleByte ? 2 * m_nCapacity - 1 : m_nCapacity; }
  int Length(const std::string& text) const;
  // Cuts bytes from the end until the length is within the line limit.
  void TrimToLineLimit(std::string& text) const;
  void Wrap(std::string& text, DWORD& selStart, DWORD& selEnd) const;
};
