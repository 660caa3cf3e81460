// The objects of the stage being played, emptied and rebuilt by every
// stage set-up: the hero (exactly one), the computer characters, the items
// and the shots, each held by value in its list's own order.
#pragma once

#include <list>
#include <vector>

class cHero;
class cCpuChara;
class cItem;
class cShot;

extern std::vector<cHero> HeroVector;
extern std::list<cCpuChara> CharaList;
extern std::list<cItem> ItemList;
extern std::list<cShot> ShotList;
