/*
 * Keeps the one registered condition checker in a file-level pointer; StageCondsHold forwards to
 * it, with the subject dereferenced, only when both are set.
 */
#include "stage/cond_check.h"

namespace {
CondListChecker condListChecker = nullptr;
}

void SetCondListChecker(CondListChecker checker) { condListChecker = checker; }

bool StageCondsHold(const std::vector<cEdCond>& conds, int mode, cChara* subject) {
  if (condListChecker == nullptr || subject == nullptr) return false;
  return condListChecker(conds, mode, *subject);
}
