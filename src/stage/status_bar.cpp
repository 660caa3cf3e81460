/*
 * Turns the play progress and the system data's five status entries into the bar at the top of the
 * stage. StatusItemPositions measures each shown entry and spreads the free width of the bar as
 * equal gaps, giving -1 for entries that are off. DrawStatusItems uses those positions: it draws
 * nothing when every entry is off, otherwise the bar background and then each entry, either an
 * icon or a label followed by its number or gauge. ProgressStatusValues fills only the scores and
 * lives, so hp and sp keep their zero defaults unless the caller sets them.
 */
#include "stage/status_bar.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/checked_at.h"
#include "base/string_helpers.h"
#include "media/font/font.h"
#include "media/gfx/blit.h"
#include "media/gfx/surface_table.h"
#include "records/progress.h"
#include "kit/text_lines.h"

namespace {

// FontTable[0] is used only if it is in FontList and has glyphs; otherwise it is null, and Print
// then draws nothing.
Font* SmallFont() {
  Font* font = &FontTable[0];
  const bool created = std::find(FontList.begin(), FontList.end(), font) != FontList.end();
  return created && font->Glyphs() != nullptr ? font : nullptr;
}

void Print(Font* font, DDSURFACEDATA* target, int x, int y, const std::string& text) {
  if (font != nullptr) font->Draw(target, x, y, text.c_str());
}

}  // namespace

StatusValues ProgressStatusValues(const cProgress& progress) {
  StatusValues v;
  v.totalScore = progress.m_nPartScore;
  v.stageScore = progress.m_nStageScore;
  v.lives = progress.m_nLivesLeft;
  return v;
}

std::array<int, kStatusEntries> StatusItemPositions(const std::vector<cStatusItem>& items) {
  std::array<int, kStatusEntries> x;
  x.fill(-1);
  int width[kStatusEntries] = {};
  int enabled = 0;
  std::int64_t sum = 0;
  for (int i = 0; i < kStatusEntries; ++i) {
    const cStatusItem& item = CheckedAt(items, i);
    if (!item.shown) continue;
    // Each character and each icon is 16 pixels wide, so a three-character label measures 48.
    std::int64_t w = item.icon ? 16 : std::int64_t{CountChars(item.label)} * 16;
    // A digit count is kept to what a screen can hold.
    w += (i == 2 || i == 3) ? 50 : std::int64_t{std::clamp(item.width, 0, 64)} * 16;
    width[i] = static_cast<int>(w);
    sum += w;
    ++enabled;
  }
  if (enabled == 0) return x;
  // The free width is split into enabled + 1 equal gaps. With two entries 100 and 150 wide, gap =
  // (638 - 250) / 3 = 129, so the entries start at x 129 and 358. A sum above 638 gives a negative
  // gap.
  const std::int64_t gap = (638 - sum) / (enabled + 1);
  std::int64_t at = gap;
  for (int i = 0; i < kStatusEntries; ++i) {
    // An entry that is off has width 0 and keeps x -1; a shown entry is placed even when its width
    // is 0.
    if (width[i] == 0 && !CheckedAt(items, i).shown) continue;
    x[static_cast<size_t>(i)] = static_cast<int>(at);
    at += width[i] + gap;
  }
  return x;
}

void DrawStatusItems(DDSURFACEDATA* target, const cSystemData& system, const StatusValues& v) {
  const std::vector<cStatusItem>& items = system.m_vecStatusItem;
  const std::array<int, kStatusEntries> positions = StatusItemPositions(items);
  if (std::all_of(positions.begin(), positions.end(), [](int p) { return p < 0; })) return;
  DDBlt(target, 0, 0, 640, 20, &SurfaceTable[46], 0, 0, 1);
  Font* font = MainFont();
  DDSURFACEDATA* icons = &SurfaceTable[49];
  for (int i = 0; i < kStatusEntries; ++i) {
    const cStatusItem& item = CheckedAt(items, i);
    const int x = positions[static_cast<size_t>(i)];
    if (x < 0) continue;
    // Entries 0, 1 and 4 show a number; entries 2 and 3 show a gauge.
    if (i == 0 || i == 1 || i == 4) {
      const int iconX[kStatusEntries] = {0, 16, 0, 0, 64};
      const int value = i == 0 ? v.totalScore : i == 1 ? v.stageScore : v.lives;
      // Lives equal to kUnlimitedLivesShown are shown as "-" instead of the number.
      const bool unlimited = i == 4 && value == kUnlimitedLivesShown;
      const std::string number = unlimited ? std::string("-") : std::to_string(value);
      if (item.icon) {
        DDBlt(target, x, 2, 16, 16, icons, iconX[i], 32, 1);
        Print(font, target, x + 16, 3, number);
      } else {
        Print(font, target, x, 3, item.label + number);
      }
    } else {
      const int value = i == 2 ? v.hp : v.sp, maximum = i == 2 ? v.hpMax : v.spMax;
      int gaugeX = x;
      if (item.icon) {
        DDBlt(target, x, 2, 16, 16, icons, i == 2 ? 32 : 48, 32, 1);
        gaugeX += 16;
      } else {
        Print(font, target, x, 3, item.label);
        gaugeX += CountChars(item.label) * 16;
      }
      const int sourceX = i == 2 ? 0 : 64;
      DDBlt(target, gaugeX, 2, 50, 16, icons, sourceX, 128, 1);
      // The fill is value * 50 / maximum in 64 bits so the product cannot overflow; value 30 of
      // 120 fills 12 pixels, and a zero maximum fills none. The fill is clamped to 0..50 when it
      // is drawn.
      const std::int64_t filled = maximum == 0 ? 0 : std::int64_t{value} * 50 / maximum;
      // TestRowValue chooses which row of the icon surface the fill is taken from: 160 when it is
      // true, 144 otherwise.
      const int row = system.TestRowValue(i, value, maximum) ? 160 : 144;
      DDBlt(target, gaugeX, 2, static_cast<int>(std::clamp<std::int64_t>(filled, 0, 50)), 16, icons, sourceX, row, 1);
      if (item.number) Print(SmallFont(), target, gaugeX, 6, std::to_string(value));
    }
  }
}
