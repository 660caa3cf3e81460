#pragma once

class cStageData;
class cEdBlock;
class cEdChara;

// Springs, a conveyor, an item cell, a deadly cell, pits and a block
// character to ride, on a stage whose ground is row 19.
void AddPlayCells(cStageData& s, const cEdBlock& ground, const cEdChara& walker);
