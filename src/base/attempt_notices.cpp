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
};

Attempt& Current() {
  static Attempt attempt;
  return attempt;
}

}  // namespace

void AttemptNotice(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = VStrFormat(format, args);
  va_end(args);
  Attempt& a = Current();
  {
    std::lock_guard<std::mutex> lock(a.mutex);
    auto found = a.index.find(text);
    if (found != a.index.end()) {
      ++a.noted[found->second].repeats;
      return;
    }
    if (a.bytes + text.size() + 1 > kAttemptNoticeBytes) {
      if (a.unwritten++ > 0) return;
      text = "further notices of this attempt are counted, not logged";
    } else {
      a.bytes += text.size() + 1;
      a.index.emplace(text, a.noted.size());
      a.noted.push_back({text, 0});
    }
  }
  GameLog("%s", text.c_str());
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
  }
  for (const Noted& n : noted) {
    if (n.repeats > 0)
      GameLog("%s: %llu more times this attempt", n.line.c_str(), static_cast<unsigned long long>(n.repeats));
  }
  if (unwritten > 0) GameLog("%llu notices of this attempt not logged", static_cast<unsigned long long>(unwritten));
}
