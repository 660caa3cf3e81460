// Putting objects onto the live stage: computer characters and items from
// the stage's placements when it is built, and characters, items and
// blocks summoned at a launch point during play. An object that would lie
// outside the map is not created and takes no id.
#pragma once

#include <cstdint>
#include <list>

#include "chara/object_lists.h"

class cChara;
class cCpuChara;
class cItem;
class cEdChara;
class cEdItem;
class cEdBlock;
class cEdShot;

// The entry's copies (copy count + 1; none for a negative count) on the
// grid at block (bx, by), each moved by its copy offsets; the id counter
// grows by one for every character listed.
void CreateCharaFromPlacement(CpuCharaList& list, int bx, int by, std::int32_t* idCounter,
                              const cEdChara& entry, const cItem* carried);
void CreateItemFromPlacement(std::list<cItem>& list, int bx, int by, std::int32_t* idCounter, const cEdItem& entry);

// Summoned at a launch point (map pixels): copies of the definition with
// the given group and facing; a copy whose place is blocked is taken back.
void CreateCharaAtLaunch(CpuCharaList& list, double px, double py, int group, int facing,
                         const cEdShot& launch, const cEdChara& definition, std::int32_t* idCounter,
                         cChara* summoner);
void CreateItemAtLaunch(std::list<cItem>& list, double px, double py, const cEdShot& launch,
                        const cEdItem& definition, std::int32_t* idCounter);
// Places, removes or toggles the block of the cell under the launch point
// (nBlockMode 0, 1, 2), honouring kept cells and the crush switches. The
// definition must outlive the stage (a palette entry).
void CreateBlockAtLaunch(double px, double py, const cEdShot& launch, const cEdBlock& definition);
// Covered characters get a grace counter of 2; 1 when a crush switch stops
// the placement (at the first object it concerns).
int CheckBlockCrush(int cell, int column, int row, const cEdShot& launch);
