// What one stage holds at once of what its flows launch: far above what any
// game places or fires (crowds of 10,000 characters play), low enough that
// a flow that summons without end (each summoned one summoning again) leaves
// the player playing in bounded memory. A launch past the bound is refused
// and noted once an attempt in the game log. Summoned blocks need no bound:
// each takes a cell of the map.
#pragma once

#include <cstddef>

constexpr std::size_t kMaxStageCharas = 50000;
constexpr std::size_t kMaxStageShots = 200000;
constexpr std::size_t kMaxStageItems = 50000;

enum class LaunchedKind { kChara, kShot, kItem };

// Whether a list holding `held` objects of that kind takes one more; when
// not, the refusal is noted.
bool RoomToLaunch(LaunchedKind kind, std::size_t held);

// A test seam: one bound for every kind in place of the above (0 restores
// them), so that a test reaches it in a few frames.
void SetLaunchBoundForTest(std::size_t bound);
