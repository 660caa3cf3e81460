/*
 * Draws one ranking table as a boxed list and the stage-result panel, using FontTable entry 1 with
 * rows 16 pixels apart. Both read system texts by index: kind k's name is text kKindNameText + k,
 * and the kind-switching hint is text kKindHintText. cRanking::DrawTable picks a table by kind and
 * hands it to DrawRankingTable. DrawResultPanel shows the values from the Progress tallies through
 * KindScore, not from any table.
 */
#include "records/ranking_draw.h"

#include <algorithm>
#include <string>

#include "base/checked_at.h"
#include "base/string_helpers.h"
#include "data/data_context.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "records/shell_queries.h"
#include "records/number_text.h"
#include "records/progress.h"
#include "media/font/font.h"
#include "media/gfx/blit.h"
#include "media/gfx/surface_table.h"
#include "platform/os/text.h"

namespace {

constexpr int kFont16 = 1;
constexpr int kAccessorySurface = 49;
constexpr int kClearTimeKind = 2;
constexpr int kKindNameText = 5;
constexpr int kKindHintText = 25;

cSystemData& System() { return *CurrentData().systemData; }

const std::string& SystemText(int index) { return CheckedAt(System().m_vecText, index); }

void DrawCursor(DDSURFACEDATA* target, int x, int y) {
  DDBlt(target, x, y, 16, 16, &SurfaceTable[kAccessorySurface], 16, 48, 1);
}

// Draws with the letter icons off when the system data asks for plain names.
template <class F>
void WithoutLetters(Font* font, bool off, F&& draw) {
  // Restores the saved flag after drawing, so following text keeps the font's state even when off
  // is false.
  const int letters = font->m_bLetter;
  if (off) font->m_bLetter = 0;
  draw();
  font->m_bLetter = letters;
}

// The value a kind ranks by, from the progress tallies.
std::int32_t KindScore(int kind) {
  switch (kind) {
    case 0: return Progress.m_nStageScore;
    case 1: return Progress.m_nTimeTally;
    case 2: return Progress.m_nClearTimeTally;
    case 3: return Progress.m_nHpTally;
    // Kind 4, and any kind outside 0 to 3, reads the SP tally.
    default: return Progress.m_nSpTally;
  }
}

}  // namespace

void DrawRankingTable(DDSURFACEDATA* target, int x, int y, const cRankTable& table, int kind, int cursorRow) {
  Font* font = &FontTable[kFont16];
  // When m_bFontLetters is nonzero, entry names are drawn with the letter flag off.
  const bool plainNames = System().m_bFontLetters != 0;
  font->DrawBox(target, x + 1, y + 1, 270, 350);
  const char* kindName = SystemText(kKindNameText + kind).c_str();
  if (EnglishCaptions()) {
    WithoutLetters(font, true, [&] { FontPrintf(font, target, x, y, "Ranking     %s", kindName); });
  } else {
    FontPrintf(font, target, x, y, "%s    %s", Sjis("ランキング").c_str(), kindName);
  }
  // Score column width: 8 characters for clear time, otherwise the digit count of entry 0's score.
  const int width = kind == kClearTimeKind ? 8 : DigitCount(CheckedAt(table.m_vecEntry, 0).m_nScore);
  for (size_t i = 0; i < table.m_vecEntry.size(); ++i) {
    const cRankEntry& entry = table.m_vecEntry[i];
    // Row i sits at y + 16 * (i + 1), below the title at y. Unused entries draw nothing but keep
    // their row, so place numbers match rows.
    const int rowY = y + 16 * (static_cast<int>(i) + 1);
    if (!entry.m_bUsed) continue;
    FontPrintf(font, target, x + 16, rowY, "%d", static_cast<int>(i) + 1);
    WithoutLetters(font, plainNames, [&] { FontPrintf(font, target, x + 64, rowY, "%s", entry.m_strName.c_str()); });
    if (kind == kClearTimeKind) {
      std::string time;
      FormatTimeText(time, entry.m_nScore);
      FontPrintf(font, target, x + 144, rowY, "%s", time.c_str());
    } else {
      // Right-aligns the scores: with width 5, a 5-digit score starts at x + 144 and a 3-digit one
      // at x + 176. At 16 pixels per digit, both end at x + 224.
      FontPrintf(font, target, x + 16 * (width - DigitCount(entry.m_nScore) + 9), rowY, "%d", entry.m_nScore);
    }
  }
  if (System().CountSetFlags(CurrentPlayMode()) >= 2) {
    const std::string& hint = SystemText(kKindHintText);
    // Centred on x + 136 at 16 pixels per character, on the row after the last entry; with 20
    // entries that is y + 336.
    FontPrintf(font, target, x + 136 - 8 * CountChars(hint), y + 16 * (static_cast<int>(table.m_vecEntry.size()) + 1),
               "%s", hint.c_str());
  }
  // Same row formula as the entries, so the cursor sits beside entry cursorRow.
  if (cursorRow != -1) DrawCursor(target, x, y + 16 * (cursorRow + 1));
}

