// HP and SP changes, damage from a body or a shot, the damage triggers, the
// defeat and the invincibility counts. The gauges are in gauges.cpp.
#include <algorithm>
#include <cstdint>

#include "base/stage_holdings.h"
#include "chara/chara.h"
#include "chara/chara_world.h"
#include "chara/hero.h"
#include "chara/stage_services.h"
#include "data/stage/stage_data.h"
#include "data/event/flow_trigger.h"
#include "records/progress.h"
#include "display/effect_obj.h"
#include "chara/item_pickup.h"
#include "chara/shot.h"

namespace {

// Caps on the damage left after defence, and on the part score after a defeat adds to it.
constexpr long long kMaxDamage = 999999;
constexpr long long kMaxScore = 999999;

// A positive power less the defence, kept in 0..999999; a power of 0 or
// less passes unchanged (a negative power heals).
long long PowerAgainst(int power, int defence) {
  // Power 50 against defence 20 gives 30; power 10 gives 0, never a heal; power -15 returns -15,
  // which ToHpDelta turns into +15 HP.
  if (power <= 0) return power;
  return std::clamp<long long>(static_cast<long long>(power) - defence, 0, kMaxDamage);
}

// The damage is negated in 64 bits before the clamp, so a power of INT32_MIN, giving 2147483648,
// becomes INT32_MAX instead of wrapping.
int ToHpDelta(long long damage) { return static_cast<int>(std::clamp<long long>(-damage, INT32_MIN, INT32_MAX)); }

// The new value after a change, limited to 0..maximum; a gain never goes
// past the maximum.
int ChangedValue(int value, int delta, int maximum, int& applied) {
  long long d = delta;
  // Only a gain is trimmed: value 90, maximum 100, delta 30 gives 10. A loss reports its full size
  // in applied, and only the result is clamped to 0. A value above the maximum is pulled down to
  // it even by a gain.
  if (d > 0) d = std::min<long long>(d, static_cast<long long>(maximum) - value);
  applied = static_cast<int>(std::clamp<long long>(d, INT32_MIN, INT32_MAX));
  const long long next = static_cast<long long>(value) + d;
  return static_cast<int>(std::clamp<long long>(next, 0, std::max(maximum, 0)));
}

DisplayRect RectOf(const CharaBox& box) { return {box.left, box.top, box.right, box.bottom}; }

void AddHitEffect(int number, const DisplayRect& a, const DisplayRect& b, int sizeFactor) {
  StageServices* stage = Stage();
  // No effect number, no stage, or an effect list at the stage's holding limit adds nothing; the
  // HP change is already applied by then.
  if (number == 0 || stage == nullptr || !RoomToHold(Held::kEffects, stage->Effects().size())) return;
  cEffectObj effect;
  effect.CreateAt(number, a, b, sizeFactor);
  stage->Effects().push_back(effect);
}

cHero* FirstHero() {
  std::vector<cHero>* heroes = World().heroes;
  return heroes != nullptr && !heroes->empty() ? &heroes->front() : nullptr;
}

// The stage's invincibility frames: computer characters first (per key,
// then after a hit), then the player's character.
int InvincibleFrames(int controlKind, bool perKey) {
  const std::int32_t* v = LiveStageValues().invincibility;
  // controlKind 0 reads entries 2 and 3, any other kind entries 0 and 1; the first of each pair is
  // the per-key count.
  const int base = controlKind == 0 ? 2 : 0;
  return perKey ? v[base] : v[base + 1];
}

int TimesSubSteps(int frames) {
  // Frames become sub-steps, the unit TickInvincible counts down, multiplied in 64 bits and
  // clamped.
  return static_cast<int>(std::clamp<long long>(static_cast<long long>(frames) * SubSteps(), INT32_MIN, INT32_MAX));
}

}  // namespace

int cChara::AddHp(int delta, int force, int startGauge) {
  // An invincible definition ignores unforced losses and zero changes but still accepts healing;
  // the call then reports 0, never a defeat.
  if (!force && delta <= 0 && def.invincible != 0) return 0;
  int applied = 0;
  hp = ChangedValue(hp, delta, def.maxHp, applied);
  if (hp <= 0) {
    hp = 0;
    return 1;
  }
  if (startGauge) StartHpGauge(applied);
  return 0;
}

void cChara::AddSp(int delta, int startGauge) {
  int applied = 0;
  sp = ChangedValue(sp, delta, def.maxSp, applied);
  // SP never defeats; its gauge starts only when the definition's SP maximum is above 0.
  if (def.maxSp > 0 && startGauge) StartSpGauge(applied);
}

