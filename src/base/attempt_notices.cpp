#include "base/attempt_notices.h"

#include <cstdarg>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/closing_notice.h"
#include "base/format.h"

namespace {

struct Noted {
  std::string line;
  std::uint64_t repeats = 0;
};

struct Attempt {
  std::mutex mutex;
  std::vector<Noted> noted;  // in the order they were first written
  std::unordered_map<std::string, std::size_t> index;
  std::size_t bytes = 0;
  std::uint64_t unwritten = 0;  // notices past the budget
  // The run's notice lines, of every attempt: once they reach the run's
  // budget, none is written until the run ends.
  std::size_t runBytes = 0;
  bool runBudgetSpent = false;
  std::uint64_t runUnwritten = 0;  // lines past the run's budget
  std::uint64_t serial = 1;        // advanced as each attempt ends
};

constexpr std::size_t kNotWritten = static_cast<std::size_t>(-1);

Attempt& Current() {
  static Attempt attempt;
  return attempt;
}

// Takes one line out of the run's budget; false when it must not be
// written (it is counted instead). The attempt's mutex is held.
bool TakeFromRunBudget(Attempt& a, const std::string& line) {
  if (!a.runBudgetSpent && a.runBytes + line.size() + 1 <= kRunNoticeBytes) {
    a.runBytes += line.size() + 1;
    return true;
  }
  a.runBudgetSpent = true;
  ++a.runUnwritten;
  return false;
}

// Notes a formatted line under the attempt's lock: a repeat counted, or
// the line taken in; true when it is to be written, within the run's
// budget too (text may then become the attempt budget's line). `line` gets
// its place, or kNotWritten.
bool Note(Attempt& a, std::string& text, std::size_t& line) {
  auto found = a.index.find(text);
  if (found != a.index.end()) {
    line = found->second;
    ++a.noted[line].repeats;
    return false;
  }
  line = kNotWritten;
  if (a.bytes + text.size() + 1 > kAttemptNoticeBytes) {
    if (a.unwritten++ > 0) return false;
    text = "further notices of this attempt are counted, not logged";
    return TakeFromRunBudget(a, text);
  }
  line = a.noted.size();
  a.bytes += text.size() + 1;
  a.index.emplace(text, line);
  a.noted.push_back({text, 0});
  return TakeFromRunBudget(a, text);
}

}  // namespace

void AttemptNotice(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = VStrFormat(format, args);
  va_end(args);
  Attempt& a = Current();
  std::size_t line = 0;
  {
    std::lock_guard<std::mutex> lock(a.mutex);
    if (!Note(a, text, line)) return;
  }
  GameLog("%s", text.c_str());
}

void FrequentNotice::operator()(const char* format, ...) {
  Attempt& a = Current();
  {
    std::lock_guard<std::mutex> lock(a.mutex);
    if (attempt_ == a.serial) {
      if (line_ == kNotWritten)
        ++a.unwritten;
      else
        ++a.noted[line_].repeats;
      return;
    }
  }
  va_list args;
  va_start(args, format);
  std::string text = VStrFormat(format, args);
  va_end(args);
  bool write = false;
  {
    std::lock_guard<std::mutex> lock(a.mutex);
    write = Note(a, text, line_);
    attempt_ = a.serial;
  }
  if (write) GameLog("%s", text.c_str());
}

void EndAttemptNotices() {
  Attempt& a = Current();
  std::vector<std::string> lines;
  {
    std::lock_guard<std::mutex> lock(a.mutex);
    for (const Noted& n : a.noted) {
      if (n.repeats == 0) continue;
      std::string line = StrFormat("%s: %llu more times this attempt", n.line.c_str(),
                                   static_cast<unsigned long long>(n.repeats));
      if (TakeFromRunBudget(a, line)) lines.push_back(std::move(line));
    }
    if (a.unwritten > 0) {
      std::string line =
          StrFormat("%llu notices of this attempt not logged", static_cast<unsigned long long>(a.unwritten));
      if (TakeFromRunBudget(a, line)) lines.push_back(std::move(line));
    }
    a.noted.clear();
    a.index.clear();
    a.bytes = 0;
    a.unwritten = 0;
    ++a.serial;
  }
  for (const std::string& line : lines) GameLog("%s", line.c_str());
}

void EndRunNotices() {
  EndAttemptNotices();
  Attempt& a = Current();
  std::uint64_t unwritten = 0;
  {
    std::lock_guard<std::mutex> lock(a.mutex);
    unwritten = a.runUnwritten;
    a.runBytes = 0;
    a.runBudgetSpent = false;
    a.runUnwritten = 0;
  }
  if (unwritten > 0) GameLog("%llu notice lines of this run not logged", static_cast<unsigned long long>(unwritten));
  EndClosingNotices();
}
