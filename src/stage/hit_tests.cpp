// Objects touching each other within a sub-step: shots against characters
// of other groups, characters against characters of other groups, shots
// against shots (by their judge boxes, not their hit boxes). Every overlap
// is inclusive on both axes. The pass walks the live group lists, so what a
// reward's commands move or launch meanwhile takes part in the same pass;
// removals only mark objects until the walk ends. Hit lists hold character
// ids, never addresses.
#include <algorithm>
#include <list>
#include <vector>

#include "base/checked_at.h"

#include "chara/chara_world.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "chara/item.h"
#include "chara/item_pickup.h"
#include "data/system/stage_settings.h"
#include "stage/play_objects.h"
#include "stage/scene_stage.h"
#include "chara/shot.h"
#include "chara/sound_requests.h"

namespace {
bool Overlap(double l1, double t1, double r1, double b1, double l2, double t2, double r2, double b2) {
  return l1 <= r2 && r1 >= l2 && t1 <= b2 && b1 >= t2;
}

bool Takes(const cChara& c) { return !c.removed && c.present && !c.defeated; }

bool Harmful(const cShot& s) { return s.power != 0 || s.impact != 0 || s.rewardKind != 0; }
bool HasPowerOrImpact(const cChara& c) { return c.def.bodyPower != 0 || c.def.bodyImpact != 0; }

}  // namespace

int cSceneStage::ResolveHits() {
  WalkGuard guard(*this);
  m_bInHits = 1;
  int result = 0;
  const std::vector<int>& flags = m_vecShotTest;
  const bool shotsThisStep = LiveStageValues().hitPasses <= 0 ||
                             (m_nCurSubStep >= 1 && m_nCurSubStep <= static_cast<int>(flags.size()) &&
                              CheckedAt(flags, m_nCurSubStep - 1) == 1);
  if (shotsThisStep) result = ShotsAgainstCharas();
  if (result == 0) {
    for (cShot& shot : ShotList)
      if (shot.consumed && !shot.removed) RemoveShot(shot);
    result = CharasAgainstCharas();
  }
  if (result == 0) ShotsAgainstShots();
  m_bInHits = 0;
  return result;
}

int cSceneStage::ShotsAgainstCharas() {
  const bool onScreenOnly = settings::OnScreenHitsOnly();
  const int groups = static_cast<int>(std::min(m_vecGroupShot.size(), m_vecGroupObj.size()));
  for (int g = 0; g < groups; ++g) {
    for (int h = 0; h < groups; ++h) {
      if (h == g) continue;
      for (cShot* shot : m_vecGroupShot[static_cast<std::size_t>(g)]) {
        if (shot->removed || shot->consumed || (onScreenOnly && !shot->onScreen)) continue;
        for (cChara* ch : m_vecGroupObj[static_cast<std::size_t>(h)]) {
          if (!Takes(*ch) || ch->def.invincible == 2 || (onScreenOnly && !ch->onScreen)) continue;
          if (!Overlap(ch->shotBox.left, ch->shotBox.top, ch->shotBox.right, ch->shotBox.bottom, shot->hitLeft,
                       shot->hitTop, shot->hitRight, shot->hitBottom))
            continue;
          if (std::find(shot->hitList.begin(), shot->hitList.end(), ch->id) != shot->hitList.end()) continue;
          const bool harmful = Harmful(*shot);
          if (harmful && ch->IsInvincible()) continue;
          ch->FireTriggerWith(7, shot->ownerLink, 0);
          if (shot->ownerLink != nullptr && shot->hitTrigger)
            shot->ownerLink->FireTriggerWith(20, ch, shot->hitTriggerKey);
          if (!harmful && settings::HarmlessShotsPass()) continue;
          const int defeated = ch->DamageByShot(*shot);
          ch->FireShotDamageTriggers(*shot);
          if (defeated) {
            if (ch->controlKind == 1) SendSoundRequest(9);
            const int r = DefeatChara(*ch);
            if (r == 1 || r == 2) return r;
          } else {
            SendSoundRequest(7);
            if (harmful) ch->SetInvincible();
          }
          if (shot->projectile == 0) {
            shot->hitList.push_back(ch->id);
          } else if ((ch->def.blockChara ? shot->pierceBlock : shot->pierceChara) == 1) {
            shot->hitList.push_back(ch->id);
          } else {
            shot->removeAfterHit = 1;
          }
          if (shot->rewardKind != 0) {
            if (cEdItem* def = FindItemDef(shot->rewardKind, shot->rewardIndex)) {
              cHero* hero = StageHero();
              if (hero != nullptr) {
                cItem reward;
                reward.InitFromDef(-1, *def, 0);
                reward.present = 1;
                const int r = RunItemPickup(&reward, *hero);
                if (r != 0) return r;
              }
            }
          }
        }
        if (shot->removeAfterHit && !shot->consumed) RemoveShot(*shot);
      }
    }
  }
  return 0;
}

