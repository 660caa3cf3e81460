/*
 * Keeps the one function pointer that Stage() asks for the stage being played. Attaching returns
 * the previous source so the caller can restore it.
 */
#include "chara/stage_services.h"

namespace {
StageServicesSource source = nullptr;
}  // namespace

// With no source attached, there is no stage.
StageServices* Stage() { return source ? source() : nullptr; }

StageServicesSource AttachStageServices(StageServicesSource next) {
  const StageServicesSource before = source;
  source = next;
  return before;
}