void cRanking::DrawTable(DDSURFACEDATA* target, int x, int y, int kind, int cursorRow) {
  DrawRankingTable(target, x, y, CheckedAt(m_vecTable, kind), kind, cursorRow);
}

void DrawResultPanel(DDSURFACEDATA* target, int x, int y, const std::vector<std::int32_t>& rankPositions) {
  const cSystemData& system = System();
  const cStageData* stage = CurrentData().liveStage;
  // Guards against no live stage and a rankings vector shorter than the kind.
  auto stageRanks = [&](int kind) {
    return stage != nullptr && static_cast<size_t>(kind) < stage->rankings.size() &&
           stage->rankings[static_cast<size_t>(kind)] != 0;
  };
  std::vector<int> shown;
  for (int kind = 0; kind < kRankingKindCount; ++kind) {
    bool on;
    // A start from a stage file uses only the stage's flags; otherwise the play mode's ranking
    // rule must also allow the kind.
    if (StartedWithStageFile()) {
      on = stageRanks(kind);
    } else {
      const std::vector<std::uint8_t>& kinds = CheckedAt(system.m_vecRankingRule, CurrentPlayMode()).kinds;
      on = static_cast<size_t>(kind) < kinds.size() && kinds[static_cast<size_t>(kind)] != 0 && stageRanks(kind);
    }
    if (on) shown.push_back(kind);
  }
  if (shown.empty()) return;
  // Both start at 1, so the box never has a zero-width column.
  int labels = 1, values = 1;
  for (int kind : shown) {
    labels = std::max(labels, CountChars(SystemText(kKindNameText + kind)));
    if (kind == kClearTimeKind)
      values = std::max(values, 8);
    else
      values = std::max(values, DigitCount(KindScore(kind)));
  }
  Font* font = &FontTable[kFont16];
  // Labels of 4 characters and values of 6 give 16 * 13 = 208 pixels wide; the box is one 16-pixel
  // row per shown kind.
  font->DrawBox(target, x, y, 16 * (labels + values + 3), 16 * static_cast<int>(shown.size()));
  int rowY = y;
  for (int kind : shown) {
    FontPrintf(font, target, x + 16, rowY, "%s", SystemText(kKindNameText + kind).c_str());
    if (kind == kClearTimeKind) {
      std::string time;
      FormatTimeText(time, KindScore(kind));
      FontPrintf(font, target, x + 32 + 16 * labels, rowY, "%s", time.c_str());
    } else {
      FontPrintf(font, target, x + 32 + 16 * labels, rowY, "%d", KindScore(kind));
    }
    rowY += 16;
  }
  int cursorY = y;
  // Cursors stack from the top row, one per position that is not -1, in order, not at the row of a
  // particular kind.
  for (std::int32_t position : rankPositions) {
    if (position == -1) continue;
    DrawCursor(target, x, cursorY);
    cursorY += 16;
  }
}
