/*
 * One process-wide broad-phase mode; IndexPays follows it, and compares the list size with the
 * caller's threshold only under kBySize.
 */
#include "base/broad_phase.h"

namespace {

HitBroadPhase broadPhase = HitBroadPhase::kBySize;

}  // namespace

void SetHitBroadPhase(HitBroadPhase mode) { broadPhase = mode; }
HitBroadPhase CurrentHitBroadPhase() { return broadPhase; }

bool IndexPays(std::size_t size, std::size_t fewest) {
  switch (broadPhase) {
    case HitBroadPhase::kNever: return false;
    case HitBroadPhase::kAlways: return true;
    default: return size >= fewest;
  }
}
