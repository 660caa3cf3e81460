// The start-up drawing-mode dialog: Direct3D or DirectDraw, and whether to
// ask again; Start saves the choice to Boot.dat.
#pragma once

#include <vector>

#include "kit/dialog_base.h"

class cStartDialog : public cDialogBase {
 public:
  cStartDialog(WORD resourceId, cWindowBase* owner, int dialogFlag, cWindowRegistry* registry);
  ~cStartDialog() override;

  void OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

  std::vector<cCtrlCheck> m_vecCheck;
  std::vector<cCtrlRadio> m_vecRadio;
  std::vector<cCtrl> m_vecStatic;
};

// Runs the dialog for start-up: true after Start, false after Cancel or
// closing (Boot.dat then stays as it was).
bool RunStartDialog();
