/*
 * Turns a code-command text into a reusable CodeProgram. Compile cuts the text at its first zero
 * byte. Only when that copy has no "(" and fits kMaxCodeText does it split the copy into
 * classified words with SplitCodeWords and plan its operator reductions twice with PlanReductions,
 * once for each way of treating the right operand. CodeProgramFor hands these programs out, first
 * through a pointer the caller keeps and checks against the text, then through a single static map
 * keyed by the text. Programs are const once built, so every holder of the same text reads the
 * same words and plans.
 */
#include "chara/code_words.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/string_helpers.h"
#include "chara/code_cmd.h"
#include "chara/status_fields.h"

namespace {

using namespace codeword;

// Position in this array becomes the op number and matches the Operator enum order: "=" is 0, "+"
// 1, through "%" 5.
constexpr std::array<std::string_view, 6> kOperatorNames = {"=", "+", "-", "*", "/", "%"};
// A prefix's index here becomes CodeWord::object: "my" is 0, "tg" 1, "tg1" to "tg4" 2 to 5, and
// "sys" 7, kSysObject.
constexpr std::array<std::string_view, 8> kObjectNames = {"my", "tg", "tg1", "tg2", "tg3", "tg4", "pl", "sys"};
// A system word's index here becomes CodeWord::sys.
constexpr std::array<std::string_view, 5> kSystemNames = {"time", "scrlx", "scrly", "score", "life"};

// The character property words and their status-table numbers; "v1".."v8"
// are handled apart.
struct PropertyName {
  std::string_view name;
  int property;
};
constexpr std::array<PropertyName, 14> kPropertyNames = {{
    {"hp", kPropHp}, {"sp", kPropSp}, {"mhp", kPropMaxHp}, {"msp", kPropMaxSp}, {"cid", kPropId},
    {"z", kPropDepth}, {"mark", kPropMark}, {"sight", kPropSight}, {"power", kPropPower}, {"imp", kPropImpact},
    {"def", kPropDefence}, {"impd", kPropImpactResist}, {"stop", kPropStop}, {"getsc", kPropScore},
}};

// What a word stands for, whatever the running character.
CodeWord ParseWord(const std::string& word, int object) {
  CodeWord w;
  w.object = object;
  for (std::size_t i = 0; i < kOperatorNames.size(); ++i) {
    if (word == kOperatorNames[i]) {
      w.kind = kOperator;
      w.op = static_cast<int>(i);
      return w;
    }
  }
  // This is tested before the property names, so any word starting with "C" or "S" is a variable
  // whose number SaturatingAtoi reads from the rest: "C5" is store 0 index 5, "S3" store 1 index
  // 3.
  if (word[0] == 'C' || word[0] == 'S') {
    w.kind = kVariable;
    w.store = word[0] == 'C' ? 0 : 1;
    w.index = SaturatingAtoi(word.c_str() + 1);
    return w;
  }
  // Only a two-letter "v1" to "v8" matches here; "v9" or "v10" fall through to the later tables.
  if (word.size() == 2 && word[0] == 'v' && word[1] >= '1' && word[1] <= '8') {
    w.kind = kCharaProp;
    w.property = kPropVariable;
    w.varIndex = word[1] - '0';
    return w;
  }
  for (const PropertyName& p : kPropertyNames) {
    if (word == p.name) {
      w.kind = kCharaProp;
      w.property = p.property;
      return w;
    }
  }
  for (std::size_t i = 0; i < kSystemNames.size(); ++i) {
    if (word == kSystemNames[i]) {
      w.kind = kSystemProp;
      w.sys = static_cast<int>(i);
      return w;
    }
  }
  // A word no table matches, numeric or not, becomes a constant of whatever SaturatingAtoi reads
  // from it.
  w.constant = SaturatingAtoi(word.c_str());
  return w;
}

std::shared_ptr<const CodeProgram> Compile(const std::string& source) {
  auto program = std::make_shared<CodeProgram>();
  program->source = source;
  // Only the cut copy is tested and split; source stays whole so that CodeProgramFor compares it
  // with the text callers pass.
  program->flatText = source;
  StrSync(program->flatText);
  const std::string& text = program->flatText;
  // A text with any "(" or past the limit keeps no words, and both plans keep complete false.
  program->flat = text.size() <= kMaxCodeText && text.find('(') == std::string::npos;
  if (program->flat) {
    SplitCodeWords(text, program->words);
    // Both plans depend on the words alone, so both are built once here; which one is used is left
    // to the caller.
    program->reductions[0] = PlanReductions(program->words, false);
    program->reductions[1] = PlanReductions(program->words, true);
  }
  return program;
}

// The programs of the texts met so far, shared by every instance running
// the same text. Emptied when it grows past its bound: instances keep
// their own reference.
constexpr std::size_t kMaxCachedPrograms = 4096;
std::unordered_map<std::string, std::shared_ptr<const CodeProgram>>& ProgramCache() {
  static std::unordered_map<std::string, std::shared_ptr<const CodeProgram>> cache;
  return cache;
}

}  // namespace

