// An item's pick-up run for a character: the pick-up effect, the item's
// sound and its command list. 1 the stage ends, 2 the hero dies, 0 nothing;
// 0 also for no item, a kind that cannot be taken, an absent item, or a
// character that is not the hero.
#pragma once

class cItem;
class cChara;

int RunItemPickup(cItem* item, cChara& chara);
