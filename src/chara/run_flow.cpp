#include "chara/run_flow.h"
#include "chara/param_apply.h"

#include "data/event/command.h"

void cRunCmd::Reset() {
  if (def_.IsArrange()) return;
  ApplyParamChangeList(def_, chara_, flow_);
  if (flow_) flow_->paramChanges.clear();
}
