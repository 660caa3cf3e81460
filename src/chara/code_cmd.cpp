#include "chara/code_cmd.h"

#include <climits>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#include "base/attempt_notices.h"
#include "base/checked_at.h"
#include "base/format.h"
#include "base/log.h"
#include "base/string_helpers.h"
#include "chara/code_words.h"
#include "chara/flow_settings.h"
#include "chara/hero.h"
#include "chara/status_fields.h"
#include "chara/var_ops.h"
#include "platform/os/text.h"

namespace {

using namespace codeword;

bool g_codeError = false;

// Clamp of an assignment per character property (variables -999999..999999).
struct Range {
  std::int32_t low, high;
};
Range PropertyRange(int property, cChara& chara) {
  switch (property) {
    case kPropHp: return {0, CharaMaxHp(chara)};
    case kPropSp: return {0, CharaMaxSp(chara)};
    case kPropMaxHp:
    case kPropMaxSp: return {1, kVarHigh};
    case kPropId: return {0, 99};
    case kPropDepth: return {0, 7};
    case kPropMark: return {0, 119};
    case kPropSight: return {0, 40};
    case kPropImpact: return {-20, 20};
    case kPropDefence: return {0, kVarHigh};
    case kPropImpactResist: return {0, 20};
    case kPropStop: return {0, 200};
    default: return {kVarLow, kVarHigh};
  }
}

struct ExprItem {
  int kind = kConstant;
  std::int32_t value = 0;
  StatusSlot slot;  // target null for constants and results
  int op = 0;
  std::int32_t low = kVarLow;
  std::int32_t high = kVarHigh;
  int charaProp = -1;
  int sysProp = -1;
  cChara* object = nullptr;
};

int Fail() {
  g_codeError = true;
  return 0;
}

void ErrorMessage(const std::string& text) {
  g_codeError = true;
  ErrorBox(text);
}

// The overlong texts and deep nesting of hostile data: flagged and logged
// (within the attempt's budget, as a flow may refuse every frame), no box.
int Refuse(const char* what) {
  AttemptNotice("code text refused: %s", what);
  return Fail();
}

// The character a word of the given object refers to; false for an empty
// target slot (or no hero).
bool ObjectChara(int object, cChara* running, cChara*& out) {
  switch (object) {
    case 0: out = running; return running != nullptr;
    case 1:
    case 2: out = running ? TargetOf(*running, 0) : nullptr; return out != nullptr;
    case 3:
    case 4:
    case 5: out = running ? TargetOf(*running, object - 2) : nullptr; return out != nullptr;
    case 6: out = StageHero(); return out != nullptr;
    case kSysObject: out = nullptr; return true;
    default:
      ErrorMessage(Sjis("オブジェクトの設定エラー!"));
      return false;
  }
}

// The variable a word names; a bad number is reported as any bad index.
// `stores` keeps the stores already looked up in this evaluation.
inline std::int32_t& VariableAt(const CodeWord& word, std::vector<std::int32_t>* (&stores)[2], bool (&read)[2]) {
  std::vector<std::int32_t>* store = nullptr;
  if (word.store == 0 || word.store == 1) {
    const std::size_t i = static_cast<std::size_t>(word.store);
    if (!read[i]) {
      stores[i] = VariableStore(word.store);
      read[i] = true;
    }
    store = stores[i];
  } else {
    store = VariableStore(word.store);
  }
  static std::vector<std::int32_t> none;
  return CheckedAt(store ? *store : none, word.index);
}
std::int32_t& VariableAt(const CodeWord& word) {
  std::vector<std::int32_t>* stores[2] = {nullptr, nullptr};
  bool read[2] = {false, false};
  return VariableAt(word, stores, read);
}

// Makes the item of one word for the running character; false stops the
// text.
bool MakeItem(const CodeWord& word, cChara* running, ExprItem& item) {
  if (word.kind == kOperator) {
    item.kind = kOperator;
    item.op = word.op;
    return true;
  }
  cChara* chara = nullptr;
  if (!ObjectChara(word.object, running, chara)) {
    g_codeError = true;
    return false;
  }
  if (word.kind == kVariable) {
    std::int32_t& variable = VariableAt(word);
    item.kind = kVariable;
    item.slot.target = &variable;
    item.slot.width = 4;
    item.value = variable;
    return true;
  }
  if (word.kind == kCharaProp) {
    // A character value needs a character: "sys.hp" is an error like an
    // empty target slot.
    if (!chara || !CharaStatusSlot(*chara, word.property, word.varIndex, item.slot)) {
      g_codeError = true;
      return false;
    }
    const Range range = PropertyRange(word.property, *chara);
    item.kind = kCharaProp;
    item.value = item.slot.value;
    item.low = range.low;
    item.high = range.high;
    item.charaProp = word.property;
    item.object = chara;
    return true;
  }
  if (word.kind == kSystemProp) {
    const int sys = word.sys;
    if (!SystemStatusSlot(sys, item.slot)) {
      g_codeError = true;
      return false;
    }
    item.kind = kSystemProp;
    item.value = item.slot.value;
    item.sysProp = sys;
    switch (sys) {
      case kSysTime: item.low = 0; item.high = 999; break;
      case kSysScrollX:
      case kSysScrollY: item.low = -480; item.high = 480; break;
      case kSysScore: item.low = 0; item.high = kVarHigh; break;
      case kSysLives:
        if (item.value == kUnlimitedLives) {
          item.value = UnlimitedLivesReadZero() ? 0 : 100;
          item.low = item.high = kUnlimitedLives;
        } else {
          item.low = 0;
          item.high = 99;
        }
        break;
    }
    return true;
  }
  item.kind = kConstant;
  item.value = word.constant;
  return true;
}

// "=": the right value clamped to the target's range and stored; then the
// follow-ups of the value written.
bool Assign(const ExprItem& left, std::int32_t right, cChara* running, std::int32_t& result) {
  if (!left.slot.target || left.kind == kConstant || left.kind == kOperator) {
    ErrorMessage(Sjis("代入先が不正です！"));
    return false;
  }
  std::int32_t value = right;
  ClampInt(value, left.low, left.high);
  StoreStatus(left.slot, value);
  result = value;
  if (left.kind == kCharaProp && left.object) {
    cChara& chara = *left.object;
    switch (left.charaProp) {
      case kPropHp:
        if (&chara != running && CharaHp(chara) < 1) RequestDefeatCheck();
        break;
      case kPropMaxHp: ClampCharaHp(chara, 1, value); break;
      case kPropMaxSp: ClampCharaSp(chara, 1, value); break;
      case kPropSight: ApplySightChange(chara); break;
      default: break;
    }
  } else if (left.kind == kSystemProp) {
    if (left.sysProp == kSysScrollX) ResetAutoScroll(0);
    if (left.sysProp == kSysScrollY) ResetAutoScroll(1);
  }
  return true;
}

bool Reduce(const ExprItem& left, int op, const ExprItem& right, const std::string& flat, cChara* running,
            std::int32_t& result) {
  const std::int64_t a = left.value;
  const std::int64_t b = right.value;
  switch (op) {
    case kAdd: result = Wrap32(a + b); return true;
    case kSubtract: result = Wrap32(a - b); return true;
    case kMultiply: result = Wrap32(a * b); return true;
    case kDivide:
    case kRemainder:
      if (b == 0) {
        std::string message;
        FormatString(message, Sjis("0除算が行われました！(%s)").c_str(), flat.c_str());
        ErrorMessage(message);
        return false;
      }
      if (op == kDivide) result = (a == INT_MIN && b == -1) ? INT_MAX : static_cast<std::int32_t>(a / b);
      else result = (b == -1) ? 0 : static_cast<std::int32_t>(a % b);
      return true;
    case kAssign: return Assign(left, right.value, running, result);
    default:
      g_codeError = true;
      DebugBoxF("%s", Sjis("演算子のエラー（未定義？）").c_str());
      return false;
  }
}

// An operator with no operand on one side: the bad item access is reported
// (log, close) as any bad index, and the text stops.
bool MissingOperand(std::vector<ExprItem>& items, int index) {
  CheckedAt(items, index);
  g_codeError = true;
  return false;
}

}  // namespace

