/*
 * Keeps the closing-notice kinds met this run, with their repeat counts, in one list under a
 * mutex. FirstClosingNotice adds a kind or counts a repeat, and EndClosingNotices empties the list
 * and logs the counts.
 */
#include "base/closing_notice.h"

#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

#include "base/log.h"

namespace {

struct ClosingKind {
  const char* name;
  std::uint64_t repeats = 0;
};

struct ClosingNotices {
  std::mutex mutex;
  std::vector<ClosingKind> kinds;  // those noted this run, a handful at most
};

ClosingNotices& Current() {
  static ClosingNotices notices;
  return notices;
}

}  // namespace

bool FirstClosingNotice(const char* kind) {
  ClosingNotices& c = Current();
  std::lock_guard<std::mutex> lock(c.mutex);
  for (ClosingKind& k : c.kinds) {
    // Kinds are matched by their text, not by pointer.
    if (std::string_view(k.name) != kind) continue;
    ++k.repeats;
    return false;
  }
  c.kinds.push_back({kind, 0});
  return true;
}

void EndClosingNotices() {
  ClosingNotices& c = Current();
  std::vector<ClosingKind> kinds;
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    // Swapped out under the lock and logged after it, so GameLog runs unlocked.
    kinds.swap(c.kinds);
  }
  for (const ClosingKind& k : kinds) {
    if (k.repeats > 0)
      GameLog("%s: %llu more before the close, not logged", k.name, static_cast<unsigned long long>(k.repeats));
  }
}
