/*
 * Draws a command menu as a font box sized from the widest label and the command count, then lists
 * the enabled entries in 16-pixel rows, one 16-pixel cell in from the left. Nothing is drawn when
 * no label has width or no main font exists.
 */
#include "data/system/menu_entry.h"
#include "media/font/font.h"
#include "media/gfx/gfx_types.h"
#include "kit/text_lines.h"

void cCmd::DrawCmdList(DDSURFACEDATA* target, int x, int y, const std::vector<cCmd>& menu) {
  const int widest = WidestLabel(menu);
  Font* font = MainFont();
  if (widest == 0 || font == nullptr) return;
  font->DrawBox(target, x, y, (widest + 1) * 16, GetCmdCount(menu) * 16);
  int row = 0;
  for (const cCmd& entry : menu) {
    if (!entry.enabled) continue;
    font->Draw(target, x + 16, y + row * 16, entry.label.c_str());
    ++row;
  }
}
