// What one stage holds at once of what its flows launch: far above what any
// game places or fires (crowds of 10,000 characters play), low enough that
// a flow that summons without end (each summoned one summoning again) leaves
// the player playing in bounded memory and time. Launched characters and
// items are bounded by count and by what they hold together: each carries
// its own copy of its definition, which a boss's long flows make a thousand
// times a walker's. A launch past a bound is refused and noted once an
// attempt in the game log. Summoned blocks need no bound: each takes a cell
// of the map. The bounds themselves are rows of the stage's one account
// (base/stage_holdings.h).
#pragma once

#include <cstddef>

class cCpuChara;
class cItem;
class cShot;

enum class LaunchedKind { kChara, kShot, kItem };

// Whether a list holding `held` objects of that kind takes one more; when
// not, the refusal is noted.
bool RoomToLaunch(LaunchedKind kind, std::size_t held);
// The same for characters and items, also refused while the stage's
// launched characters and items hold `launchedBytes` or more together.
bool RoomToLaunchHolding(LaunchedKind kind, std::size_t held, std::size_t launchedBytes);

// What a launched character or item holds: itself, its definition and a
// character's flows' run state, as its launch set it up.
std::size_t LaunchedCharaBytes(const cCpuChara& chara);
std::size_t LaunchedItemBytes(const cItem& item);

// Whether a shot list holding `held` shots that hold `shotBytes` together
// takes one more; when not, the refusal is noted.
bool RoomToFire(std::size_t held, std::size_t shotBytes);
// Brings what `shot` has charged to the stage's shot bytes (`total`) up to
// what it holds now: itself and its hit list, which a lasting piercing shot
// grows by every character it meets.
void ChargeShotBytes(cShot& shot, std::size_t& total);

// Test seams: one count bound for every kind in place of the above, and a
// bound on what launched characters and items hold (0 restores each), so
// that a test reaches them in a few frames.
void SetLaunchBoundForTest(std::size_t bound);
void SetLaunchBytesBoundForTest(std::size_t bytes);
