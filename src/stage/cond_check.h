// The condition lists that stage play tests (appearance of characters and
// items, map cells) are evaluated by the flow code's CheckCondList, which
// registers itself here. Until it does, no condition list holds.
#pragma once

#include <vector>

class cChara;
class cEdCond;

using CondListChecker = bool (*)(const std::vector<cEdCond>& conds, int mode, cChara& subject);
void SetCondListChecker(CondListChecker checker);

// False without a registered checker or without a subject.
bool StageCondsHold(const std::vector<cEdCond>& conds, int mode, cChara* subject);
