// The words of the code command's texts: a text without groups split once
// into words that are already told apart (operator, variable, character or
// system value, constant), so that a command run every frame is not read
// again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace codeword {
enum Kind { kConstant, kVariable, kCharaProp, kSystemProp, kOperator, kBadObject };
enum Operator { kAssign, kAdd, kSubtract, kMultiply, kDivide, kRemainder };
// The objects a word may be prefixed with ("my.", "tg1.", "sys." ...).
constexpr int kSysObject = 7;
}  // namespace codeword

// One step of a flat text: a finished word with the object it was prefixed
// with, or a prefix that names no object (the text stops there).
struct CodeWord {
  int object = 0;
  int kind = codeword::kConstant;
  int op = 0;
  int store = 0;  // variables: 0 common, 1 stage
  int index = 0;  // variable number
  int property = -1;
  int varIndex = 0;
  int sys = -1;
  std::int32_t constant = 0;
  std::string badObject;
};

// "*" "/" "%" reduce first (0), then "+" "-" (1), then "=" (2).
inline int OperatorLevel(int op) {
  using namespace codeword;
  return op == kAssign ? 2 : (op == kAdd || op == kSubtract) ? 1 : 0;
}

// One reduction of a flat text, on item slots: the words' items stand in
// the first slots, each reduction's result in the next free one.
struct CodeStep {
  std::uint32_t left = 0;
  std::uint32_t right = 0;
  int op = 0;
};

// The reductions of a flat text in the order the levels make them; they
// follow from the words alone. `complete` is false where an operator meets
// no operand: such a text is reduced the long way, which reports it.
struct CodeReductions {
  bool complete = false;
  // Complete, with words of the running character's object only:
  // constants, common and stage variables, "+" "-" "*", and "=" into a
  // variable. Such a text can fail at no step: its values need no items.
  bool direct = false;
  std::vector<CodeStep> steps;
};

// A text split into its words once; `flat` when it has no groups and fits
// the text limit, so that the words are all there is to it.
class CodeProgram {
 public:
  std::string source;
  bool flat = false;
  std::string flatText;  // the source up to its first zero byte
  std::vector<CodeWord> words;
  // By whether a reduction keeps its right operand as the next item.
  CodeReductions reductions[2];
};

// The reductions of the words, as the items would be reduced in place.
CodeReductions PlanReductions(const std::vector<CodeWord>& words, bool keepRight);

// Splits a text without groups into its words: a word ends at a space or
// the end; "obj." before a word names its object (the running character
// again after every space).
void SplitCodeWords(const std::string& text, std::vector<CodeWord>& words);
// The parsed form of a text: `cached` when it was parsed from the same
// text, else the one shared by every command of that text (parsed when
// first met), which `cached` then keeps.
const CodeProgram& CodeProgramFor(const std::string& text, std::shared_ptr<const CodeProgram>& cached);
