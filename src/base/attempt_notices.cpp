#include "base/attempt_notices.h"

#include <cstdarg>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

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
  std::uint64_t serial = 1;     // advanced as each attempt ends
};

constexpr std::size_t kNotWritten = static_cast<std::size_t>(-1);

Attempt& Current() {
  static Attempt attempt;
  return attempt;
}

// Notes a formatted line under the attempt's lock: a repeat counted, or
// the line taken in; true when it is to be written (text may then become
// the budget's line). `line` gets its place, or kNotWritten.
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
    return true;
  }
  line = a.noted.size();
  a.bytes += text.size() + 1;
  a.index.emplace(text, line);
  a.noted.push_back({text, 0});
  return true;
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
  std::vector<Noted> noted;
  std::uint64_t unwritten = 0;
  {
    std::lock_guard<std::mutex> lock(a.mutex);
    noted.swap(a.noted);
    a.index.clear();
    a.bytes = 0;
    unwritten = a.unwritten;
    a.unwritten = 0;
    ++a.serial;
  }
  for (const Noted& n : noted) {
    if (n.repeats > 0)
      GameLog("%s: %llu more times this attempt", n.line.c_str(), static_cast<unsigned long long>(n.repeats));
  }
  if (unwritten > 0) GameLog("%llu notices of this attempt not logged", static_cast<unsigned long long>(unwritten));
}
