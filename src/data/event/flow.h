// An event flow: started by a trigger, guarded by conditions and a key-input
// sequence, running a list of commands. Characters hold lists of flows, and
// so does the flow-change command.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"
#include "data/event/command.h"
#include "data/event/condition.h"

class cEdFlow : public cRecord {
 public:
  cEdFlow();
  cEdFlow(const cEdFlow& other);
  // Moving a flow (lists of flows growing or shifting) moves its commands.
  cEdFlow(cEdFlow&& other) noexcept;
  cEdFlow& operator=(const cEdFlow& other);
  cEdFlow& operator=(cEdFlow&& other) noexcept;
  ~cEdFlow() override;

  void RegisterFields(std::uint32_t version) override;

  // Reads one body: the three lists, the trigger renumbering of older
  // files, the memo emptied, then Validate. False when the file is damaged
  // or nests deeper than the cap.
  bool Load(cRecordFile& file) override;
  bool LoadAt(cRecordFile& file, int depth);
  bool Save(cRecordFile& file) override;
  bool SaveAt(cRecordFile& file, int depth);

  // Validates every command; conditions and key conditions stay as they are.
  void Validate() { ValidateAt(0); }
  void ValidateAt(int depth);
  void CheckPaletteRefs() { CheckPaletteRefsAt(0); }
  void CheckPaletteRefsAt(int depth);

  void CopyAt(const cEdFlow& other, int depth);

  std::string memo;            // never kept after a load
  std::uint8_t id = 0;         // 0 none, 1..26 "A".."Z"
  std::uint8_t switchLetter = 0;  // 0 none, 1..26 "a".."z"
  std::uint8_t testPlayOnly = 0;
  std::uint8_t condRule = 0;   // 0 every condition, 1 at least one
  std::uint8_t checkOnce = 0;
  std::uint8_t trigger = 0;    // a FlowTrigger; TriggerTable names it
  std::uint8_t takeOther = 0;  // the trigger's other object goes to the target slot
  std::uint8_t targetSlot = 0;
  std::uint8_t keyTolerance = 0;
  std::uint8_t keyMode = 0;
  std::vector<cEdCond> conds;
  std::vector<cEdKeyCond> keyConds;
  std::vector<cEdCmd> cmds;

 private:
  // Copies and moves write the registered fields member by member: flows
  // are copied with every character, and build no field tables for it.
  void CopyScalarsFrom(const cEdFlow& other);
  void MoveFrom(cEdFlow& other) noexcept;
};

// Whether flows marked for test play stay after a load: in test play, or
// when the system data keeps them.
bool KeepTestPlayFlows();
// Removes the flows marked for test play only, keeping the others' order.
void DropTestPlayFlows(std::vector<cEdFlow>& flows);

// List readers: u32 count, then that many default elements loaded in order.
// `depth` is the nesting depth of the list's commands (0 outermost).
bool LoadFlowList(std::vector<cEdFlow>& list, cRecordFile& file, int depth = 0);
bool LoadCmdList(std::vector<cEdCmd>& list, cRecordFile& file, int depth = 0);
void SaveFlowList(std::vector<cEdFlow>& list, cRecordFile& file);
void SaveCmdList(std::vector<cEdCmd>& list, cRecordFile& file);