bool CodeCmdFailed() { return g_codeError; }

namespace {

// The item list of one evaluation; reused while no evaluation runs inside
// another, so that a text run every frame allocates nothing.
class ItemScratch {
 public:
  ItemScratch() : items_(busy_ ? local_ : spare_), owner_(!busy_) { busy_ = true; }
  ~ItemScratch() {
    items_.clear();
    if (owner_) busy_ = false;
  }
  ItemScratch(const ItemScratch&) = delete;
  ItemScratch& operator=(const ItemScratch&) = delete;
  std::vector<ExprItem>& Items() { return items_; }

 private:
  static thread_local std::vector<ExprItem> spare_;
  static thread_local bool busy_;
  std::vector<ExprItem> local_;
  std::vector<ExprItem>& items_;
  bool owner_;
};
thread_local std::vector<ExprItem> ItemScratch::spare_;
thread_local bool ItemScratch::busy_ = false;

// The items of a short text's evaluation, on the stack: nothing to borrow,
// and only the slots taken are built.
class ShortItems {
 public:
  static constexpr std::size_t kCapacity = 32;
  ExprItem& emplace_back() { return *::new (static_cast<void*>(slots_[size_++].bytes)) ExprItem(); }
  ExprItem& operator[](std::size_t i) { return *std::launder(reinterpret_cast<ExprItem*>(slots_[i].bytes)); }

