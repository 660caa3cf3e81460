#include "chara/code_words.h"

#include <array>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/string_helpers.h"
#include "chara/code_cmd.h"
#include "chara/status_fields.h"

namespace {

using namespace codeword;

constexpr std::array<std::string_view, 6> kOperatorNames = {"=", "+", "-", "*", "/", "%"};
constexpr std::array<std::string_view, 8> kObjectNames = {"my", "tg", "tg1", "tg2", "tg3", "tg4", "pl", "sys"};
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
  if (word[0] == 'C' || word[0] == 'S') {
    w.kind = kVariable;
    w.store = word[0] == 'C' ? 0 : 1;
    w.index = SaturatingAtoi(word.c_str() + 1);
    return w;
  }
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
  w.constant = SaturatingAtoi(word.c_str());
  return w;
}

std::shared_ptr<const CodeProgram> Compile(const std::string& source) {
  auto program = std::make_shared<CodeProgram>();
  program->source = source;
  program->flatText = source;
  StrSync(program->flatText);
  const std::string& text = program->flatText;
  program->flat = text.size() <= kMaxCodeText && text.find('(') == std::string::npos;
  if (program->flat) SplitCodeWords(text, program->words);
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
  for (std::size_t pos = 0; pos <= text.size(); ++pos) {
    const char c = pos < text.size() ? text[pos] : '\0';
    if (c == ' ' || c == '\0') {
      if (!word.empty()) {
        words.push_back(ParseWord(word, object));
        word.clear();
        wordFinished = true;
      }
      object = 0;
      if (c == '\0') break;
      continue;
    }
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

const CodeProgram& CodeProgramFor(const std::string& text, std::shared_ptr<const CodeProgram>& cached) {
  if (cached && cached->source == text) return *cached;
  auto& cache = ProgramCache();
  auto found = cache.find(text);
  if (found == cache.end()) {
    if (cache.size() >= kMaxCachedPrograms) cache.clear();
    found = cache.emplace(text, Compile(text)).first;
  }
  cached = found->second;
  return *cached;
}
