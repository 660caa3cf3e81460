// The status bar at the top of the stage: the five entries of the system
// data (total score, stage score, HP gauge, SP gauge, lives) laid out with
// equal gaps over the 640 x 20 bar.
#pragma once

#include <array>
#include <vector>

#include "data/system/system_data.h"
#include "media/gfx/gfx_types.h"

class cProgress;

constexpr int kStatusEntries = 5;
constexpr int kUnlimitedLivesShown = 999999;  // lives shown as "-"

struct StatusValues {
  int totalScore = 0, stageScore = 0, lives = 0;
  int hp = 0, hpMax = 0, sp = 0, spMax = 0;
};

// The scores and lives the bar shows, each counted once: entry 0 the total
// score (the one defeats add to and flows read as "score"), entry 1 the
// stage score (the parts finished so far, this one too once it is cleared).
StatusValues ProgressStatusValues(const cProgress& progress);

// The left x of each entry, -1 for the entries that are off.
std::array<int, kStatusEntries> StatusItemPositions(const std::vector<cStatusItem>& items);
// The bar with its entries; nothing when no entry is on.
void DrawStatusItems(DDSURFACEDATA* target, const cSystemData& system, const StatusValues& values);
