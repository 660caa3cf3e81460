// Which look-ups over a crowd of stage objects take their indexes (the hit
// pass's grids, the crowd index, the characters by id): by the sizes of the
// lists (the default), always or never. A test seam: every choice gives the
// same results, so a run with kNever plays the plain whole-list walks.
#pragma once

#include <cstddef>

enum class HitBroadPhase { kBySize, kAlways, kNever };
void SetHitBroadPhase(HitBroadPhase mode);
HitBroadPhase CurrentHitBroadPhase();
// Whether an index over a list of `size` pays: as forced, else from
// `fewest` members on.
bool IndexPays(std::size_t size, std::size_t fewest);
