/*
 * Copies, loads, saves and validates event flows, and reads and writes lists of flows and
 * commands. A flow's load reads its registered fields, its conditions, its key conditions and its
 * commands. The nesting depth is passed down so that a file nested past kMaxEventNesting fails.
 * Older files then get their trigger renumbered, the memo is emptied and the commands are
 * validated. Copies go through CopyAt at depth 0, and moves take the lists over without copying
 * their elements.
 */
#include "data/event/flow.h"

#include <algorithm>
#include <utility>

#include "base/shell_state.h"
#include "data/data_context.h"
#include "data/event/event_limits.h"
#include "data/system/system_data.h"

namespace {

constexpr std::uint32_t kMemoStoredAfter = 675;

// A trigger renumbered past the last byte value stays unknown (255) rather
// than wrapping into a real trigger such as 0, "常時".
void RaiseTrigger(std::uint8_t& trigger, int amount) {
  // The sum is computed in int, so it cannot wrap before the min. Example: trigger 254 raised by 3
  // gives 255, not 1.
  trigger = static_cast<std::uint8_t>(std::min(trigger + amount, 255));
}

}  // namespace

cEdFlow::cEdFlow() = default;

// The base is default-constructed, so no field tables are built for the copy.
cEdFlow::cEdFlow(const cEdFlow& other) : cRecord() { CopyAt(other, 0); }

cEdFlow& cEdFlow::operator=(const cEdFlow& other) {
  if (this != &other) CopyAt(other, 0);
  return *this;
}

cEdFlow::cEdFlow(cEdFlow&& other) noexcept : cRecord() { MoveFrom(other); }

cEdFlow& cEdFlow::operator=(cEdFlow&& other) noexcept {
  if (this != &other) MoveFrom(other);
  return *this;
}

cEdFlow::~cEdFlow() = default;

// Scalars are copied and the string and lists are moved, so the source keeps its scalars.
void cEdFlow::MoveFrom(cEdFlow& other) noexcept {
  CopyScalarsFrom(other);
  memo = std::move(other.memo);
  conds = std::move(other.conds);
  keyConds = std::move(other.keyConds);
  cmds = std::move(other.cmds);
}

void cEdFlow::CopyScalarsFrom(const cEdFlow& other) {
  id = other.id;
  switchLetter = other.switchLetter;
  testPlayOnly = other.testPlayOnly;
  condRule = other.condRule;
  checkOnce = other.checkOnce;
  trigger = other.trigger;
  takeOther = other.takeOther;
  targetSlot = other.targetSlot;
  keyTolerance = other.keyTolerance;
  keyMode = other.keyMode;
}

void cEdFlow::RegisterFields(std::uint32_t version) {
  ClearFieldTables();
  AddField1(&id);
  AddField1(&switchLetter);
  AddField1(&testPlayOnly);
  AddField1(&condRule);
  AddField1(&checkOnce);
  AddField1(&trigger);
  // Files before 762 or 767 store no takeOther or targetSlot. Loading such a file leaves these at
  // the values they held before.
  if (version >= 762) AddField1(&takeOther);
  if (version >= 767) AddField1(&targetSlot);
  AddField1(&keyTolerance);
  AddField1(&keyMode);
  // The memo is stored only after version 675, and Load empties it in any case.
  if (version > kMemoStoredAfter) AddStringField(&memo);
}

void cEdFlow::CopyAt(const cEdFlow& other, int depth) {
  CopyScalarsFrom(other);
  memo = other.memo;
  conds = other.conds;
  keyConds = other.keyConds;
  // Commands are copied one by one through CopyAt so the depth reaches them. Resizing first makes
  // the count match the source's.
  cmds.resize(other.cmds.size());
  for (std::size_t i = 0; i < cmds.size(); ++i) cmds[i].CopyAt(other.cmds[i], depth);
}

bool cEdFlow::Load(cRecordFile& file) { return LoadAt(file, 0); }

