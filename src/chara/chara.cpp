/*
 * Sets up, copies and tears down characters and keeps their links two-sided: each target slot and
 * parent pointer is matched by a CharaRef in the backRefs of the character pointed at. Unlink
 * relies on that pairing to clear every pointer others hold to this character and every reference
 * it left in them. Copies go through AssignAll, which reports a change of the block flag to the
 * crowd index and points the copied flows at the new definition copy. The placement helpers change
 * x or y and then call that axis's after-move hook, so derived classes see each move.
 */
#include "chara/chara.h"

#include <algorithm>
#include <cassert>

#include "base/checked_at.h"
#include "chara/chara_math.h"
#include "data/system/stage_settings.h"
#include "chara/chara_world.h"
#include "chara/hero.h"
#include "chara/steering.h"
#include "chara/shot.h"

namespace {
// Target slots are 0..3, which keeps kParentRef (4) apart from every target slot in a CharaRef.
constexpr int kTargetSlots = 4;
constexpr int kSwitchCount = 27;
constexpr int kVariableCount = 9;

// Erases every entry equal to ref, not only the first.
void RemoveRef(std::vector<CharaRef>& refs, const CharaRef& ref) {
  refs.erase(std::remove_if(refs.begin(), refs.end(), [&](const CharaRef& r) { return IsSameRef(r, ref); }),
             refs.end());
}

// Keeping each pair once lets one RemoveRef undo one link.
void AddRefOnce(std::vector<CharaRef>& refs, const CharaRef& ref) {
  for (const CharaRef& r : refs)
    if (IsSameRef(r, ref)) return;
  refs.push_back(ref);
}
}  // namespace

// Two references are the same when both the character and the slot match.
bool IsSameRef(const CharaRef& a, const CharaRef& b) { return a.chara == b.chara && a.slot == b.slot; }

cChara::cChara() : targets(kTargetSlots, nullptr), variables(kVariableCount, 0) {}

cChara::cChara(const cChara& other) : cStageObj(other) { AssignAll(other); }

cChara::~cChara() { Unlink(); }

void cChara::AssignAll(const cChara& o) {
  if (&o == this) return;
  // A copy carries the links but is not registered with the linked objects;
  // its destructor would unlink the original's partners.
  assert(!o.IsLinked() && "copy only unlinked characters");
  // Read before the copy: CopyOwnMembers overwrites def.
  const bool wasBlock = def.blockChara != 0;
  cStageObj::Assign(o);
  CopyOwnMembers(*this, o);
  NoteBlockFlag(wasBlock, def.blockChara != 0);
  // The copied flows still point at the source's definition; they are rebound to this object's own
  // copy.
  RebindFlows();
}

