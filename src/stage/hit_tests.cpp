// Objects touching each other within a sub-step: shots against characters
// of other groups, characters against characters of other groups, shots
// against shots (by their judge boxes, not their hit boxes). Every overlap
// is inclusive on both axes. The pass walks the live group lists, so what a
// reward's commands move or launch meanwhile takes part in the same pass;
// removals only mark objects until the walk ends. Hit lists hold character
// ids, never addresses. Among many objects a grid over x (hit_grid.h)
// finds the pairs that touch, in the order of the plain walks.
#include <algorithm>
#include <list>
#include <utility>
#include <vector>

#include "base/checked_at.h"

#include "chara/chara_search.h"
#include "chara/chara_world.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "chara/item.h"
#include "chara/item_pickup.h"
#include "data/system/stage_settings.h"
#include "data/event/flow_trigger.h"
#include "stage/play_objects.h"
#include "stage/crowd_index.h"
#include "stage/hit_grid.h"
#include "stage/launch_bounds.h"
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

HitGridBox BoxOf(const CharaBox& b) { return {b.left, b.top, b.right, b.bottom}; }

// What one pair of a walk did: nothing (no state changed), or it ran
// triggers, damage or commands, after which anything may have moved.
// Results 1 and 2 end the pass.
constexpr int kPassed = -1;
constexpr int kActed = 0;

// Below these sizes the plain nested walks are cheaper than a grid (a grid
// costs a sort of the inner list, and pays only over enough queries).
constexpr std::size_t kGridMinOuter = 8;
constexpr std::size_t kGridMinInner = 12;
constexpr std::size_t kGridMinPairs = 256;
// Grids rebuilt in one walk after pairs acted; beyond it the walk goes plain.
constexpr int kGridRebuilds = 16;

bool GridPays(std::size_t outer, std::size_t inner) {
  switch (CurrentHitBroadPhase()) {
    case HitBroadPhase::kAlways: return true;
    case HitBroadPhase::kNever: return false;
    default: return outer >= kGridMinOuter && inner >= kGridMinInner && outer * inner >= kGridMinPairs;
  }
}

// The group lists a walk goes over, by member type.
template <class T>
struct GroupListOf;
template <>
struct GroupListOf<cChara> {
  using type = CharaGroup::List;
};
template <>
struct GroupListOf<cShot> {
  using type = ShotGroup;
};
template <class T>
using GroupList = typename GroupListOf<T>::type;

// The grid of one group list: the members a walk may pair, filed in list
// order, valid while no pair has acted since it was built (`era`).
template <class T>
struct GroupGrid {
  cHitGrid grid;
  std::vector<typename GroupList<T>::const_iterator> places;  // by ordinal
  long long era = -1;
  std::vector<std::uint32_t> found;  // a query's answer (the first group's serves the walk)
};

// The inner walk of one outer object over a group list: the members the
// grid finds, then, once a pair acted (boxes may have moved), the plain
// walk on from the member after it. `era` counts the pairs that acted.
template <class T, class Pair>
int WalkInner(const GroupList<T>& list, GroupGrid<T>* grid, const HitGridBox& box, std::vector<std::uint32_t>& found,
              long long& era, Pair pair) {
  auto from = list.begin();
  if (grid != nullptr && grid->grid.Query(box, found)) {
    from = list.end();
    for (std::uint32_t ordinal : found) {
      const auto place = grid->places[ordinal];
      const int r = pair(*place);
      if (r > 0) return r;
      if (r == kActed) {
        ++era;
        from = std::next(place);
        break;
      }
    }
  }
  for (auto it = from; it != list.end(); ++it) {
    const int r = pair(*it);
    if (r > 0) return r;
    if (r == kActed) ++era;
  }
  return 0;
}

// The grids of a walk's group lists, rebuilt when stale within a budget.
// Their storage is kept from walk to walk (a walk inside a walk takes its
// own), so that a pass allocates nothing once the lists stop growing.
template <class T>
class WalkGrids {
 public:
  explicit WalkGrids(std::size_t groups) {
    if (!Spare().empty()) {
      grids_ = std::move(Spare().back());
      Spare().pop_back();
    }
    if (grids_.size() < groups || grids_.empty()) grids_.resize(std::max<std::size_t>(groups, 1));
    for (GroupGrid<T>& g : grids_) g.era = -1;
  }
  ~WalkGrids() { Spare().push_back(std::move(grids_)); }
  WalkGrids(const WalkGrids&) = delete;
  WalkGrids& operator=(const WalkGrids&) = delete;

