// The characters as the display objects see them: found by id, the hero,
// and the hero's gauges for the status bar.
#include "chara/chara.h"
#include "chara/chara_search.h"
#include "chara/chara_world.h"
#include "chara/hero.h"
#include "stage/stage_draw_links.h"

namespace {

// Copies the position, the draw inset and size, and the screen corner; the picture size is filled
// from the same draw width and height.
void BoxOf(const cChara& c, DisplayCharaBox& box) {
  box.x = c.x;
  box.y = c.y;
  box.offsetX = c.drawInsetX;
  box.offsetY = c.drawInsetY;
  box.drawWidth = c.drawWidth;
  box.drawHeight = c.drawHeight;
  box.screenLeft = c.screenLeft;
  box.screenTop = c.screenTop;
  box.pictureWidth = c.drawWidth;
  box.pictureHeight = c.drawHeight;
}

// Only the first hero of the world's list counts; a missing or empty list gives null.
const cHero* FirstHero() {
  const std::vector<cHero>* heroes = World().heroes;
  return heroes != nullptr && !heroes->empty() ? &heroes->front() : nullptr;
}

}  // namespace

bool FindStageChara(int id, DisplayCharaBox& box) {
  const cChara* c = FindCharaById(id);
  if (c == nullptr) return false;
  BoxOf(*c, box);
  return true;
}

bool StageHeroBox(DisplayCharaBox& box) {
  const cHero* hero = FirstHero();
  if (hero == nullptr) return false;
  BoxOf(*hero, box);
  return true;
}

bool StageHeroGauges(int& hp, int& hpMax, int& sp, int& spMax) {
  const cHero* hero = FirstHero();
  if (hero == nullptr) {
    // All outputs are zeroed, so they hold defined values even when false is returned.
    hp = hpMax = sp = spMax = 0;
    return false;
  }
  hp = hero->hp;
  hpMax = hero->def.maxHp;
  sp = hero->sp;
  spMax = hero->def.maxSp;
  return true;
}
