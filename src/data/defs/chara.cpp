/*
 * Holds one character definition and keeps it consistent through loading and saving.
 * RegisterFields sets the on-disk order of the scalar fields. Load reads those fields, then the
 * shared definition head and the flows. It then drops test-play flows unless they are kept,
 * upgrades older files, copies the switched-on groups from a palette parent through
 * CharaInheritTable, and validates. Save validates first, then writes the same parts in the same
 * order. Switch i turns on table entry i, so the switch list, the table and the upgrade insertions
 * must stay in step.
 */
#include "data/defs/chara.h"

#include "data/data_context.h"
#include "data/database/database.h"
#include "data/defs/block.h"
#include "data/defs/palette_ref.h"
#include "data/event/event_limits.h"
#include "data/defs/def_io.h"

namespace {

using C = cEdChara;

// Old files lack a group that arrived later: a switch is inserted at `at`
// (the last one is lost), on, so that the new members follow the parent.
void InsertSwitch(std::vector<std::uint8_t>& switches, std::size_t at) {
  // Shorter lists are padded with zeros first, so the shift always runs over all 37 entries.
  switches.resize(cEdChara::kInheritGroups, 0);
  // From the end down to at+1, each entry takes its left neighbour's value. For at 27, entry 36
  // takes 35's value, entry 28 takes 27's, and the old entry 36 is dropped.
  for (std::size_t i = switches.size() - 1; i > at; --i) switches[i] = switches[i - 1];
  switches[at] = 1;
}

// A flow is empty only when id, switch letter and trigger are all zero and its conditions, key
// conditions and commands are all empty; Validate erases such flows.
bool FlowIsEmpty(const cEdFlow& f) {
  return f.id == 0 && f.switchLetter == 0 && f.trigger == 0 && f.conds.empty() && f.keyConds.empty() &&
         f.cmds.empty();
}

}  // namespace

// Entry i copies group i from the parent when switches[i] is on, so this order fixes the meaning
// of each switch index: scrollSync is 21, hitRange 25, defence 29 and flows 36.
void (*const CharaInheritTable[cEdChara::kInheritGroups])(cEdChara&, const cEdChara&) = {
    [](C& c, const C& p) { c.name = p.name; },
    [](C& c, const C& p) {
      c.op = p.op;
      c.inputNumber = p.inputNumber;
    },
    [](C& c, const C& p) { c.group = p.group; },
    [](C& c, const C& p) { c.charaId = p.charaId; },
    [](C& c, const C& p) {
      c.conds = p.conds;
      c.condMode = p.condMode;
      c.once = p.once;
    },
    [](C& c, const C& p) { c.facing = p.facing; },
    [](C& c, const C& p) { c.copies = p.copies; },
    [](C& c, const C& p) {
      c.copyXBase = p.copyXBase;
      c.copyXStep = p.copyXStep;
      c.copyXMirrored = p.copyXMirrored;
    },
    [](C& c, const C& p) {
      c.copyYBase = p.copyYBase;
      c.copyYStep = p.copyYStep;
      c.copyYMirrored = p.copyYMirrored;
    },
    [](C& c, const C& p) {
      c.sheet = p.sheet;
      c.graphic = p.graphic;
      c.column = p.column;
    },
    [](C& c, const C& p) { c.animeSet = p.animeSet; },
    [](C& c, const C& p) { c.z = p.z; },
    [](C& c, const C& p) { c.transparent = p.transparent; },
    [](C& c, const C& p) {
      c.appearEffect = p.appearEffect;
      c.appearValueA = p.appearValueA;
      c.appearValueB = p.appearValueB;
    },
    [](C& c, const C& p) {
      c.defeatEffect = p.defeatEffect;
      c.defeatValue = p.defeatValue;
    },
    [](C& c, const C& p) {
      c.markShown = p.markShown;
      c.markNumber = p.markNumber;
    },
    [](C& c, const C& p) { c.fixedFacing = p.fixedFacing; },
    [](C& c, const C& p) { c.flying = p.flying; },
    [](C& c, const C& p) {
      c.invincible = p.invincible;
      c.invincibleColour = p.invincibleColour;
    },
    [](C& c, const C& p) { c.blockChara = p.blockChara; },
    [](C& c, const C& p) { c.size = p.size; },
    [](C& c, const C& p) { c.scrollSync = p.scrollSync; },
    [](C& c, const C& p) {
      c.sightShape = p.sightShape;
      c.sightRange = p.sightRange;
    },
    [](C& c, const C& p) { c.maxHp = p.maxHp; },
    [](C& c, const C& p) { c.maxSp = p.maxSp; },
    [](C& c, const C& p) { c.hitRange = p.hitRange; },
    [](C& c, const C& p) { c.bodyPower = p.bodyPower; },
    [](C& c, const C& p) { c.bodyImpact = p.bodyImpact; },
    [](C& c, const C& p) { c.hitEffect = p.hitEffect; },
    [](C& c, const C& p) { c.defence = p.defence; },
    [](C& c, const C& p) { c.impactResist = p.impactResist; },
    [](C& c, const C& p) { c.stopEase = p.stopEase; },
    [](C& c, const C& p) {
      c.activityRange = p.activityRange;
      c.stayActive = p.stayActive;
    },
    [](C& c, const C& p) {
      c.activationSwitch = p.activationSwitch;
      c.activationOn = p.activationOn;
    },
    [](C& c, const C& p) { c.score = p.score; },
    [](C& c, const C& p) { c.keptSetting = p.keptSetting; },
    [](C& c, const C& p) { c.flows = p.flows; },
};

