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

// The characters' and the shots' nodes come from pools: every stage pass
// walks them all, and thousands of shots may be made and dropped a frame.
using CpuCharaList = std::list<cCpuChara, PooledAllocator<cCpuChara>>;
using ShotObjectList = std::list<cShot, PooledAllocator<cShot>>;
// A collision group's shots in launch order (the scene's group lists).
using ShotGroup = std::list<cShot*, PooledAllocator<cShot*>>;

extern std::vector<cHero> HeroVector;
extern CpuCharaList CharaList;
extern std::list<cItem> ItemList;
extern ShotObjectList ShotList;
