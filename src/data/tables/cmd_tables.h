// The vocabulary of flows, commands and conditions: the main command family
// with its parameter counts, the triggers, the label lists of the values
// that flows, commands and conditions store, the status descriptors, and
// KindToCode. Labels are source text (UTF-8), Sjis() gives the stored form;
// a label list ends with an empty entry unless noted.
#pragma once

#include <cstdint>

#include "data/tables/name_tables.h"  // CmdKindEntry

constexpr int kCmdKinds = 40;
extern const CmdKindEntry CmdKindTable[kCmdKinds];  // no end entry

extern const char* const CondKindTable[8];  // entry 0 the empty kind; no end entry
extern const char* const CondRuleTable[3];
extern const char* const DistanceFromTable[6];
extern const char* const DistanceShapeTable[8];
extern const char* const DistanceSideTable[3];
extern const char* const DistanceShowTable[4];
extern const char* const CharaStateTable[6];
extern const char* const KeyRuleTable[4];
extern const char* const KeyStateTable[4];
extern const char* const StatusOrVarTable[3];
extern const char* const ValueSourceTable[5];
extern const char* const VarScopeTable[3];
extern const char* const StatusCalcTable[4];
extern const char* const SelfTargetSystemTable[7];
extern const char* const TriggerTable[24];
extern const char* const FlowIdTable[28];
extern const char* const FlowSwitchTable[28];
extern const char* const FlowOpTable[7];
extern const char* const FlowOpScopeTable[4];
extern const char* const FlowOpSubjectTable[6];
extern const char* const FacingChangeTable[13];
extern const char* const DirectionTable[14];
extern const char* const MoveSpecTable[3];
extern const char* const WarpSpecTable[7];
extern const char* const MoveTimingTable[4];
extern const char* const UnitTable[3];
extern const char* const CoordKindTable[5];
extern const char* const TargetSlotTable[5];
extern const char* const VarScope3Table[4];
extern const char* const OnTable[2];

struct StatusDesc {
  const char* label;
  std::int32_t valueMin, valueMax, changeMin, changeMax;
  std::int32_t flags[3];
};
extern const StatusDesc CharaStatusTable[15];   // no end entry
extern const StatusDesc SystemStatusTable[5];   // no end entry

struct StatusSwitchDesc {
  const char* label;
  std::int32_t minimum, maximum;
  const char* const* options;  // option labels, ended by an empty entry
  std::int32_t defaultValue;
};
extern const StatusSwitchDesc StatusSwitchTable[7];  // no end entry
extern const StatusSwitchDesc StatusSpareTable[2];

// An input direction 0..9 as an index of DirectionTable: 1 left .. 8 down
// right, 9 forward when keepNine is set, 0 (and 9 otherwise) the facing.
// Old replays (file version 779 or lower: the version of the replay being
// played, not of the last file opened) keep the rules of their time for
// kind 9.
int KindToCode(int kind, int keepNine, int facingRight);