  // The grid of `list` (group `group`) for the current era, or none: the
  // walk goes plain. `file` gives a member's box, or false to leave it out.
  template <class File>
  GroupGrid<T>* For(std::size_t group, const GroupList<T>& list, long long era, File file) {
    GroupGrid<T>& g = grids_[group];
    if (g.era == era) return &g;
    if (rebuilds_ >= kGridRebuilds && CurrentHitBroadPhase() != HitBroadPhase::kAlways) return nullptr;
    if (g.era >= 0) ++rebuilds_;
    g.grid.Clear();
    g.places.clear();
    for (auto it = list.begin(); it != list.end(); ++it) {
      HitGridBox box;
      if (!file(**it, box)) continue;
      g.grid.Add(box);
      g.places.push_back(it);
    }
    g.grid.Build();
    g.era = era;
    return &g;
  }
  std::vector<std::uint32_t>& Found() { return grids_.front().found; }

 private:
  static std::vector<std::vector<GroupGrid<T>>>& Spare() {
    static thread_local std::vector<std::vector<GroupGrid<T>>> spare;
    return spare;
  }
  std::vector<GroupGrid<T>> grids_;
  int rebuilds_ = 0;
};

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
  auto takesShots = [&](const cChara& ch) {
    return Takes(ch) && ch.def.invincible != 2 && !(onScreenOnly && !ch.onScreen);
  };
  cShot* shot = nullptr;
  auto pair = [&](cChara* ch) -> int {
    if (!takesShots(*ch)) return kPassed;
    if (!Overlap(ch->shotBox.left, ch->shotBox.top, ch->shotBox.right, ch->shotBox.bottom, shot->hitLeft,
                 shot->hitTop, shot->hitRight, shot->hitBottom))
      return kPassed;
    if (std::find(shot->hitList.begin(), shot->hitList.end(), ch->id) != shot->hitList.end()) return kPassed;
    const bool harmful = Harmful(*shot);
    if (harmful && ch->IsInvincible()) return kPassed;
    ch->FireTriggerWith(kTriggerHitByShot, shot->ownerLink, 0);
    if (shot->ownerLink != nullptr && shot->hitTrigger) shot->ownerLink->FireTriggerWith(kTriggerAttackHit, ch, shot->hitTriggerKey);
    if (!harmful && settings::HarmlessShotsPass()) return kActed;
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
    if (shot->projectile == 0 || (ch->def.blockChara ? shot->pierceBlock : shot->pierceChara) == 1) {
      shot->hitList.push_back(ch->id);
      ChargeShotBytes(*shot, m_nShotBytes);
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
    return kActed;
  };
  WalkGrids<cChara> grids(static_cast<std::size_t>(groups));
  std::vector<std::uint32_t>& found = grids.Found();
  long long era = 0;
  auto fileChara = [&](const cChara& ch, HitGridBox& box) {
    box = BoxOf(ch.shotBox);
    return takesShots(ch);
  };
  // Over a group without characters no pair can act, so the walk of the
  // shots is idle, but for the removal a shot owes from a pass that ended
  // early: such walks are skipped unless one may be owed.
  const bool removalOwed = std::exchange(m_bShotHitRemovalOwed, false);
  for (int g = 0; g < groups; ++g) {
    for (int h = 0; h < groups; ++h) {
      if (h == g) continue;
      ShotGroup& shots = m_vecGroupShot[static_cast<std::size_t>(g)];
      const CharaGroup::List& charas = m_vecGroupObj[static_cast<std::size_t>(h)].Walked();
      if (charas.empty() && !removalOwed) continue;
      const bool gridPays = GridPays(shots.size(), charas.size());
      for (cShot* s : shots) {
        if (s->removed || s->consumed || (onScreenOnly && !s->onScreen)) continue;
        shot = s;
        GroupGrid<cChara>* grid = gridPays ? grids.For(static_cast<std::size_t>(h), charas, era, fileChara) : nullptr;
        const HitGridBox box{s->hitLeft, s->hitTop, s->hitRight, s->hitBottom};
        if (const int r = WalkInner(charas, grid, box, found, era, pair); r != 0) {
          m_bShotHitRemovalOwed = true;
          return r;
        }
        if (s->removeAfterHit && !s->consumed) RemoveShot(*s);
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
  cChara* v = nullptr;
  auto pair = [&](cChara* x) -> int {
    if (!eligible(*v) || !eligible(*x)) return kPassed;
    const CharaBox& vb = v->bodyBox;
    const CharaBox& xb = x->bodyBox;
    if (!Overlap(vb.left, vb.top, vb.right, vb.bottom, xb.left, xb.top, xb.right, xb.bottom)) return kPassed;
    const bool vHurt = !v->IsInvincibleTo(x->id);
    const bool xHurt = !x->IsInvincibleTo(v->id);
    if (!vHurt && !xHurt) return kPassed;
    auto contact = [](cChara& victim, cChara& other) {
      if (other.parent != nullptr && other.relay) {
        victim.FireTriggerWith(kTriggerTouchedChara, other.parent, 0);
        other.parent->FireTriggerWith(kTriggerAttackHit, &victim, other.relayKey);
      } else {
        victim.FireTriggerWith(kTriggerTouchedChara, &other, 0);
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
    if (vDefeated < 0 && xDefeated < 0) return kActed;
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
    return kActed;
  };
  WalkGrids<cChara> grids(static_cast<std::size_t>(groups));
  std::vector<std::uint32_t>& found = grids.Found();
  long long era = 0;
  auto fileChara = [&](const cChara& c, HitGridBox& box) {
    box = BoxOf(c.bodyBox);
    return eligible(c);
  };
  for (int i = 0; i < groups; ++i) {
    for (int j = i + 1; j < groups; ++j) {
      const CharaGroup::List& first = m_vecGroupObj[static_cast<std::size_t>(i)].Walked();
      const CharaGroup::List& second = m_vecGroupObj[static_cast<std::size_t>(j)].Walked();
      if (second.empty()) continue;  // no pair, so nothing can add one during the walk
      const bool gridPays = GridPays(first.size(), second.size());
      for (cChara* c : first) {
        // Nothing changes while a character cannot touch: no pair of it acts.
        if (!eligible(*c)) continue;
        v = c;
        GroupGrid<cChara>* grid = gridPays ? grids.For(static_cast<std::size_t>(j), second, era, fileChara) : nullptr;
        if (const int r = WalkInner(second, grid, BoxOf(c->bodyBox), found, era, pair); r != 0) return r;
      }
    }
  }
  return 0;
}

// Only removal marks happen here, and no box moves: a group's grid serves
// the whole walk.
void cSceneStage::ShotsAgainstShots() {
  const int groups = static_cast<int>(m_vecGroupShot.size());
  cShot* p = nullptr;
  bool destroyP = false;
  auto pair = [&](cShot* w) -> int {
    if (w->removed || (!p->erasable && !w->erasable)) return kPassed;
    if (!Overlap(p->x, p->y, p->right, p->bottom, w->x, w->y, w->right, w->bottom)) return kPassed;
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
    return kPassed;  // a removal mark moves nothing
  };
  WalkGrids<cShot> grids(static_cast<std::size_t>(groups));
  std::vector<std::uint32_t>& found = grids.Found();
  long long era = 0;
  auto fileShot = [](const cShot& s, HitGridBox& box) {
    box = {s.x, s.y, s.right, s.bottom};
    return true;
  };
  for (int j = 0; j < groups; ++j) {
    for (int k = j + 1; k < groups; ++k) {
      ShotGroup& first = m_vecGroupShot[static_cast<std::size_t>(j)];
      ShotGroup& second = m_vecGroupShot[static_cast<std::size_t>(k)];
      if (second.empty()) continue;
      const bool gridPays = GridPays(first.size(), second.size());
      for (cShot* s : first) {
        if (s->removed) continue;
        p = s;
        destroyP = false;
        GroupGrid<cShot>* grid = gridPays ? grids.For(static_cast<std::size_t>(k), second, era, fileShot) : nullptr;
        WalkInner(second, grid, HitGridBox{s->x, s->y, s->right, s->bottom}, found, era, pair);
        if (destroyP) RemoveShot(*s);
      }
    }
  }
}

bool cSceneStage::OverlapsBlockChara(const cChara& obj) { return OverlapsBlockCharaExcept(obj, -1); }

bool cSceneStage::OverlapsBlockCharaExcept(const cChara& obj, int exceptId) {
  if (obj.screenBound != 0 && obj.blockMode == 0) return false;
  bool found = false;
  WalkBlockCharasNear(CharaList, {obj.x, obj.y, obj.right, obj.bottom}, [&](const cCpuChara& b) {
    if (b.removed || !b.def.blockChara || !b.present || b.defeated || &b == &obj) return false;
    if (exceptId >= 0 && b.id == exceptId) return false;
    found = Overlap(obj.x, obj.y, obj.right, obj.bottom, b.x, b.y, b.right, b.bottom);
    return found;
  });
  return found;
}

int cSceneStage::RideAlong(cChara& ch) {
  if (ch.screenBound != 0) return 0;
  cChara* carrier = FindCharaById(ch.riddenId);
  if (carrier == nullptr) return 0;
  ch.vx += carrier->x - ch.carrierBox[0];
  if (carrier->screenBound != 0 || carrier->motion.falling) ch.vy = carrier->y - ch.carrierBox[1];
  if (ch.controlKind == 0) carrier->FireTriggerWith(kTriggerRiddenByHero, &ch, 0);
  carrier->FireTriggerWith(kTriggerRiddenByChara, &ch, 0);
  return 0;
}

cChara* cSceneStage::FindCharaById(int id) { return ::FindCharaById(id); }

int cSceneStage::CheckItemPickup(cHero& hero) {
  WalkGuard guard(*this);
  for (cItem& item : ItemList) {
    if (item.removed || !item.present || item.carried || item.def.pickUpKind == 2) continue;
    const bool touching = Overlap(hero.itemBox.left, hero.itemBox.top, hero.itemBox.right, hero.itemBox.bottom,
                                  item.x, item.y, item.right, item.bottom);
    if (touching) {
      hero.FireTriggerWith(kTriggerTouchedItem, &item, 0);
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
