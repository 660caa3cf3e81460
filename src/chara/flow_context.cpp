/*
 * Resolves the current character and flow to the world's slots when the world provides them, else
 * to file-local fallbacks.
 */
#include "chara/flow_context.h"

#include "chara/chara_world.h"

namespace {
cChara* ownChara = nullptr;
cRunFlow* ownFlow = nullptr;
}  // namespace

cChara*& CurChara() { return World().curChara ? *World().curChara : ownChara; }
cRunFlow*& CurFlow() { return World().curFlow ? *World().curFlow : ownFlow; }

void ClearFlowContext() {
  CurChara() = nullptr;
  CurFlow() = nullptr;
}
