/*
 * Draws a scrolling save-slot list straight onto a target surface with Font16, using only the list
 * and the scroll offset passed in.
 */
#include "front/save_slot_draw.h"

#include "media/font/font.h"
#include "media/gfx/fill.h"

namespace {
constexpr int kFont16 = 1;
constexpr int kListWidth = 320;
constexpr int kRowHeight = 16;
constexpr DWORD kSeparatorColour = 240;
}  // namespace

void DrawSaveSlotList(DDSURFACEDATA* target, int x, int y, const std::vector<cSaveSlotInfo>& list, int first,
                      int rows) {
  Font* font = &FontTable[kFont16];
  font->DrawBox(target, x, y, kListWidth, kRowHeight * rows);
  for (int i = 0; i < rows; ++i) {
    const int rowY = y + kRowHeight * i;
    if (i != rows - 1) DDFillRect(target, x, rowY + kRowHeight - 1, kListWidth, 1, kSeparatorColour);
    // Widened so that first plus i cannot overflow. A negative first stops the loop on row 0, and
    // the first row past the list ends it once that row's separator is drawn.
    const long long slot = static_cast<long long>(first) + i;
    if (slot < 0 || slot >= static_cast<long long>(list.size())) break;
    FontPrintf(font, target, x + 16, rowY, "%lld", slot + 1);
    const cSaveSlotInfo& info = list[static_cast<size_t>(slot)];
    if (info.m_bUsed) FontPrintf(font, target, x + 64, rowY, "%s\n", SlotTimeText(info).c_str());
  }
}