void SplitCodeWords(const std::string& text, std::vector<CodeWord>& words) {
  std::string word;
  int object = 0;
  bool wordFinished = false;
  // The loop runs one past the end with a '\0', so the last word is finished by the same branch as
  // a space.
  for (std::size_t pos = 0; pos <= text.size(); ++pos) {
    const char c = pos < text.size() ? text[pos] : '\0';
    if (c == ' ' || c == '\0') {
      if (!word.empty()) {
        words.push_back(ParseWord(word, object));
        word.clear();
        wordFinished = true;
      }
      // A prefix covers only the word it is attached to; after a space, words belong to the
      // running character again.
      object = 0;
      if (c == '\0') break;
      continue;
    }
    // A known prefix sets the object for the next word, so "tg2.mhp" gives one word, mhp, with
    // object 3. An unknown prefix is reported only while no word has been finished since the start
    // or the last ".". For example, "a b.c" drops "b" silently and reads "c" with object 0.
    if (c == '.') {
      int found = -1;
      for (std::size_t i = 0; i < kObjectNames.size(); ++i)
        if (word == kObjectNames[i]) found = static_cast<int>(i);
      if (found >= 0) {
        object = found;
      } else if (!wordFinished) {
        CodeWord bad;
        bad.kind = kBadObject;
        bad.badObject = word;
        words.push_back(std::move(bad));
        return;  // the text stops there
      }
      word.clear();
      wordFinished = false;
      continue;
    }
    word.push_back(c);
  }
}

// Works on a list of item slots, which are first the words' own indices. Each step's result gets
// the next slot after the words and earlier results, and takes its left operand's place. For "2 +
// 3 * 4" (words 0 to 4), level 0 makes slot 5 from 3 * 4, leaving [0,1,5]; level 1 makes slot 6
// from 2 + slot 5, leaving [6].
CodeReductions PlanReductions(const std::vector<CodeWord>& words, bool keepRight) {
  CodeReductions plan;
  std::vector<std::uint32_t> items(words.size());
  for (std::size_t i = 0; i < items.size(); ++i) items[i] = static_cast<std::uint32_t>(i);
  // Result slots lie at or past words.size(), so they never count as operators.
  const auto isOperator = [&](std::uint32_t slot) { return slot < words.size() && words[slot].kind == kOperator; };
  for (int level = 0; level < 3; ++level) {
    std::size_t kept = 0;
    const std::size_t count = items.size();
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t slot = items[i];
      if (!isOperator(slot) || OperatorLevel(words[slot].op) != level) {
        items[kept++] = slot;
        continue;
      }
      // An operator first or last in the list lacks an operand on one side, so the plan is
      // returned with complete still false.
      if (kept == 0 || i + 1 >= count) return plan;
      plan.steps.push_back({items[kept - 1], items[i + 1], words[slot].op});
      items[kept - 1] = static_cast<std::uint32_t>(words.size() + plan.steps.size() - 1);
      // Without keepRight the step consumes its right operand. With keepRight the operand stays as
      // the next item, so "1 + 2" leaves [3, 2] rather than [3].
      if (!keepRight) ++i;
    }
    items.resize(kept);
  }
  plan.complete = true;
  plan.direct = true;
  for (const CodeWord& word : words) {
    const bool value = (word.kind == kConstant || word.kind == kVariable) && word.object == 0;
    const bool op = word.kind == kOperator && (word.op == kAssign || word.op == kAdd || word.op == kSubtract ||
                                               word.op == kMultiply);
    if (!value && !op) plan.direct = false;
  }
  // An assignment whose left side is a result slot rather than a variable word makes the plan not
  // direct. For example, in "1 + C1 = 2" the "=" gets slot 5, the sum, as its left side.
  for (const CodeStep& step : plan.steps)
    if (step.op == kAssign && (step.left >= words.size() || words[step.left].kind != kVariable)) plan.direct = false;
  return plan;
}

namespace {

// memcpy gives an 8-byte read at any alignment.
std::uint64_t Load8(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Inline for the short texts a command holds, where a library call to
// compare them costs more than the comparison: 8 to 16 bytes as two words
// that may overlap.
bool SameText(const std::string& a, const std::string& b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  // For 8 to 16 bytes the two reads cover every byte: with 12 bytes they span 0 to 7 and 4 to 11.
  // Shorter and longer texts are compared byte by byte.
  if (n >= 8 && n <= 16) return Load8(p) == Load8(q) && Load8(p + n - 8) == Load8(q + n - 8);
  for (std::size_t i = 0; i < n; ++i)
    if (p[i] != q[i]) return false;
  return true;
}

}  // namespace

const CodeProgram& CodeProgramFor(const std::string& text, std::shared_ptr<const CodeProgram>& cached) {
  // A caller whose text has not changed since its last run gets its program without touching the
  // map.
  if (cached && SameText(cached->source, text)) return *cached;
  auto& cache = ProgramCache();
  auto found = cache.find(text);
  if (found == cache.end()) {
    // Clearing drops only the map's references. Programs still held in callers' cached pointers
    // stay alive, and their texts are compiled again when next met.
    if (cache.size() >= kMaxCachedPrograms) cache.clear();
    found = cache.emplace(text, Compile(text)).first;
  }
  // The returned reference stays valid while cached holds the program, even after the map is
  // cleared.
  cached = found->second;
  return *cached;
}
