// Loop commands are unrolled when flows are copied into a character: the
// commands a loop covers stand in the list as many times as it repeats.
#pragma once

#include <cstddef>
#include <vector>

class cEdCmd;

// A command list never grows past this by unrolling; the rest of a loop's
// repetitions are dropped (logged).
constexpr std::size_t kMaxExpandedCmds = 65536;
// Unrolling steps per list; loops still left after that are dropped (logged),
// so that loops copying each other forever end.
constexpr int kMaxLoopExpansions = 1024;

// Unrolls the first loop command (main kind 39, event kind 24): parameter 0
// the count c, parameter 1 the number n of following commands (cut at the
// list's end); the block then stands c times and the loop command is erased.
// 0 when the list has no loop command.
int ExpandFirstLoop(std::vector<cEdCmd>& cmds);
// Unrolls loops until none is left, nested ones included. Characters'
// flows are unrolled again for every copy and summon, so what they add is
// counted for the stage attempt: a flow that would take the attempt past
// kMaxStageExpandedCmds is refused (its loops dropped, each block left once;
// logged once an attempt).
void ExpandLoops(std::vector<cEdCmd>& cmds);
// The same for a list the stage does not keep (an item's commands): not
// counted.
void ExpandLoopsUncounted(std::vector<cEdCmd>& cmds);

// About 256 MB of commands.
constexpr std::size_t kMaxStageExpandedCmds = 768 * 1024;
// A new stage attempt starts the count again (at `held`, which only tests
// set).
void ResetStageExpansion(std::size_t held = 0);
std::size_t StageExpandedCmds();
