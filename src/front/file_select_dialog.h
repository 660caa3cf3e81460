// The file-selection dialog (template 104): a small host that shows the
// open or save dialog for a stage file (mode 0), a replay to play (1) or a
// replay to save (2) as soon as it opens, and hands back the chosen path.
#pragma once

#include <string>

#include "kit/dialog_base.h"

class cFileSelectDialog : public cDialogBase {
 public:
  cFileSelectDialog(cWindowBase* owner, std::string* result, int mode);
  ~cFileSelectDialog() override;

  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

 private:
  std::string* m_pResult;
  int m_nMode;
};

// The filter of a mode: description and patterns, each ended by a zero,
// then a zero.
std::string FileSelectFilter(int mode);

// What the main window runs for the file requests, over `owner`; 1 when a
// file was chosen (its path in `path`; mode 2 starts from the proposed name).
int RunFileSelectDialogNow(cWindowBase* owner, int mode, std::string& path);