void cChara::Spawn(const cEdChara* definition, double ox, double oy, int lvl) {
  level = static_cast<std::int16_t>(lvl);
  backRefs.clear();
  shotLinks.clear();
  targets.assign(kTargetSlots, nullptr);
  parent = nullptr;
  flowSerial = 0;
  vecSwitchRun.assign(kSwitchCount, 0);
  vecSwitchEnd.assign(kSwitchCount, 0);
  vecSwitchStart.assign(kSwitchCount, 0);
  bSwitchEnd = 0;
  bFlowRemove = 0;
  originX = ox;
  originY = oy;
  commandMoved = 0;
  knockVx = knockVy = 0;
  knocked = 0;
  prevKnockVy = 0;
  frozen = 0;
  motion.Reset();
  defeated = 0;
  contactLeft = contactRight = contactAbove = contactBelow = 0;
  pushedAside = riding = 0;
  pusherId = -1;
  hp = sp = 0;
  hpGauge = CharaGauge();
  spGauge = CharaGauge();
  variables.assign(kVariableCount, 0);
  if (definition) {
    // A definition that is already this object's own copy is neither copied onto itself nor
    // counted as a block-flag change.
    if (definition != &def) {
      const bool wasBlock = def.blockChara != 0;
      def = *definition;
      NoteBlockFlag(wasBlock, def.blockChara != 0);
    }
    // Without a definition, HP and SP stay 0.
    hp = def.maxHp;
    sp = def.maxSp;
  }
  removalRequest = 0;
  hidden = 0;
  scrollFollower = def.scrollSync;
  // The range is scaled by 16: a sightRange of 3 gives 48.
  sightDistance = static_cast<std::int8_t>(def.sightRange) * 16;
  deceleration = DecelerationFromSetting(def.stopEase);
  drawEffect.number = 0;
  drawEffect.mode = 0;
  drawEffect.repeat = 0;
  drawEffect.reservedCounter = 0;
  // The appearance effect starts only after the draw-effect fields are cleared, so it replaces no
  // effect left from before.
  if (def.appearEffect != 0) StartDrawEffect(def.appearEffect, def.appearValueA, def.appearValueB);
  invincibleTimer = 0;
  keyInvincible.clear();
  // Forced, so the set is applied even when animeSet already holds that index.
  SetAnimeSet(def.animeSet, 1);
  flowAnimes.clear();
  relay = 0;
  relayKey = 0;
}

void cChara::LinkDefaultRefs(cChara* summoner) {
  std::vector<cHero>* heroes = World().heroes;
  cChara* hero = heroes && !heroes->empty() ? &heroes->front() : nullptr;
  // Linking again first drops the pairs of an earlier link, so that no
  // character keeps a back reference that this one no longer backs.
  SetTargetSlot(0, hero, 1);
  // Moving to a new summoner drops the old parent's back reference; keeping the same summoner
  // relies on AddRefOnce to add no second entry.
  if (parent && parent != summoner) RemoveRef(parent->backRefs, CharaRef{this, kParentRef});
  parent = summoner;
  if (summoner) AddRefOnce(summoner->backRefs, CharaRef{this, kParentRef});
}

void cChara::Unlink() {
  // Copy first: a self-reference edits this list while it is walked.
  std::vector<CharaRef> refs;
  refs.swap(backRefs);
  for (const CharaRef& r : refs) {
    if (!r.chara) continue;
    // Slots 0..3 clear the referrer's target slot and slot 4 its parent, each only while it still
    // points here.
    if (r.slot >= 0 && r.slot < kTargetSlots) {
      if (static_cast<std::size_t>(r.slot) < r.chara->targets.size() && r.chara->targets[r.slot] == this)
        r.chara->targets[r.slot] = nullptr;
    } else if (r.slot == kParentRef) {
      if (r.chara->parent == this) r.chara->parent = nullptr;
    }
  }
  backRefs.clear();
  // Then the references this character left in its targets are removed, slot by slot, matching how
  // SetTargetSlot filed them.
  for (int j = 0; j < static_cast<int>(targets.size()); ++j) {
    cChara* t = targets[j];
    if (!t) continue;
    RemoveRef(t->backRefs, CharaRef{this, j});
    targets[j] = nullptr;
  }
  if (parent) {
    RemoveRef(parent->backRefs, CharaRef{this, kParentRef});
    parent = nullptr;
  }
  ClearShotLinks();
}

void cChara::ClearShotLinks() {
  for (const ShotLink& l : shotLinks.TakeAll()) {
    if (!l.shot) continue;
    if (l.kind == kShotTargetLink) {
      if (l.shot->targetLink == this) l.shot->targetLink = nullptr;
    } else if (l.kind == kShotOwnerLink) {
      if (l.shot->ownerLink == this) l.shot->ownerLink = nullptr;
    }
  }
}

// True for any link in either direction, shots included.
bool cChara::IsLinked() const {
  if (parent || !backRefs.empty() || !shotLinks.empty()) return true;
  for (const cChara* t : targets)
    if (t) return true;
  return false;
}

