/*
 * Defines the global lists that hold the stage's hero, characters, items and shots.
 */
#include "chara/object_lists.h"

#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "chara/item.h"
#include "chara/shot.h"

std::vector<cHero> HeroVector;
CpuCharaList CharaList;
std::list<cItem> ItemList;
ShotObjectList ShotList;