bool cEdFlow::LoadAt(cRecordFile& file, int depth) {
  // Past the cap, the file is marked failed and false is returned, as for damaged data.
  if (depth > kMaxEventNesting) {
    file.Fail();
    return false;
  }
  if (!cRecord::Load(file) || !LoadCondList(conds, file) || !LoadKeyCondList(keyConds, file) ||
      !LoadCmdList(cmds, file, depth))
    return false;
  const std::uint32_t v = file.Version();
  // Example for a version 100 file with trigger 11: the first step gives 12, the third step (12 >=
  // 5) gives 14, and the last step leaves 14 because it is below 18.
  if (v < kDataVersion) {
    // Each step sees the trigger left by the one before.
    if (v <= 131 && trigger >= 11) RaiseTrigger(trigger, 1);
    // Before 163, a flow with any trigger other than 0 loses its switch letter.
    if (v < 163 && trigger != 0) switchLetter = 0;
    if (v < 164 && trigger >= 5) RaiseTrigger(trigger, 2);
    if (v < 762 && trigger >= 18) RaiseTrigger(trigger, 3);
  }
  memo.clear();
  ValidateAt(depth);
  return true;
}

bool cEdFlow::Save(cRecordFile& file) { return SaveAt(file, 0); }

bool cEdFlow::SaveAt(cRecordFile& file, int depth) {
  // Validation runs only when the current version is written. A save in an older version writes
  // the fields as they are.
  if (file.Version() == CurrentVersion) ValidateAt(depth);
  cRecord::Save(file);
  SaveCondList(conds, file);
  SaveKeyCondList(keyConds, file);
  // The command list is written here rather than through SaveCmdList so that each command receives
  // the depth.
  file.WriteU32(static_cast<std::uint32_t>(cmds.size()));
  for (cEdCmd& cmd : cmds) cmd.SaveAt(file, depth);
  return true;
}

void cEdFlow::ValidateAt(int depth) {
  for (cEdCmd& cmd : cmds) cmd.ValidateAt(depth);
}

void cEdFlow::CheckPaletteRefsAt(int depth) {
  for (cEdCmd& cmd : cmds) cmd.CheckPaletteRefsAt(depth);
}

bool KeepTestPlayFlows() {
  const DataContext& data = CurrentData();
  // Any one of three sources keeps the flows: the global TestPlay, the data context's test-play
  // flag, or the system data's m_bTestFlows when system data is present.
  return TestPlay != 0 || data.flags.testPlay || (data.systemData && data.systemData->m_bTestFlows != 0);
}

void DropTestPlayFlows(std::vector<cEdFlow>& flows) {
  std::erase_if(flows, [](const cEdFlow& flow) { return flow.testPlayOnly != 0; });
}

bool LoadFlowList(std::vector<cEdFlow>& list, cRecordFile& file, int depth) {
  std::uint32_t count;
  // ReadCount is given the smallest flow body so it can check the count before the list grows.
  if (!file.ReadCount(count, kMinFlowBody)) return false;
  list.clear();
  // An empty list passes at any depth. Only a nonempty list past the cap fails.
  if (count != 0 && depth > kMaxEventNesting) {
    file.Fail();
    return false;
  }
  // If an element fails, the list keeps its full size, and the elements after the failed one stay
  // default.
  list.resize(count);
  for (cEdFlow& flow : list)
    if (!flow.LoadAt(file, depth)) return false;
  return true;
}

bool LoadCmdList(std::vector<cEdCmd>& list, cRecordFile& file, int depth) {
  std::uint32_t count;
  // The smallest command body bounds the count in the same way.
  if (!file.ReadCount(count, kMinCmdBody)) return false;
  list.clear();
  list.resize(count);
  for (cEdCmd& cmd : list)
    if (!cmd.LoadAt(file, depth)) return false;
  return true;
}

void SaveFlowList(std::vector<cEdFlow>& list, cRecordFile& file) {
  file.WriteU32(static_cast<std::uint32_t>(list.size()));
  // Flows written here go through Save, that is, at depth 0.
  for (cEdFlow& flow : list) flow.Save(file);
}

void SaveCmdList(std::vector<cEdCmd>& list, cRecordFile& file) {
  file.WriteU32(static_cast<std::uint32_t>(list.size()));
  for (cEdCmd& cmd : list) cmd.Save(file);
}
