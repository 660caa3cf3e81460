// The objects of the stage being played, emptied and rebuilt by every
// stage set-up: the hero (exactly one), the computer characters, the items
// and the shots, each held by value in its list's own order.
#pragma once

#include <list>
#include <vector>

#include "base/node_pool.h"

class cHero;
class cCpuChara;
class cItem;
class cShot;

// The characters' nodes come from one pool: every stage pass walks them all.
using CpuCharaList = std::list<cCpuChara, PooledAllocator<cCpuChara>>;

extern std::vector<cHero> HeroVector;
extern CpuCharaList CharaList;
extern std::list<cItem> ItemList;
extern std::list<cShot> ShotList;
