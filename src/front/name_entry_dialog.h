// The name-entry dialog (template 102): the three-letter name of the
// options or of a new ranking entry, edited on the window thread.
#pragma once

#include <string>

#include "kit/ctrl_binding.h"
#include "kit/dialog_base.h"

class cNameEntryDialog : public cDialogBase {
 public:
  // Binds the edit field to `name` (at most 3 characters).
  cNameEntryDialog(cWindowBase* owner, std::string* name);
  ~cNameEntryDialog() override;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  std::string* m_pName;
  cCtrlBinding m_Binding;
};

// What the main window runs for WM_GAME_NAMEENTRY, over `owner`: the
// options' registered name when the title item chosen is the options, else
// the stage's new ranking name; 1 when a name was confirmed.
int RunNameEntryDialogNow(cWindowBase* owner);

// A dialog deleted while its window exists is ended with 0 and taken off
// the registry; one the registry does not list: "ウインドウの破棄に失敗！".
void DetachFromOwner(cDialogBase& dialog);