int cChara::DamageByChara(cChara& attacker) {
  // The hit effect and knock-back run even when the damage is 0 or defeats; the result is 1 when
  // HP reached 0.
  const long long a = PowerAgainst(attacker.def.bodyPower, def.defence);
  const int result = AddHp(ToHpDelta(a), 0, 1);
  AddHitEffect(attacker.def.hitEffect, RectOf(bodyBox), RectOf(attacker.bodyBox), attacker.SizeFactor());
  ImpactFromChara(attacker);
  return result;
}

int cChara::DamageByShot(cShot& shot) {
  const long long a = PowerAgainst(shot.power, def.defence);
  const int result = AddHp(ToHpDelta(a), 0, 1);
  AddHitEffect(shot.hitEffect, RectOf(shotBox), {shot.hitLeft, shot.hitTop, shot.hitRight, shot.hitBottom},
               shot.sizeFactor);
  ImpactFromShot(shot);
  return result;
}

void cChara::FireDamageTriggers(cChara& attacker) {
  // A relaying attacker (a summoned or thrown character) passes the credit
  // to its parent: the victim sees the parent, the parent hears of the hit.
  auto fire = [&](int victimTrigger, int attackerTrigger) {
    if (attacker.parent != nullptr && attacker.relay != 0) {
      cChara* parentChara = attacker.parent;
      FireTriggerWith(victimTrigger, parentChara, 0);
      parentChara->FireTriggerWith(attackerTrigger, this, attacker.relayKey);
    } else {
      FireTriggerWith(victimTrigger, &attacker, 0);
    }
  };
  if (attacker.def.bodyPower != 0) fire(kTriggerDamaged, kTriggerAttackDamaged);
  if (attacker.def.bodyImpact != 0) fire(kTriggerKnocked, kTriggerAttackKnocked);
}

void cChara::FireShotDamageTriggers(cShot& shot) {
  auto fire = [&](int victimTrigger, int ownerTrigger) {
    cChara* owner = shot.ownerLink;
    // A shot without an owner still fires the victim's trigger with a null partner; the owner
    // hears of the hit only when hitTrigger is set.
    FireTriggerWith(victimTrigger, owner, 0);
    if (owner != nullptr && shot.hitTrigger != 0) owner->FireTriggerWith(ownerTrigger, this, shot.hitTriggerKey);
  };
  if (shot.power != 0) fire(kTriggerDamaged, kTriggerAttackDamaged);
  if (shot.impact != 0) fire(kTriggerKnocked, kTriggerAttackKnocked);
}

int cChara::Defeat() {
  // The died trigger and the dying flows run before the score and the item drop, while the
  // character is still linked.
  FireTrigger(kTriggerDied);
  RunFlows(1);
  Progress.m_nPartScore = static_cast<std::int32_t>(
      std::clamp<long long>(static_cast<long long>(Progress.m_nPartScore) + def.score, 0, kMaxScore));
  int pickup = 0;
  if (cItem* carried = CarriedItem()) {
    if (cHero* hero = FirstHero()) pickup = RunItemPickup(carried, *hero);
  }
  StageServices* stage = Stage();
  // A stage change or a pickup result of 1 returns 1 before Unlink, leaving the character linked
  // and not flagged defeated.
  if ((stage != nullptr && stage->StageChange() == 1) || pickup == 1) return 1;
  Unlink();
  defeated = 1;
  StartDrawEffect(def.defeatEffect, def.defeatValue, 0);
  return 0;
}

void cChara::SetInvincible() { invincibleTimer = TimesSubSteps(InvincibleFrames(controlKind, false)); }

void cChara::AddKeyInvincible(int key) {
  SetInvincible();
  // Also starts the general after-hit timer; the same key may be pushed more than once, and
  // IsInvincibleTo needs any one match.
  keyInvincible.push_back({key, TimesSubSteps(InvincibleFrames(controlKind, true))});
}

void cChara::TickInvincible() {
  invincibleTimer = invincibleTimer <= 1 ? 0 : invincibleTimer - 1;
  for (auto it = keyInvincible.begin(); it != keyInvincible.end();) {
    // An entry added with 3 sub-steps reads 2, then 1, and is erased on the third tick.
    if (it->subSteps <= 1) {
      it = keyInvincible.erase(it);
    } else {
      --it->subSteps;
      ++it;
    }
  }
}

bool cChara::IsInvincibleTo(int key) const {
  if (invincibleTimer > 0) return true;
  return std::any_of(keyInvincible.begin(), keyInvincible.end(),
                     [key](const KeyInvincibility& e) { return e.key == key; });
}