 private:
  static_assert(std::is_trivially_destructible_v<ExprItem>);
  struct Slot {
    alignas(ExprItem) unsigned char bytes[sizeof(ExprItem)];
  };
  Slot slots_[kCapacity];
  std::size_t size_ = 0;
};

// The items of the words for the running character; false (the text
// stops) at a word that makes none. `last` is the last operand's value.
template <class Items>
bool MakeItems(const std::vector<CodeWord>& words, cChara* chara, Items& items, std::int32_t& last) {
  for (const CodeWord& word : words) {
    if (word.kind == kBadObject) {
      std::string message;
      FormatString(message, Sjis("オブジェクト \"%s.\" が認識できません！").c_str(), word.badObject.c_str());
      ErrorMessage(message);
      return false;
    }
    ExprItem& item = items.emplace_back();
    if (!MakeItem(word, chara, item)) return false;
    if (item.kind != kOperator) last = item.value;
  }
  return true;
}

// Evaluates the words of a flat text: "*" "/" "%", then "+" "-", then "=",
// each left to right, reduced in place.
int EvalWords(const std::vector<CodeWord>& words, const std::string& text, cChara* chara) {
  ItemScratch scratch;
  std::vector<ExprItem>& items = scratch.Items();
  std::int32_t last = 0;
  if (!MakeItems(words, chara, items, last)) return 0;
  // Reducing removes operators and adds none: a level none of the words
  // has is passed over.
  unsigned levels = 0;
  for (const CodeWord& word : words)
    if (word.kind == kOperator) levels |= 1u << OperatorLevel(word.op);

  const bool keepRight = ExprKeepsRightOperand();
  for (int level = 0; level < 3; ++level) {
    if (!(levels & (1u << level))) continue;
    // The reduced list is written over the one being read: it never runs
    // ahead of the reading position.
    std::size_t kept = 0;
    const std::size_t count = items.size();
    for (std::size_t i = 0; i < count; ++i) {
      const ExprItem& item = items[i];
      if (item.kind != kOperator || OperatorLevel(item.op) != level) {
        if (kept != i) items[kept] = item;
        ++kept;
        continue;
      }
      if (kept == 0) return MissingOperand(items, static_cast<int>(i) - 1), 0;
      if (i + 1 >= count) return MissingOperand(items, static_cast<int>(i) + 1), 0;
      std::int32_t result = 0;
      if (!Reduce(items[kept - 1], item.op, items[i + 1], text, chara, result)) return 0;
      last = result;
      items[kept - 1] = ExprItem();
      items[kept - 1].value = result;
      if (!keepRight) ++i;  // the right operand is consumed with the operator
    }
    items.resize(kept);
  }
  return last;
}

// A flat text by its planned reductions: the same reductions in the same
// order as EvalWords makes them, without passing over the items per level.
template <class Items>
int EvalPlan(const CodeProgram& program, const CodeReductions& plan, cChara* chara, Items& items) {
  std::int32_t last = 0;
  if (!MakeItems(program.words, chara, items, last)) return 0;
  for (const CodeStep& step : plan.steps) {
    std::int32_t result = 0;
    if (!Reduce(items[step.left], step.op, items[step.right], program.flatText, chara, result)) return 0;
    last = result;
    items.emplace_back().value = result;
  }
  return last;
}

// A direct plan on plain values: the same reads, stores and results as its
// items would give (every variable read before the first reduction).
int EvalDirect(const CodeProgram& program, const CodeReductions& plan) {
  constexpr std::size_t kSlots = ShortItems::kCapacity;
  std::int32_t values[kSlots];
  std::int32_t* targets[kSlots];
  std::vector<std::int32_t>* stores[2] = {nullptr, nullptr};
  bool storeRead[2] = {false, false};
  std::int32_t last = 0;
  std::size_t n = 0;
  for (const CodeWord& word : program.words) {
    if (word.kind == kVariable) {
      std::int32_t& variable = VariableAt(word, stores, storeRead);
      targets[n] = &variable;
      values[n] = variable;
      last = variable;
    } else {
      targets[n] = nullptr;
      values[n] = word.kind == kConstant ? word.constant : 0;
      if (word.kind == kConstant) last = word.constant;
    }
    ++n;
  }
  for (const CodeStep& step : plan.steps) {
    const std::int64_t a = values[step.left];
    const std::int64_t b = values[step.right];
    std::int32_t result = 0;
    switch (step.op) {
      case kAdd: result = Wrap32(a + b); break;
      case kSubtract: result = Wrap32(a - b); break;
      case kMultiply: result = Wrap32(a * b); break;
      default:  // kAssign, into a variable
        result = values[step.right];
        ClampInt(result, kVarLow, kVarHigh);
        *targets[step.left] = result;
        break;
    }
    targets[n] = nullptr;
    values[n++] = result;
    last = result;
  }
  return last;
}

int EvalProgram(const CodeProgram& program, cChara* chara) {
  const CodeReductions& plan = program.reductions[ExprKeepsRightOperand() ? 1 : 0];
  if (!plan.complete) return EvalWords(program.words, program.flatText, chara);
  const bool fitsShort = program.words.size() + plan.steps.size() <= ShortItems::kCapacity;
  if (plan.direct && chara && fitsShort) return EvalDirect(program, plan);
  if (fitsShort) {
    ShortItems items;
    return EvalPlan(program, plan, chara, items);
  }
  ItemScratch scratch;
  return EvalPlan(program, plan, chara, scratch.Items());
}

}  // namespace

