// The item lists that item-get commands run: a working copy of each palette
// item's event commands per stage, so that the list's arrangements last for
// the stage (as on characters) and never reach the palette itself.
#pragma once

#include <vector>

class cEdCmd;

// The stage's copy of the list of item `index` of `palette` (0 common, 1
// stage), made from `source` on first use.
std::vector<cEdCmd>& ItemWorkingList(int palette, int index, const std::vector<cEdCmd>& source);
// Drops every copy: the next stage starts from the palettes again.
void DropItemWorkingLists();
