// The label lists of the enumerations the project records store, the
// character-effect and screen-effect kinds with their parameter descriptors,
// and the second command family. The order of each list fixes the numbers
// in the files. Labels are source text (UTF-8); Sjis() gives the stored
// CP932 form. A label list ends with an empty entry that is no value.
#pragma once

#include <cstdint>

#include "data/tables/param_info.h"

extern const char* const CharaVarNameTable[9];
extern const char* const VarOpNameTable[8];
extern const char* const CompareNameTable[9];
extern const char* const CondSenseNameTable[3];
extern const char* const ColourNameTable[11];

constexpr int kCharaEffectKinds = 17;  // 0 none, 1..16
constexpr int kScrEffectKinds = 14;    // 0 none, 1..13

// Label i names kind i + 1.
extern const char* const CharaEffectNameTable[17];
extern const char* const CharaEffectNoteTable[17];
extern const char* const ScrEffectNameTable[14];
extern const char* const ScrEffectNoteTable[14];

// Parameter p (1..5) of kind k at 5 * k + (p - 1).
extern const cParamInfo CharaEffectParamTable[kCharaEffectKinds * 5];
extern const cParamInfo ScrEffectParamTable[kScrEffectKinds * 5];

struct CmdKindEntry {
  const char* label;
  std::int32_t paramCount;
};

// The event family (defined with the main family, whose kind k + 15 is
// event kind k from 2 on).
extern const CmdKindEntry CmdKindTable2[25];
extern const char* const FlowChangeOpTable[4];
extern const char* const FlowSelectNameTable[28];