int EvalFlatExpr(const std::string& text, cChara* chara) {
  std::vector<CodeWord> words;
  SplitCodeWords(text, words);
  return EvalWords(words, text, chara);
}

int ReduceParens(const std::string& source, cChara* chara, int depth) {
  std::string text = source;
  StrSync(text);  // the text ends at its first zero byte
  if (text.size() > kMaxCodeText) return Refuse("longer than the text limit");
  if (depth > kMaxCodeNesting) return Refuse("nested too deep");
  std::size_t wordStart = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    if (c == ' ') {
      wordStart = ++pos;
      continue;
    }
    if (c != '(') {
      ++pos;
      continue;
    }
    std::int32_t value = 0;
    std::size_t close = 0;
    if (pos == wordStart) {
      int nesting = 0;
      close = pos;
      for (; close < text.size(); ++close) {
        if (text[close] == '(') ++nesting;
        if (text[close] == ')' && --nesting == 0) break;
      }
      if (close >= text.size()) {
        ErrorMessage(Sjis("\")\"が見つかりません！"));
        return 0;
      }
      value = ReduceParens(text.substr(pos + 1, close - pos - 1), chara, depth + 1);
    } else {
      const std::string name = text.substr(wordStart, pos - wordStart);
      if (name != "rand") {
        ++pos;
        continue;
      }
      std::vector<std::int32_t> args;
      int nesting = 0;
      std::size_t argStart = pos + 1;
      close = pos + 1;
      for (; close < text.size(); ++close) {
        const char d = text[close];
        if (d == '(') ++nesting;
        if (nesting == 0 && (d == ',' || d == ')')) {
          if (close > argStart) args.push_back(ReduceParens(text.substr(argStart, close - argStart), chara, depth + 1));
          argStart = close + 1;
          if (d == ')') break;
        }
        if (d == ')') --nesting;
      }
      std::string message;
      if (close >= text.size()) {
        FormatString(message, Sjis("関数 %s で\")\"が見つかりません！").c_str(), name.c_str());
        ErrorMessage(message);
        return 0;
      }
      if (args.size() != 2) {
        FormatString(message, Sjis("関数 %s の引数が不正です！").c_str(), name.c_str());
        ErrorMessage(message);
        return 0;
      }
      value = RandRange(args[0], args[1]);
      pos = wordStart;
    }
    std::string replaced;
    FormatString(replaced, "%s%d%s", text.substr(0, pos).c_str(), value, text.substr(close + 1).c_str());
    if (replaced.size() > kMaxCodeText) return Refuse("longer than the text limit after a substitution");
    text.swap(replaced);
    pos = wordStart;
  }
  return EvalFlatExpr(text, chara);
}


int RunCodeCmd(const std::string& text, cChara& chara) {
  std::shared_ptr<const CodeProgram> once;
  return RunCodeCmd(text, chara, once);
}

int RunCodeCmd(const std::string& text, cChara& chara, std::shared_ptr<const CodeProgram>& cached) {
  const CodeProgram& program = CodeProgramFor(text, cached);
  g_codeError = false;
  // Read in place: a text run every sub-step pays for no calls here.
  const std::int32_t hp = chara.hp;
  const std::int32_t sp = chara.sp;
  if (program.flat) EvalProgram(program, &chara);
  else ReduceParens(text, &chara);
  if (g_codeError) return 0;
  if (chara.hp != hp) StartCharaHpGauge(chara, chara.hp - hp);
  if (chara.sp != sp) StartCharaSpGauge(chara, chara.sp - sp);
  return 1;
}
