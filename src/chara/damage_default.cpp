// Plain HP, SP and damage until the damage code exists: clamped changes,
// power minus defence, no gauges, triggers or invincibility; a defeat sets
// the flag and unlinks.
#include <algorithm>

#include "chara/chara.h"
#include "stage/shot.h"

int cChara::AddHp(int delta, int /*force*/, int /*startGauge*/) {
  if (delta > 0) delta = std::min(delta, def.maxHp - hp);
  const long long next = static_cast<long long>(hp) + delta;
  hp = static_cast<int>(std::clamp<long long>(next, 0, def.maxHp < 0 ? 0 : def.maxHp));
  if (hp <= 0) {
    hp = 0;
    return 1;
  }
  return 0;
}

void cChara::AddSp(int delta, int /*startGauge*/) {
  if (delta > 0) delta = std::min(delta, def.maxSp - sp);
  const long long next = static_cast<long long>(sp) + delta;
  sp = static_cast<int>(std::clamp<long long>(next, 0, def.maxSp < 0 ? 0 : def.maxSp));
}

void cChara::StartHpGauge(int /*delta*/) {}
void cChara::StartSpGauge(int /*delta*/) {}

namespace {
int PowerAgainst(int power, int defence) {
  if (power <= 0) return power;
  const long long a = static_cast<long long>(power) - defence;
  return static_cast<int>(std::clamp<long long>(a, 0, 999999));
}
}  // namespace

int cChara::DamageByChara(cChara& attacker) {
  const int a = PowerAgainst(attacker.def.bodyPower, def.defence);
  const int result = AddHp(a == INT32_MIN ? INT32_MAX : -a, 0, 1);
  ImpactFromChara(attacker);
  return result;
}

int cChara::DamageByShot(cShot& shot) {
  const int a = PowerAgainst(shot.power, def.defence);
  const int result = AddHp(a == INT32_MIN ? INT32_MAX : -a, 0, 1);
  ImpactFromShot(shot);
  return result;
}

void cChara::FireDamageTriggers(cChara& /*attacker*/) {}
void cChara::FireShotDamageTriggers(cShot& /*shot*/) {}

int cChara::Defeat() {
  Unlink();
  defeated = 1;
  return 0;
}

void cChara::SetInvincible() {}
void cChara::AddKeyInvincible(int /*key*/) {}
void cChara::TickInvincible() {}
bool cChara::IsInvincibleTo(int /*key*/) const { return false; }
void cChara::DrawHpGauge(DDSURFACEDATA* /*target*/) {}
void cChara::DrawSpGauge(DDSURFACEDATA* /*target*/) {}
