#include "chara/loop_expand.h"

#include <algorithm>
#include <cstdint>

#include "base/attempt_notices.h"
#include "data/event/command.h"

namespace {

constexpr int kLoopKind = 39;

bool IsLoop(const cEdCmd& cmd) { return cmd.MainKind() == kLoopKind; }

std::int32_t Param(const cEdCmd& cmd, std::size_t i) { return i < cmd.params.size() ? cmd.params[i] : 0; }

// Commands the characters' unrolled loops added and their flows still hold.
std::size_t stageHeld = 0;
std::size_t stageHeldBase = 0;
bool refusalLogged = false;

// Unrolls the loops of `cmds`, adding at most `budget` commands to it;
// false (and `cmds` untouched) when the loops would need more.
bool Expand(std::vector<cEdCmd>& cmds, std::size_t budget);

}  // namespace

HeldExpansion::HeldExpansion(std::size_t commands) : commands_(commands) { stageHeld += commands; }

HeldExpansion::HeldExpansion(const HeldExpansion& other) : HeldExpansion(other.commands_) {}

HeldExpansion::~HeldExpansion() { stageHeld -= commands_; }

void ResetStageExpansion(std::size_t held) {
  stageHeldBase = held;
  refusalLogged = false;
}

std::size_t StageExpandedCmds() { return stageHeldBase + stageHeld; }

void ExpandLoopsUncounted(std::vector<cEdCmd>& cmds) { Expand(cmds, kMaxExpandedCmds); }

HeldExpansion ExpandLoops(std::vector<cEdCmd>& cmds) {
  if (std::none_of(cmds.begin(), cmds.end(), IsLoop)) return {};
  const std::size_t before = cmds.size();
  const std::size_t held = StageExpandedCmds();
  const std::size_t left = kMaxStageExpandedCmds - std::min(held, kMaxStageExpandedCmds);
  if (Expand(cmds, left)) return HeldExpansion(cmds.size() > before ? cmds.size() - before : 0);
  // Refused: every block stands once.
  cmds.erase(std::remove_if(cmds.begin(), cmds.end(), IsLoop), cmds.end());
  if (!refusalLogged) {
    refusalLogged = true;
    AttemptNotice("loops of a flow not unrolled: the stage holds %zu unrolled commands", held);
  }
  return {};
}

int ExpandFirstLoop(std::vector<cEdCmd>& cmds) {
  const auto loop = std::find_if(cmds.begin(), cmds.end(), IsLoop);
  if (loop == cmds.end()) return 0;
  const std::size_t pos = static_cast<std::size_t>(loop - cmds.begin());
  const std::int64_t count = Param(*loop, 0);
  std::int64_t n = Param(*loop, 1);
  const std::int64_t after = static_cast<std::int64_t>(cmds.size() - pos - 1);
  if (n > after) n = after;

  if (count > 1 && n > 0) {
    std::int64_t copies = count - 1;
    const std::int64_t room = static_cast<std::int64_t>(kMaxExpandedCmds) - static_cast<std::int64_t>(cmds.size());
    if (copies > room / n) {
      copies = room > 0 ? room / n : 0;
      AttemptNotice("loop of %lld x %lld commands cut at %zu commands", static_cast<long long>(count),
                    static_cast<long long>(n), kMaxExpandedCmds);
    }
    if (copies > 0) {
      const std::vector<cEdCmd> block(cmds.begin() + static_cast<std::ptrdiff_t>(pos + 1),
                                      cmds.begin() + static_cast<std::ptrdiff_t>(pos + 1 + n));
      cmds.reserve(cmds.size() + static_cast<std::size_t>(copies * n));
      std::vector<cEdCmd> repeated;
      repeated.reserve(static_cast<std::size_t>(copies * n));
      for (std::int64_t c = 0; c < copies; ++c) repeated.insert(repeated.end(), block.begin(), block.end());
      cmds.insert(cmds.begin() + static_cast<std::ptrdiff_t>(pos + 1), repeated.begin(), repeated.end());
    }
  }
  cmds.erase(cmds.begin() + static_cast<std::ptrdiff_t>(pos));
  return 1;
}

namespace {

bool Expand(std::vector<cEdCmd>& cmds, std::size_t budget) {
  // The same result as unrolling the first loop again and again, built in
  // one walk: the commands still to read stand in reverse order, so that a
  // repeated block goes back in front of them at the cost of its copies.
  // Copied, not moved: a refused list stays as it was.
  std::vector<cEdCmd> pending(cmds.rbegin(), cmds.rend());
  std::vector<cEdCmd> out;
  out.reserve(cmds.size());
  int expansions = 0;
  bool cut = false;
  while (!pending.empty()) {
    cEdCmd cmd = std::move(pending.back());
    pending.pop_back();
    if (!IsLoop(cmd)) {
      out.push_back(std::move(cmd));
      continue;
    }
    if (++expansions > kMaxLoopExpansions) continue;  // loops left over are dropped
    const std::int64_t count = Param(cmd, 0);
    std::int64_t n = Param(cmd, 1);
    const std::int64_t after = static_cast<std::int64_t>(pending.size());
    if (n > after) n = after;
    if (count <= 1 || n <= 0) continue;  // the block stays once
    std::int64_t copies = count - 1;
    const std::int64_t room = static_cast<std::int64_t>(kMaxExpandedCmds) -
                              static_cast<std::int64_t>(out.size() + pending.size());
    if (copies > room / n) {
      copies = room > 0 ? room / n : 0;
      cut = true;
    }
    const std::size_t grown = out.size() + pending.size() + static_cast<std::size_t>(copies * n);
    if (grown > cmds.size() + budget) return false;
    // The block is the last n pending commands (in reverse order); its copies
    // go on top, so that it stands copies + 1 times in a row.
    const std::size_t first = pending.size() - static_cast<std::size_t>(n);
    pending.reserve(pending.size() + static_cast<std::size_t>(copies * n));
    for (std::int64_t c = 0; c < copies; ++c)
      for (std::size_t i = first; i < first + static_cast<std::size_t>(n); ++i) pending.push_back(pending[i]);
  }
  cmds.swap(out);
  if (cut) AttemptNotice("loop repetitions cut at %zu commands", kMaxExpandedCmds);
  if (expansions > kMaxLoopExpansions) AttemptNotice("loops left after %d unrollings dropped", kMaxLoopExpansions);
  return true;
}

}  // namespace