int cSceneStage::CharasAgainstCharas() {
  const bool onScreenOnly = settings::OnScreenHitsOnly();
  const bool immediate = settings::ImmediateHitTriggers();
  const int groups = static_cast<int>(m_vecGroupObj.size());
  auto eligible = [&](const cChara& c) {
    return Takes(c) && !c.def.blockChara && !(onScreenOnly && !c.onScreen);
  };
  for (int i = 0; i < groups; ++i) {
    for (int j = i + 1; j < groups; ++j) {
      for (cChara* v : m_vecGroupObj[static_cast<std::size_t>(i)]) {
        for (cChara* x : m_vecGroupObj[static_cast<std::size_t>(j)]) {
          if (!eligible(*v) || !eligible(*x)) continue;
          const CharaBox& vb = v->bodyBox;
          const CharaBox& xb = x->bodyBox;
          if (!Overlap(vb.left, vb.top, vb.right, vb.bottom, xb.left, xb.top, xb.right, xb.bottom)) continue;
          const bool vHurt = !v->IsInvincibleTo(x->id);
          const bool xHurt = !x->IsInvincibleTo(v->id);
          auto contact = [](cChara& victim, cChara& other) {
            if (other.parent != nullptr && other.relay) {
              victim.FireTriggerWith(4, other.parent, 0);
              other.parent->FireTriggerWith(20, &victim, other.relayKey);
            } else {
              victim.FireTriggerWith(4, &other, 0);
            }
          };
          if (vHurt) contact(*v, *x);
          if (xHurt) contact(*x, *v);
          int vDefeated = -1, xDefeated = -1;  // -1: not damaged
          if (vHurt && HasPowerOrImpact(*x)) {
            vDefeated = v->DamageByChara(*x);
            if (immediate) v->FireDamageTriggers(*x);
          }
          if (xHurt && HasPowerOrImpact(*v)) {
            xDefeated = x->DamageByChara(*v);
            if (immediate) x->FireDamageTriggers(*v);
          }
          if (!immediate) {
            if (vDefeated >= 0) v->FireDamageTriggers(*x);
            if (xDefeated >= 0) x->FireDamageTriggers(*v);
          }
          if (vDefeated < 0 && xDefeated < 0) continue;
          SendSoundRequest(7);
          auto settle = [&](cChara& victim, int defeated, cChara& other) {
            if (defeated < 0) return 0;
            if (defeated) {
              if (victim.controlKind == 1) SendSoundRequest(9);
              const int r = DefeatChara(victim);
              if (r == 1 || r == 2) return r;
            } else {
              victim.AddKeyInvincible(other.id);
            }
            return 0;
          };
          if (const int r = settle(*v, vDefeated, *x); r != 0) return r;
          if (const int r = settle(*x, xDefeated, *v); r != 0) return r;
        }
      }
    }
  }
  return 0;
}

void cSceneStage::ShotsAgainstShots() {
  const int groups = static_cast<int>(m_vecGroupShot.size());
  for (int j = 0; j < groups; ++j) {
    for (int k = j + 1; k < groups; ++k) {
      for (cShot* p : m_vecGroupShot[static_cast<std::size_t>(j)]) {
        if (p->removed) continue;
        bool destroyP = false;
        for (cShot* w : m_vecGroupShot[static_cast<std::size_t>(k)]) {
          if (w->removed || (!p->erasable && !w->erasable)) continue;
          if (!Overlap(p->x, p->y, p->right, p->bottom, w->x, w->y, w->right, w->bottom)) continue;
          bool destroyW = false;
          if (p->erasable && w->erasable) {
            if (p->eraseValue < w->eraseValue) {
              destroyP = true;
            } else if (w->eraseValue < p->eraseValue) {
              destroyW = true;
            } else {
              destroyP = destroyW = true;
            }
          } else if (p->erasable) {
            destroyP = true;
          } else {
            destroyW = true;
          }
          if (destroyW) RemoveShot(*w);
        }
        if (destroyP) RemoveShot(*p);
      }
    }
  }
}

bool cSceneStage::OverlapsBlockChara(const cChara& obj) { return OverlapsBlockCharaExcept(obj, -1); }

bool cSceneStage::OverlapsBlockCharaExcept(const cChara& obj, int exceptId) {
  if (obj.screenBound != 0 && obj.blockMode == 0) return false;
  for (const cCpuChara& b : CharaList) {
    if (b.removed || !b.def.blockChara || !b.present || b.defeated || &b == &obj) continue;
    if (exceptId >= 0 && b.id == exceptId) continue;
    if (Overlap(obj.x, obj.y, obj.right, obj.bottom, b.x, b.y, b.right, b.bottom)) return true;
  }
  return false;
}

int cSceneStage::RideAlong(cChara& ch) {
  if (ch.screenBound != 0) return 0;
  cChara* carrier = FindCharaById(ch.riddenId);
  if (carrier == nullptr) return 0;
  ch.vx += carrier->x - ch.carrierBox[0];
  if (carrier->screenBound != 0 || carrier->motion.falling) ch.vy = carrier->y - ch.carrierBox[1];
  if (ch.controlKind == 0) carrier->FireTriggerWith(16, &ch, 0);
  carrier->FireTriggerWith(17, &ch, 0);
  return 0;
}

cChara* cSceneStage::FindCharaById(int id) {
  if (cHero* hero = StageHero(); hero != nullptr && hero->id == id) return hero;
  for (cCpuChara& c : CharaList)
    if (!c.removed && c.id == id) return &c;
  return nullptr;
}

int cSceneStage::CheckItemPickup(cHero& hero) {
  WalkGuard guard(*this);
  for (cItem& item : ItemList) {
    if (item.removed || !item.present || item.carried || item.def.pickUpKind == 2) continue;
    const bool touching = Overlap(hero.itemBox.left, hero.itemBox.top, hero.itemBox.right, hero.itemBox.bottom,
                                  item.x, item.y, item.right, item.bottom);
    if (touching) {
      hero.FireTriggerWith(8, &item, 0);
      if (item.def.pickUpKind == 1) {
        if (!hero.IsNotTouching(item.id)) continue;
        hero.touchedItems.push_back(item.id);
      }
      const int result = RunItemPickup(&item, hero);
      if (item.def.pickUpKind == 0) RemoveItem(item);
      if (result != 0) return result;
    } else if (item.def.pickUpKind == 1) {
      hero.ForgetTouching(item.id);
    }
  }
  return 0;
}
