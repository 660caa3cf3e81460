// The command parameter catalogue: per command kind, the values that the
// arrange command may change while the game runs (a label and limits per
// row), the accessors that map a row to its field, and the application of a
// recorded change to the next command.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class cEdCmd;

// One row of the catalogue; the label is stored (CP932).
struct cParamLimit {
  std::string label;
  std::int32_t lower = 0;
  std::int32_t upper = 0;
  // Takes a source text label (UTF-8).
  void Set(const char* sourceLabel, std::int32_t lowerLimit, std::int32_t upperLimit);
};

constexpr int kParamCatalogueKinds = 40;

// Index: main-family command kind (event kind k is looked up as k + 15).
// Empty until BuildParamCatalogue runs at start-up.
extern std::vector<std::vector<cParamLimit>> ParamCatalogue;
void BuildParamCatalogue();

// A recorded change, the arrange command's five parameters: target kind
// (main-family numbering), row, operation (0 set, 1 add, 2 subtract,
// 3 multiply, 4 divide, 5 remainder, 6 percentage), operand source (0 a
// common, 1 a stage, 2 a character variable) and the variable's index.
using ParamChangeRecord = std::array<std::int32_t, 5>;
using ParamChangeList = std::vector<ParamChangeRecord>;

// Getter: the row's current value, sign-extended (0 for a row the kind does
// not have or whose sub-record is absent). Setter: stores the value,
// truncated to the field's width; nothing for such a row.
using ParamGetter = void (*)(std::int32_t& out, int row, cEdCmd& cmd);
using ParamSetter = void (*)(std::int32_t value, int row, cEdCmd& cmd);
extern const std::array<ParamGetter, kParamCatalogueKinds> ParamGetTable;
extern const std::array<ParamSetter, kParamCatalogueKinds> ParamSetTable;

// The arrange command's recording: its five parameters appended to a list.
void RecordParamChange(const cEdCmd& arrange, ParamChangeList& list);
