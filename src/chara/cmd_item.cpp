// The item-get command: runs an item definition's event commands on the
// hero as if the item had been picked up.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "base/attempt_notices.h"
#include "base/checked_at.h"
#include "chara/chara.h"
#include "chara/chara_world.h"
#include "chara/cmd_handlers.h"
#include "chara/hero.h"
#include "chara/item_lists.h"
#include "chara/run_flow.h"
#include "chara/stage_services.h"
#include "data/data_context.h"
#include "data/defs/item.h"
#include "data/event/command.h"
#include "data/palette/palette.h"
#include "data/stage/stage_data.h"

namespace {

std::int32_t P(const cEdCmd& cmd, int i) { return CheckedAt(cmd.params, static_cast<std::size_t>(i)); }

// Item lists that get items nest at most this deep; an item that gets
// itself would otherwise recurse without end.
constexpr int kMaxItemNesting = 16;
int itemNesting = 0;

const std::vector<cEdItem>* PaletteItems(int palette) {
  const DataContext& data = CurrentData();
  if (palette == 0) return data.commonPalette ? &data.commonPalette->items : nullptr;
  if (palette == 1) return data.liveStage ? &data.liveStage->itemPalette : nullptr;
  return nullptr;
}

// The list's result: 0 normal, 1 stage end requested, 2 the hero's HP is
// gone; 0 when nothing runs.
int RunItemList(const cEdCmd& cmd) {
  const std::vector<cEdItem>* items = PaletteItems(P(cmd, 0));
  const CharaWorld& w = World();
  if (!items || !w.heroes || w.heroes->empty()) return 0;
  if (itemNesting >= kMaxItemNesting) {
    AttemptNotice("item lists nested deeper than %d: the item-get does nothing", kMaxItemNesting);
    return 0;
  }
  // The stage's working copy: the list's arrangements rewrite the copy's
  // commands, never the palette's definition, which later stages and
  // replays read.
  const int index = P(cmd, 1);
  std::vector<cEdCmd>& cmds = ItemWorkingList(P(cmd, 0), index, CheckedAt(*items, static_cast<std::size_t>(index)).cmds);
  ++itemNesting;
  const int result = w.heroes->front().RunEventCmds(cmds);
  --itemNesting;
  return result;
}

// Keyed by palette and index, so the copies never depend on addresses.
std::map<std::pair<int, int>, std::vector<cEdCmd>> workingLists;

}  // namespace

std::vector<cEdCmd>& ItemWorkingList(int palette, int index, const std::vector<cEdCmd>& source) {
  const auto key = std::make_pair(palette, index);
  auto found = workingLists.find(key);
  if (found == workingLists.end()) found = workingLists.emplace(key, source).first;
  return found->second;
}

void DropItemWorkingLists() { workingLists.clear(); }

void TakeItemCmdEvent(const EventCommandContext& ctx) {
  cEdCmd& cmd = ctx.cmd;
  const int result = RunItemList(cmd);
  if (StageServices* stage = Stage()) stage->StageChange() = result;
}

void TakeItemCmd(const CommandContext& ctx) {
  if (ctx.cmd.lpCmd) TakeItemCmdEvent({ctx.chara, ctx.flow, *ctx.cmd.lpCmd});
}
