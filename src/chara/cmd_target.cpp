// The target set: fills or clears one of the acting character's four
// target slots by a search.
#include <array>
#include <cstddef>
#include <cstdint>

#include "base/checked_at.h"
#include "chara/chara.h"
#include "chara/chara_search.h"
#include "chara/chara_world.h"
#include "chara/cmd_handlers.h"
#include "chara/hero.h"
#include "chara/run_flow.h"
#include "chara/stage_services.h"
#include "data/event/command.h"

namespace {

// Reads command parameter i through CheckedAt, so every parameter lookup in this file shares its
// bounds handling.
std::int32_t P(const cEdCmd& cmd, int i) { return CheckedAt(cmd.params, static_cast<std::size_t>(i)); }

constexpr int kGroups = 8;
constexpr int kEveryPresent = 1;  // FindNearestChara's range: every present one

// Parameters 5 through 14 fill the filter field by field, and the acting character's own id goes
// into f.id.
CharaFilter FilterOf(const cEdCmd& cmd, const cChara& chara) {
  CharaFilter f;
  f.excludeId = P(cmd, 5);
  f.id = chara.id;
  f.excludeInvincible1 = P(cmd, 6);
  f.excludeInvincible2 = P(cmd, 7);
  f.excludeBlockCharas = P(cmd, 8);
  f.byCharaId = P(cmd, 9);
  f.charaId = static_cast<std::uint8_t>(P(cmd, 10));
  f.byVariable = P(cmd, 11);
  f.variableIndex = static_cast<std::int16_t>(P(cmd, 12));
  f.value = P(cmd, 13);
  f.op = P(cmd, 14);
  return f;
}

// Parameter 1 picks the source. 0 is the first hero, 1 is the actor itself, 2 and 3 are the
// nearest or first match in group parameter 2 (or all eight groups when parameter 3 is 1), 4 is
// the parent, and 5 and 6 are a back reference without or with the filter. 7 to 10 copy an
// existing slot, and anything else gives null.
cChara* Choose(cChara& chara, const cEdCmd& cmd) {
  const CharaFilter filter = FilterOf(cmd, chara);
  StageServices* stage = Stage();
  const bool allGroups = P(cmd, 3) == 1;
  switch (P(cmd, 1)) {
    case 0: {
      const CharaWorld& w = World();
      return w.heroes && !w.heroes->empty() ? &w.heroes->front() : nullptr;
    }
    case 1: return &chara;
    case 2: {
      if (!stage) return nullptr;
      const int x = chara.ScreenCenterX(), y = chara.ScreenCenterY();
      if (!allGroups) return FindNearestChara(x, y, stage->GroupObjects(P(cmd, 2)).Members(), P(cmd, 4), filter);
      // The nearest of each group by the command's range and filters, then
      // simply the nearest of those: the winners are not searched again.
      std::array<cChara*, kGroups> each{};
      std::size_t found = 0;
      // Groups are searched in index order, so for case 3 below the first match in the lowest
      // group wins.
      for (int g = 0; g < kGroups; ++g) {
        if (cChara* c = FindNearestChara(x, y, stage->GroupObjects(g).Members(), P(cmd, 4), filter)) each[found++] = c;
      }
      return FindNearestChara(x, y, CharaSpan(each.data(), found), kEveryPresent, CharaFilter{});
    }
    case 3: {
      if (!stage) return nullptr;
      if (!allGroups) return FindFirstChara(stage->GroupObjects(P(cmd, 2)).Members(), filter);
      for (int g = 0; g < kGroups; ++g) {
        if (cChara* c = FindFirstChara(stage->GroupObjects(g).Members(), filter)) return c;
      }
      return nullptr;
    }
    case 4: return chara.parent;
    case 5: return FindBackRef(chara.backRefs, kParentRef, 1, 0, CharaFilter{});
    case 6: return FindBackRef(chara.backRefs, kParentRef, 1, 0, filter);
    case 7:
    case 8:
    case 9:
    case 10: {
      // For example, parameter 1 of 9 gives slot 2, so slot 2's current target is copied, or null
      // if that slot is empty.
      const std::size_t slot = static_cast<std::size_t>(P(cmd, 1) - 7);
      return slot < chara.targets.size() ? chara.targets[slot] : nullptr;
    }
    default: return nullptr;
  }
}

}  // namespace

void SetTargetCmdEvent(const EventCommandContext& ctx) {
  cChara& chara = ctx.chara;
  cEdCmd& cmd = ctx.cmd;
  const int slot = P(cmd, 0);
  const int keep = P(cmd, 15);
  // Parameter 15 must be 0 or 1; any other value leaves every slot untouched.
  if (keep != 0 && keep != 1) return;
  if (slot < 0 || slot > 3) {
    // Out of range: logged and the program asked to close; slot 0 meanwhile.
    CheckedAt(chara.targets, static_cast<std::size_t>(slot < 0 ? 4 : slot));
  }
  // A bad slot such as -1 or 7 falls back to slot 0 after the CheckedAt report above.
  const int useSlot = slot < 0 || slot > 3 ? 0 : slot;
  chara.SetTargetSlot(useSlot, Choose(chara, cmd), keep == 0 ? 1 : 0);
}

void SetTargetCmd(const CommandContext& ctx) {
  // With no command definition attached, nothing is set.
  if (ctx.cmd.lpCmd) SetTargetCmdEvent({ctx.chara, ctx.flow, *ctx.cmd.lpCmd});
}
