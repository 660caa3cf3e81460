// One command of a flow or an event list: family and kind, the kind's
// integer parameters, a text, the scalars every kind has, the optional
// sub-records (movement, shot, condition list) and the flows that the
// flow-change command carries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"
#include "data/event/sub_records.h"

class cEdFlow;

class cEdCmd : public cRecord {
 public:
  // Family 0, the main commands (CmdKindTable); family 1, the event commands
  // of item pick-ups and the hero's event lists (CmdKindTable2), whose kind
  // k from 2 on is main kind k + 15.
  static constexpr int kEventFamily = 1;
  static constexpr int kEventKindOffset = 15;
  static constexpr int kArrangeKind = 38;  // "アレンジ"; event kind 23

  // Commands are copied by the hundred thousand (unrolled loops, every
  // character's flows): a new or copied command builds no field tables;
  // loading, saving and Clear register them when they need them.
  cEdCmd();
  cEdCmd(const cEdCmd& other);
  cEdCmd(cEdCmd&& other) noexcept;
  cEdCmd& operator=(const cEdCmd& other);
  cEdCmd& operator=(cEdCmd&& other) noexcept;
  ~cEdCmd() override;

  void RegisterFields(std::uint32_t version) override;
  // Every registered field zero, the text empty, no sub-records, the sound
  // played on screen only; the parameter and flow lists stay.
  void Clear();

  // Reads one body under the file's version: sub-records by presence word,
  // the flows, the parameters, the upgrades of older files, the removal of
  // test-play flows outside test play, then Validate. False when the file
  // is damaged or nests deeper than the cap.
  bool Load(cRecordFile& file) override;
  bool LoadAt(cRecordFile& file, int depth);
  // Validates (at the current version), then writes the body.
  bool Save(cRecordFile& file) override;
  bool SaveAt(cRecordFile& file, int depth);

  // Brings the command into its invariants against the database: a kind
  // within its family's table, exactly the kind's parameter count, database
  // indices within their lists; then the command's own flows.
  void Validate() { ValidateAt(0); }
  void ValidateAt(int depth);
  // Resets references into the palettes' definition lists that point past
  // their list, then does the same in the command's own flows.
  void CheckPaletteRefs() { CheckPaletteRefsAt(0); }
  void CheckPaletteRefsAt(int depth);

  // Copies every field and list; sub-records are copied, never shared.
  void CopyAt(const cEdCmd& other, int depth);

  // The kind in main-family numbering (event kinds + 15).
  int MainKind() const { return family == kEventFamily ? kind + kEventKindOffset : kind; }
  bool IsArrange() const { return MainKind() == kArrangeKind; }

  std::uint8_t family = 0;
  std::int8_t kind = 0;
  std::vector<std::int32_t> params;
  std::string text;
  std::int16_t time = 0;      // tenths of a second
  std::int16_t timeStep = 0;  // added per unit of the clone value
  std::uint8_t noWait = 0;
  std::int16_t sound = 0;     // Sound.dat entry; 0 none
  std::uint8_t soundOnScreen = 1;
  std::int16_t anime = 0;     // Anime.dat entry; 0 none
  MoveRef move;
  ShotRef shot;
  CondListRef condList;
  std::vector<cEdFlow> flows;

 private:
  // The registered scalar fields, member by member.
  void CopyScalarsFrom(const cEdCmd& other);
  void MoveFrom(cEdCmd& other) noexcept;
  // The parameter and sub-record fix-ups of files before the current
  // version, in the order of the versions that introduced them.
  void UpgradeFromVersion(std::uint32_t version);
};