cEdChara::cEdChara() { Clear(); }

// Older files skip the version-gated fields below, and UpgradeFromVersion then fills those fields
// in.
void cEdChara::RegisterFields(std::uint32_t version) {
  ClearFieldTables();
  AddField1(&parentKind);
  AddField2(&parentIndex);
  AddStringField(&name);
  AddField1(&condMode);
  AddField1(&once);
  AddField1(&facing);
  AddField1(&copies);
  AddField2(&copyXBase);
  AddField2(&copyXStep);
  AddField2(&copyYBase);
  AddField2(&copyYStep);
  AddField1(&copyXMirrored);
  AddField1(&copyYMirrored);
  AddField2(&graphic);
  AddField1(&sheet);
  AddField2(&column);
  AddField2(&animeSet);
  AddField1(&z);
  AddField1(&transparent);
  AddField2(&appearEffect);
  // Files before 196 hold neither appearValueA nor defeatValue; both become 0 on upgrade.
  if (version >= 196) AddField1(&appearValueA);
  AddField1(&appearValueB);
  AddField2(&defeatEffect);
  if (version >= 196) AddField1(&defeatValue);
  AddField1(&markShown);
  AddField2(&markNumber);
  AddField1(&op);
  AddField1(&inputNumber);
  AddField1(&group);
  AddField1(&charaId);
  AddField1(&flying);
  AddField1(&fixedFacing);
  AddField1(&invincible);
  if (version >= 285) AddField1(&invincibleColour);
  AddField1(&blockChara);
  AddField1(&size);
  if (version >= 210) AddField1(&scrollSync);
  AddField1(&sightShape);
  AddField1(&sightRange);
  AddField4(&maxHp);
  AddField4(&maxSp);
  AddField2(&stopEase);
  if (version >= 201) AddField1(&hitRange);
  AddField4(&bodyPower);
  AddField1(&bodyImpact);
  AddField2(&hitEffect);
  if (version >= 168) AddField4(&defence);
  AddField1(&impactResist);
  AddField4(&score);
  AddField1(&keptSetting);
  AddField1(&activationOn);
  AddField2(&activationSwitch);
  AddField1(&activityRange);
  AddField1(&stayActive);
}

void cEdChara::Clear() {
  extra = 0;
  cRecord::Clear();
  switches.assign(kInheritGroups, 0);
  SetDefaults();
}

// These repeat the member initialisers, so a cleared record and a newly built one hold the same
// values.
void cEdChara::SetDefaults() {
  sheet = 1;
  z = 3;
  appearValueB = 1;
  op = 1;
  group = 1;
  fixedFacing = 1;
  size = 1;
  maxHp = 10;
  stopEase = 10;
  keptSetting = 1;
}