// replace only matters for a null target: (slot, null, 1) clears the slot, (slot, null, 0) does
// nothing, and a non-null target always replaces the old one.
void cChara::SetTargetSlot(int slot, cChara* target, int replace) {
  if (!replace && !target) return;
  // Grows a shorter list to four slots before the slot is looked up.
  if (targets.size() < kTargetSlots) targets.resize(kTargetSlots, nullptr);
  cChara*& cell = CheckedAt(targets, slot);
  if (slot < 0 || slot >= kTargetSlots) return;  // reported; element 0 is not rewritten
  // The old target's back reference goes first, so no character keeps a back reference to a slot
  // that no longer points at it.
  if (cell) {
    RemoveRef(cell->backRefs, CharaRef{this, slot});
    cell = nullptr;
  }
  if (target) {
    cell = target;
    AddRefOnce(target->backRefs, CharaRef{this, slot});
  }
}

void cChara::AddShotLink(cShot* shot, int kind) { shotLinks.Add(shot, kind); }

void cChara::RemoveShotLink(const cShot* shot, int kind) { shotLinks.Remove(shot, kind); }

// The cell is placed as at size factor 1 and then rescaled to the current factor: column 2 with
// margin 1 gives x = 96 + baseDrawInsetX + 0.5 before recentring.
void cChara::PlaceAtCell(int column, int row) {
  const int factor = SizeFactor();
  x = static_cast<double>(WrapAdd(column, AxisX().margin)) * 32 + baseDrawInsetX + 0.5;
  RecentreX(factor, 1);
  AfterMoveX();
  y = static_cast<double>(WrapAdd(row, AxisY().margin)) * 32 + baseDrawInsetY;
  RescaleHook(factor, 1);
  AfterMoveY();
}

void cChara::SetJudgeBox(int feetAnchored, int width, int height) {
  const int ox = 16 - drawInsetX - HalfShift(width);
  // Foot-anchored boxes end at row 32 − drawInsetY: height 24 with inset 0 gives oy 8, bottom row
  // 31. Other boxes are centred on 16.
  const int oy = feetAnchored ? 32 - drawInsetY - height : 16 - drawInsetY - HalfShift(height);
  bodyBox.SetBoth(ox, oy, width, height);
}

// Example: factor 1 to 2 with foot anchoring and baseJudgeHeight 32 moves y up by 32, so the feet
// stay put as the box grows.
void cChara::RescaleHook(int newFactor, int oldFactor) {
  if (newFactor == oldFactor) return;
  const int d = WrapSub(newFactor, oldFactor);
  if (settings::FootAnchoring())
    y -= static_cast<double>(d) * baseJudgeHeight;
  else
    y = y - static_cast<double>(d) * baseDrawHeight + static_cast<double>(d) * baseDrawInsetY;
  AfterMoveY();
}

// Moves x by the gap between the wanted and the current drawn centre: screenLeft 100 and drawWidth
// 32 give centre 116, so sx 150 adds 34.
void cChara::SetCenterX(double sx) {
  x += sx - (screenLeft + drawWidth / 2);
  AfterMoveX();
}

void cChara::SetCenterY(double sy) {
  y += sy - (screenTop + drawHeight / 2);
  AfterMoveY();
}

void cChara::SetCenter(double sx, double sy) {
  SetCenterX(sx);
  SetCenterY(sy);
}

// Without a command only the position changes; the velocity is left as it is.
void cChara::SetCenterStop(double sx, double sy, cRunCmd* cmd) {
  SetCenter(sx, sy);
  if (cmd) cmd->StopVelocity();
}

void cChara::SetCenterXStop(double sx, cRunCmd* cmd) {
  SetCenterX(sx);
  if (cmd) cmd->StopVelocity();
}

void cChara::SetCenterYStop(double sy, cRunCmd* cmd) {
  SetCenterY(sy);
  if (cmd) cmd->StopVelocity();
}
