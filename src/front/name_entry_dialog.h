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

  LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  std::string* m_pName;
  cCtrlBinding m_Binding;
};

// The string the name entry edits outside the options: the stage's new
// ranking name, which stage play provides (null: none).
using RankingNameSource = std::string* (*)();
void SetRankingNameSource(RankingNameSource source);

// What the main window runs for WM_GAME_NAMEENTRY: the options' registered
// name when the title item chosen is the options, else the stage's new
// ranking name; 1 when a name was confirmed.
int RunNameEntryDialogNow();

// A dialog deleted while its window exists is ended with 0 and taken off
// the registry; one the registry does not list: "ウインドウの破棄に失敗！".
void DetachFromOwner(cDialogBase& dialog);
