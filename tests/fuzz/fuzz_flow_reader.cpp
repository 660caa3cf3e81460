// Feeds arbitrary bytes to the event-record reader: a version word, then a
// list of flows with their conditions, key conditions, commands, sub-records
// and nested flows, read with every upgrade of the version. Any input must
// give a clean success or failure; a list that loads must save, load again
// and save to the same bytes, and take parameter changes without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "chara/chara.h"
#include "data/data_context.h"
#include "data/database/database.h"
#include "data/event/flow.h"
#include "chara/param_apply.h"

namespace {

struct Context {
  cDatabase database;
  DataContext context;
  std::vector<std::int32_t> variables = std::vector<std::int32_t>(4, 7);
  Context() {
    database.swordTypes.resize(2);
    database.swordTypes[1].parts.resize(3);
    database.swordTypes[1].parts[0].duration = 30000;
    context.database = &database;
    context.paletteSizes.counts[0][2] = 3;
    context.paletteSizes.counts[1][1] = 2;
    context.commonVariables = &variables;
    context.stageVariables = &variables;
    BuildParamCatalogue();
  }
};

std::vector<std::uint8_t> Image(std::vector<cEdFlow>& flows) {
  auto file = cRecordFile::ForWriting(CurrentVersion);
  SaveFlowList(flows, *file);
  return file->Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Context shared;
  DataContextScope scope(shared.context);
  auto file = cRecordFile::FromBytes(std::vector<std::uint8_t>(data, data + size));
  if (!file) return 0;
  std::vector<cEdFlow> flows;
  if (!LoadFlowList(flows, *file)) return 0;

  std::vector<cEdFlow> copy = flows;
  for (cEdFlow& flow : copy) flow.CheckPaletteRefs();
  std::vector<std::uint8_t> first = Image(copy);
  auto again = cRecordFile::FromBytes(first);
  std::vector<cEdFlow> reloaded;
  if (!again || !LoadFlowList(reloaded, *again) || Image(reloaded) != first) std::abort();

  // Commands of the first flow change one another as arrange records.
  if (!copy.empty()) {
    cChara chara;
    chara.variables = {INT32_MIN, -1, 0, INT32_MAX};
    std::vector<cEdCmd>& cmds = copy[0].cmds;
    for (std::size_t i = 0; i < cmds.size() && i < 16; ++i) {
      if (cmds[i].params.size() < 5) continue;
      ParamChangeRecord record{cmds[i].params[0], cmds[i].params[1], cmds[i].params[2], cmds[i].params[3],
                               cmds[i].params[4]};
      // A row beyond its kind's list is the checked-access failure, which
      // asks the program to close; it is left out here.
      if (record[0] < 0 || record[0] >= kParamCatalogueKinds || record[1] < 0 ||
          static_cast<std::size_t>(record[1]) >= ParamCatalogue[static_cast<std::size_t>(record[0])].size())
        continue;
      for (std::size_t j = 0; j < cmds.size() && j < 16; ++j) ApplyParamChange(cmds[j], record, chara);
    }
  }
  return 0;
}
