/*
 * Keeps one running byte total for the stage: each HeldAddedFlow adds its bytes when built and
 * takes them off when destroyed.
 */
#include "chara/held_added_flow.h"

#include "chara/run_flow.h"
#include "data/defs/held_bytes.h"
#include "data/event/flow.h"

namespace {

std::size_t stageHeld = 0;

}  // namespace

HeldAddedFlow::HeldAddedFlow(std::size_t bytes) : bytes_(bytes) { stageHeld += bytes; }

HeldAddedFlow::~HeldAddedFlow() { stageHeld -= bytes_; }

std::size_t AddedFlowBytes(const cEdFlow& flow) {
  // Definition copy plus run state: one cRunFlow, one cRunCmd per command and one pointer per key
  // condition.
  return HeldBytes(flow) + sizeof(cRunFlow) + flow.cmds.size() * sizeof(cRunCmd) +
         flow.keyConds.size() * sizeof(cEdKeyCond*);
}

std::size_t AddedFlowBytesHeld() { return stageHeld; }
