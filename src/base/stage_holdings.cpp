#include "base/stage_holdings.h"

#include <array>

#include "base/attempt_notices.h"

namespace {

constexpr std::size_t kKinds = static_cast<std::size_t>(Held::kCount);

struct HeldBound {
  std::size_t most;
  const char* what;  // the refusal's line, given what is held and its bound
  bool inMegabytes;
};

// A whole list of characters counts, so that a stage of 10,000 placed
// characters can still launch as many. Shots are bounded by what their
// passes cost: at 20,000 lasting, piercing shots over 20,000 characters a
// frame still plays in about 0.3 s on one core (beyond it the passes cost
// more than in proportion), ten times a dense bullet-hell screen.
constexpr std::array<HeldBound, kKinds> kBounds = {{
    {20000, "launch refused: the stage holds %zu characters, its most", false},
    {20000, "launch refused: the stage holds %zu shots, its most", false},
    {50000, "launch refused: the stage holds %zu items, its most", false},
    {std::size_t{512} << 20, "launch refused: the stage's launched characters and items hold %zu MB, their most",
     true},
    {std::size_t{64} << 20, "shot refused: the stage's shots hold %zu MB, their most", true},
    // A character plays a handful of flow animations at once; 64 each over
    // 20,000 characters is what their advance walks in about 0.3 s a frame.
    {64, "animation refused: a character plays %zu animations at once, its most", false},
}};

std::array<std::size_t, kKinds> boundsForTest{};

std::size_t Index(Held kind) { return static_cast<std::size_t>(kind); }

}  // namespace

std::size_t MostHeld(Held kind) {
  const std::size_t i = Index(kind);
  return boundsForTest[i] != 0 ? boundsForTest[i] : kBounds[i].most;
}

bool RoomToHold(Held kind, std::size_t held, std::size_t adding) {
  const std::size_t most = MostHeld(kind);
  if (held <= most && adding <= most - held) return true;
  static std::array<FrequentNotice, kKinds> refused;
  const HeldBound& b = kBounds[Index(kind)];
  refused[Index(kind)](b.what, b.inMegabytes ? held >> 20 : held);
  return false;
}

void SetHeldBoundForTest(Held kind, std::size_t most) { boundsForTest[Index(kind)] = most; }

void ResetHeldBoundsForTest() { boundsForTest.fill(0); }
