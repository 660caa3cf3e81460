/*
 * Runs an item's pick-up for the hero only: it filters out absent items, kind 2 and other
 * characters, shows the effect when asked, plays the sound and returns the command result.
 */
#include "chara/item_pickup.h"

#include "chara/hero.h"
#include "chara/item.h"
#include "chara/sound_requests.h"

int RunItemPickup(cItem* item, cChara& chara) {
  if (item == nullptr || item->def.pickUpKind == 2 || !item->present) return 0;
  cHero* hero = chara.controlKind == 0 ? dynamic_cast<cHero*>(&chara) : nullptr;
  if (hero == nullptr) return 0;
  if (item->def.pickUpDisplay) hero->SpawnEffect(item->def.sheet, item->def.graphic, item->def.column);
  SendStageSoundRequest(item->def.pickUpSound);
  return hero->RunEventCmds(item->def.cmds);
}
