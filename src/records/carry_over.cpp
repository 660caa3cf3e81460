// The hero status carried from one stage to the next: 25 items chosen by
// the system data's store mask, forgotten by its clear mask.
#include <cstdint>

#include "base/checked_at.h"
#include "data/data_context.h"
#include "data/system/system_data.h"
#include "records/progress.h"

namespace {

cSystemData& System() { return *CurrentData().systemData; }

// Item k is carried only when entry k of the system data's carry-over mask is nonzero; the mask is
// read through CheckedAt.
bool StoreMask(int item) { return CheckedAt(System().m_vecCarryOver, item) != 0; }

// Copies the definition members of one item (not 4, 11, 12 or 21..24).
void CopyItem(int item, cEdChara& to, const cEdChara& from) {
  // Item 0 copies three members together (graphic, sheet, column) and item 10 copies two; any item
  // number without a case copies nothing.
  switch (item) {
    case 0:
      to.graphic = from.graphic;
      to.sheet = from.sheet;
      to.column = from.column;
      break;
    case 1: to.animeSet = from.animeSet; break;
    case 2: to.z = from.z; break;
    case 3: to.transparent = from.transparent; break;
    case 5: to.fixedFacing = from.fixedFacing; break;
    case 6: to.flying = from.flying; break;
    case 7: to.invincible = from.invincible; break;
    case 8: to.size = from.size; break;
    case 9: to.scrollSync = from.scrollSync; break;
    case 10:
      to.sightShape = from.sightShape;
      to.sightRange = from.sightRange;
      break;
    case 13: to.maxHp = from.maxHp; break;
    case 14: to.maxSp = from.maxSp; break;
    case 15: to.hitRange = from.hitRange; break;
    case 16: to.bodyPower = from.bodyPower; break;
    case 17: to.bodyImpact = from.bodyImpact; break;
    case 18: to.defence = from.defence; break;
    case 19: to.impactResist = from.impactResist; break;
    case 20: to.stopEase = from.stopEase; break;
    case 21: to.flows = from.flows; break;
    default: break;
  }
}

}  // namespace

// Marks a status as stored. Then, for each of the 25 items enabled in the store mask, it writes
// the value into the hero's status entry and sets that item's carry flag, so the restore methods
// later see which items were taken. Items 4, 11, 12 and 22..24 come from the arguments and the
// others from the hero definition; heroIndex is looked up through CheckedAt.
void cProgress::StoreHeroStatus(int heroIndex, const cEdChara& hero, int hp, int sp, int drawEffect,
                                int drawEffectA, int drawEffectB, int timeLeft, int livesLeft, int bgm) {
  m_bHeroStored = 1;
  cHeroStatus& status = CheckedAt(m_vecHeroStatus, heroIndex);
  for (int item = 0; item < kCarryItems; ++item) {
    if (!StoreMask(item)) continue;
    switch (item) {
      case 4:
        // The draw effect is narrowed to 16 bits and the two values to 8 bits each, so a
        // drawEffectA of 300 is kept as 44.
        status.m_Hero.appearEffect = static_cast<std::int16_t>(drawEffect);
        status.m_Hero.appearValueA = static_cast<std::uint8_t>(drawEffectA);
        status.m_Hero.appearValueB = static_cast<std::uint8_t>(drawEffectB);
        break;
      case 11: status.m_nHp = hp; break;
      case 12: status.m_nSp = sp; break;
      case 22: status.m_nTimeLeft = timeLeft; break;
      case 23: status.m_nLivesLeft = livesLeft; break;
      case 24: status.m_nBgm = bgm; break;
      default: CopyItem(item, status.m_Hero, hero); break;
    }
    CheckedAt(m_vecCarryFlags, item) = 1;
  }
}

// Applies only items that are both enabled in the store mask now and flagged as stored. HP and SP
// are skipped here and come back through RestoreExtraStatus. Time limit and music go to the stage
// values with their set flags, lives go to this progress, and the rest go to the hero.
void cProgress::RestoreHeroStatus(int heroIndex, cEdChara& hero, StageCarryValues& stage) {
  if (!m_bHeroStored) return;
  const cHeroStatus& status = CheckedAt(m_vecHeroStatus, heroIndex);
  for (int item = 0; item < kCarryItems; ++item) {
    if (item == 11 || item == 12) continue;
    if (!StoreMask(item) || !CheckedAt(m_vecCarryFlags, item)) continue;
    switch (item) {
      case 0:
        CopyItem(0, hero, status.m_Hero);
        // A carried graphic of 0 becomes 1, so the restored hero has a nonzero graphic.
        if (hero.graphic == 0) hero.graphic = 1;
        break;
      case 4:
        hero.appearEffect = status.m_Hero.appearEffect;
        hero.appearValueA = status.m_Hero.appearValueA;
        hero.appearValueB = status.m_Hero.appearValueB;
        break;
      case 22:
        stage.timeLimitSet = true;
        stage.timeLimit = status.m_nTimeLeft;
        break;
      case 23: m_nLivesLeft = status.m_nLivesLeft; break;
      case 24:
        stage.musicSet = true;
        stage.music = status.m_nBgm;
        break;
      default: CopyItem(item, hero, status.m_Hero); break;
    }
  }
}

// A null pointer skips that value; each value also needs its mask entry and carry flag, as in
// RestoreHeroStatus.
void cProgress::RestoreExtraStatus(int heroIndex, int* hp, int* sp) {
  if (!m_bHeroStored) return;
  const cHeroStatus& status = CheckedAt(m_vecHeroStatus, heroIndex);
  if (hp && StoreMask(11) && CheckedAt(m_vecCarryFlags, 11)) *hp = status.m_nHp;
  if (sp && StoreMask(12) && CheckedAt(m_vecCarryFlags, 12)) *sp = status.m_nSp;
}

// Clears the carry flag of each item whose clear-mask entry is nonzero. The stored values stay in
// place, but the restore methods skip unflagged items.
void cProgress::ClearStoredFlags() {
  const std::vector<std::uint8_t>& clearMask = System().m_vecCarryReset;
  for (size_t k = 0; k < clearMask.size(); ++k)
    if (clearMask[k]) CheckedAt(m_vecCarryFlags, static_cast<int>(k)) = 0;
}