// Any read failure returns false at once, leaving the record partly loaded; none of the later
// steps run then.
bool cEdChara::Load(cRecordFile& file) {
  if (!cRecord::Load(file) || !ReadDefHead(file, *this) || !LoadFlowList(flows, file)) return false;
  if (!KeepTestPlayFlows()) DropTestPlayFlows(flows);
  // Upgrading comes before inheritance so that the inserted switches line up with the table, and
  // inheriting before Validate lets the copied values be checked too.
  UpgradeFromVersion(file.Version());
  ApplyInherit();
  Validate();
  return true;
}

void cEdChara::UpgradeFromVersion(std::uint32_t v) {
  // Each insertion uses the layout of its own era, oldest first. For a file before 168, defence's
  // switch goes in at 27, the hitRange insertion at 24 moves it to 28, and the scrollSync
  // insertion at 21 moves it to 29, its table index.
  if (v < 168) {
    defence = 0;
    InsertSwitch(switches, 27);
  }
  if (v < 196) {
    appearValueA = 0;
    defeatValue = 0;
  }
  if (v < 201) {
    hitRange = 0;
    InsertSwitch(switches, 24);
  }
  // Only files from 201 to 205 can reach this with a nonzero value, since older files had hitRange
  // set to 0 above; in such a file a 2 becomes 3.
  if (v < 206 && hitRange >= 2) ++hitRange;
  if (v < 210) {
    scrollSync = 0;
    InsertSwitch(switches, 21);
  }
  ShiftOldShotGraphic(v, sheet, graphic);
  // Files before 285 lack invincibleColour; it becomes 1 here, not 0.
  if (v < 285) invincibleColour = 1;
}

bool cEdChara::Save(cRecordFile& file) {
  // What is written is always the validated form, and the result is always true.
  Validate();
  cRecord::Save(file);
  WriteDefHead(file, *this);
  SaveFlowList(flows, file);
  return true;
}

void cEdChara::ApplyInherit() { ApplyInheritFrom(*this, CharaInheritTable); }

void cEdChara::Validate() {
  ClearParentIfOutside(*this);
  // Without a database every count is 0, so each database reference below is judged against an
  // empty list.
  const cDatabase* db = CurrentData().database;
  const std::size_t pictures = db ? db->bmpCharaExc.size() : 0;
  const std::size_t animeSets = db ? db->animeSets.size() : 0;
  const std::size_t charaEffects = db ? db->charaEffects.size() : 0;
  const std::size_t effects = db ? db->effects.size() : 0;
  // The graphic is checked against bmpCharaExc only on sheet 4, and it falls back to 1 rather than
  // 0.
  if (sheet == 4 && OutsideList(graphic, pictures)) graphic = 1;
  if (size <= 0) size = 1;
  if (OutsideList(animeSet, animeSets)) animeSet = 0;
  if (OutsideList(appearEffect, charaEffects)) appearEffect = 0;
  if (OutsideList(defeatEffect, charaEffects)) defeatEffect = 0;
  if (OutsideList(hitEffect, effects)) hitEffect = 0;
  // A definition with op 0 keeps no block character and no copies.
  if (op == 0) {
    blockChara = 0;
    copies = 0;
  }
  // One pass: a file may hold tens of thousands of empty flows.
  for (cEdFlow& flow : flows) flow.Validate();
  // Erasing after the validation pass also removes flows that Validate left empty.
  std::erase_if(flows, FlowIsEmpty);
}

void cEdChara::CheckPaletteRefs() {
  for (cEdFlow& flow : flows) flow.CheckPaletteRefs();
}

// The offset is n * step + base, in double. With base 8 and step 16, copy 2 sits at 40, or at -40
// when facingNow is 1 and the axis is mirrored.
double cEdChara::GetCopyOffsetX(int n, int facingNow) const {
  double offset = static_cast<double>(n) * copyXStep + copyXBase;
  return facingNow == 1 && copyXMirrored != 0 ? -offset : offset;
}

double cEdChara::GetCopyOffsetY(int n, int facingNow) const {
  double offset = static_cast<double>(n) * copyYStep + copyYBase;
  return facingNow == 1 && copyYMirrored != 0 ? -offset : offset;
}
