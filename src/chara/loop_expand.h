// Loop commands are unrolled when flows are copied into a character: the
// commands a loop covers stand in the list as many times as it repeats.
#pragma once

#include <cstddef>
#include <utility>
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
// The unrolled commands one flow of a character holds, counted for the
// stage for as long as the flow exists. A copy counts again: every copy of
// a character holds its own commands.
class HeldExpansion {
 public:
  HeldExpansion() = default;
  HeldExpansion(const HeldExpansion& other);
  HeldExpansion(HeldExpansion&& other) noexcept : commands_(other.commands_) { other.commands_ = 0; }
  HeldExpansion& operator=(HeldExpansion other) noexcept {
    std::swap(commands_, other.commands_);
    return *this;
  }
  ~HeldExpansion();
  std::size_t Commands() const { return commands_; }

 private:
  friend HeldExpansion ExpandLoops(std::vector<cEdCmd>& cmds);
  explicit HeldExpansion(std::size_t commands);
  std::size_t commands_ = 0;
};

// Unrolls loops until none is left, nested ones included. Characters'
// flows are unrolled again for every copy and summon, so what they add is
// counted for the stage while it is held: a flow that would take the
// stage past kMaxStageExpandedCmds is refused (its loops dropped, each
// block left once; logged once an attempt).
HeldExpansion ExpandLoops(std::vector<cEdCmd>& cmds);
// The same for a list the stage does not keep (an item's commands): not
// counted.
void ExpandLoopsUncounted(std::vector<cEdCmd>& cmds);

// A held command costs its definition copy and its run instance, some 380
// bytes: the cap holds them to about 150 MB.
constexpr std::size_t kMaxStageExpandedCmds = 419430;
// A new stage attempt logs a refusal again; `held` (only tests set it)
// stands for commands held besides the flows that exist.
void ResetStageExpansion(std::size_t held = 0);
std::size_t StageExpandedCmds();
