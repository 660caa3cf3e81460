/*
 * Stores a menu entry's enabled flag and label as a record. Counting, indexing and measuring a
 * menu look only at enabled entries, so disabled entries never take up a row.
 */
#include "data/system/menu_entry.h"

#include <algorithm>

#include "base/log.h"
#include "base/string_helpers.h"
#include "platform/os/text.h"

cCmd::cCmd() {
  Clear();
  // Set after Clear so that a new entry starts enabled.
  enabled = 1;
}

cCmd::cCmd(int enabledFlag, std::string text) : cCmd() {
  enabled = enabledFlag;
  label = std::move(text);
}

void cCmd::RegisterFields(std::uint32_t) {
  ClearFieldTables();
  AddField4(&enabled);
  AddStringField(&label);
}

int cCmd::GetCmdNum(int row, const std::vector<cCmd>& menu) {
  int seen = 0;
  for (size_t i = 0; i < menu.size(); ++i) {
    if (!menu[i].enabled) continue;
    // Example: enabled flags 1, 0, 1, 1 and row 1 give index 2.
    if (seen == row) return static_cast<int>(i);
    ++seen;
  }
  DebugBoxF("%s", Sjis("cCmd::GetCmdNum 番号が不正です！").c_str());
  return 0;
}

int cCmd::GetCmdCount(const std::vector<cCmd>& menu) {
  int count = 0;
  for (const cCmd& entry : menu)
    if (entry.enabled) ++count;
  return count;
}

int cCmd::WidestLabel(const std::vector<cCmd>& menu) {
  int widest = 0;
  for (const cCmd& entry : menu)
    if (entry.enabled) widest = std::max(widest, CountChars(entry.label));
  return widest;
}

int cCmd::GetCmdLeft(int centreX, const std::vector<cCmd>& menu) {
  const int widest = WidestLabel(menu);
  if (widest == 0) return centreX;
  // Example: a widest label of 5 characters and centre 320 give 320 - 96 / 2 = 272.
  return centreX - ((widest + 1) * 16) / 2;
}
