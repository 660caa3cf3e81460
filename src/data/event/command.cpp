/*
 * Holds one event command: scalar fields, optional move, shot and condition-list sub-records each
 * behind a presence word, a parameter list, and nested flows. Copying, loading, saving, validation
 * and the palette check all recurse through the flows with a depth, and stop descending at
 * kMaxEventNesting. On disk the order is the base part, move, shot, the condition list from
 * version 764, the flows, then the counted parameters. After reading, loading upgrades older
 * versions, drops test-play flows unless they are kept, and validates.
 */
#include "data/event/command.h"

#include <utility>

#include "data/data_context.h"
#include "data/database/database.h"
#include "data/event/event_limits.h"
#include "data/event/flow.h"
#include "data/tables/cmd_tables.h"
#include "data/tables/name_tables.h"

namespace {

// Files before this version have no presence word for the condition list, so it is neither read
// nor written for them.
constexpr std::uint32_t kCondListWordFrom = 764;
constexpr int kEventKinds = 25;
constexpr std::int16_t kMaxSwordTime = 9999;

// Reads a presence word and, when it is nonzero, a new record with its
// defaults into the reference; the reference is released first either way.
template <class T>
bool LoadSubRecord(cRecordFile& file, boost::shared_ptr<T>& ref) {
  std::uint32_t present;
  if (!file.ReadU32(present)) return false;
  ref.reset();
  if (present == 0) return true;
  // If the new sub-record fails to load, the function returns false with the partly read record
  // still held.
  CreateSubRecord(ref);
  return ref->Load(file);
}

template <class T>
void SaveSubRecord(cRecordFile& file, const boost::shared_ptr<T>& ref) {
  file.WriteU32(ref ? 1 : 0);
  if (ref) ref->Save(file);
}

// The 16-bit running sum of a sword's parts, held at 9999 after each step.
std::int16_t SwordTime(const cEdSwordType& sword) {
  // Each step sums in int, then caps: with durations 5000 and 6000, the second sum of 11000 is
  // held at 9999.
  std::int16_t total = 0;
  for (const cEdSwordPart& part : sword.parts) {
    int sum = total + static_cast<std::int16_t>(part.duration);
    total = sum >= kMaxSwordTime ? kMaxSwordTime : static_cast<std::int16_t>(sum);
  }
  return total;
}

// The context's database; without one every list counts as empty.
const cDatabase& DatabaseOrEmpty() {
  if (const cDatabase* db = CurrentData().database) return *db;
  // Built once, on first use, with every list cleared, so the size checks work the same with or
  // without a database.
  static const cDatabase empty = [] {
    cDatabase d;
    d.animeSets.clear();
    d.animes.clear();
    d.bmpCharaExc.clear();
    d.swordTypes.clear();
    d.effects.clear();
    d.charaEffects.clear();
    d.scrEffects.clear();
    d.pictures.clear();
    d.sounds.clear();
    d.bgms.clear();
    return d;
  }();
  return empty;
}

template <class T>
void ResetIfOutside(std::int32_t& value, const std::vector<T>& list, std::int32_t reset) {
  if (OutsideList(value, list.size())) value = reset;
}

}  // namespace

cEdCmd::cEdCmd() = default;

// Copies go through CopyAt at depth 0, so any flows nested beyond the limit are dropped.
cEdCmd::cEdCmd(const cEdCmd& other) : cRecord() { CopyAt(other, 0); }

cEdCmd::cEdCmd(cEdCmd&& other) noexcept : cRecord() { MoveFrom(other); }

cEdCmd& cEdCmd::operator=(const cEdCmd& other) {
  if (this != &other) CopyAt(other, 0);
  return *this;
}

cEdCmd& cEdCmd::operator=(cEdCmd&& other) noexcept {
  if (this != &other) MoveFrom(other);
  return *this;
}

cEdCmd::~cEdCmd() = default;

void cEdCmd::RegisterFields(std::uint32_t) {
  ClearFieldTables();
  AddField1(&family);
  AddField1(&kind);
  AddField2(&time);
  AddField2(&timeStep);
  AddField1(&noWait);
  AddField2(&sound);
  AddField1(&soundOnScreen);
  AddField2(&anime);
  AddStringField(&text);
}

void cEdCmd::Clear() {
  cRecord::Clear();
  move.reset();
  shot.reset();
  condList.reset();
  soundOnScreen = 1;
}

void cEdCmd::CopyScalarsFrom(const cEdCmd& other) {
  family = other.family;
  kind = other.kind;
  time = other.time;
  timeStep = other.timeStep;
  noWait = other.noWait;
  sound = other.sound;
  soundOnScreen = other.soundOnScreen;
  anime = other.anime;
}

// Scalars are copied and every owning member is moved; no depth limit applies, since nothing is
// duplicated.
void cEdCmd::MoveFrom(cEdCmd& other) noexcept {
  CopyScalarsFrom(other);
  text = std::move(other.text);
  move = std::move(other.move);
  shot = std::move(other.shot);
  condList = std::move(other.condList);
  params = std::move(other.params);
  flows = std::move(other.flows);
}

void cEdCmd::CopyAt(const cEdCmd& other, int depth) {
  CopyScalarsFrom(other);
  text = other.text;
  AssignMoveRef(move, other.move);
  AssignShotRef(shot, other.shot);
  AssignCondListRef(condList, other.condList);
  params = other.params;
  // At the nesting limit the copy keeps no flows; below it, each flow is copied at depth + 1.
  if (depth >= kMaxEventNesting) {
    flows.clear();
    return;
  }
  flows.resize(other.flows.size());
  for (std::size_t i = 0; i < flows.size(); ++i) flows[i].CopyAt(other.flows[i], depth + 1);
}

bool cEdCmd::Load(cRecordFile& file) { return LoadAt(file, 0); }

bool cEdCmd::LoadAt(cRecordFile& file, int depth) {
  if (!cRecord::Load(file)) return false;
  const std::uint32_t version = file.Version();
  if (!LoadSubRecord(file, move) || !LoadSubRecord(file, shot)) return false;
  if (version >= kCondListWordFrom && !LoadSubRecord(file, condList)) return false;
  if (!LoadFlowList(flows, file, depth + 1)) return false;
  std::uint32_t count;
  if (!file.ReadCount(count, 4)) return false;
  params.resize(count);
  for (std::int32_t& p : params)
    if (!file.ReadI32(p)) return false;
  // Upgrading comes before validation so the checks see current-version values.
  if (version < kDataVersion) UpgradeFromVersion(version);
  if (!KeepTestPlayFlows()) DropTestPlayFlows(flows);
  ValidateAt(depth);
  return true;
}

bool cEdCmd::Save(cRecordFile& file) { return SaveAt(file, 0); }

bool cEdCmd::SaveAt(cRecordFile& file, int depth) {
  const std::uint32_t version = file.Version();
  // Validation runs only when writing the current version; older formats are written as they
  // stand.
  if (version == CurrentVersion) ValidateAt(depth);
  cRecord::Save(file);
  SaveSubRecord(file, move);
  SaveSubRecord(file, shot);
  if (version >= kCondListWordFrom) SaveSubRecord(file, condList);
  // At the nesting limit a count of 0 is written, and the nested flows are left out of the file.
  if (depth >= kMaxEventNesting) {
    file.WriteU32(0);
  } else {
    file.WriteU32(static_cast<std::uint32_t>(flows.size()));
    for (cEdFlow& flow : flows) flow.SaveAt(file, depth + 1);
  }
  file.WriteU32(static_cast<std::uint32_t>(params.size()));
  for (std::int32_t p : params) file.WriteI32(p);
  return true;
}

void cEdCmd::ValidateAt(int depth) {
  const cDatabase* db = &DatabaseOrEmpty();

  if (OutsideList(anime, db->animes.size())) anime = 0;
  if (OutsideList(sound, db->sounds.size())) sound = 0;

  // A kind outside its family's table (or a family that does not exist)
  // becomes the empty kind before anything indexes a table with it.
  const bool event = family == kEventFamily;
  // A family other than the event family or 0 has no kinds, so its kind always becomes 0 and entry
  // 0 of the plain table is used.
  const int kinds = event ? kEventKinds : (family == 0 ? kCmdKinds : 0);
  if (kind < 0 || kind >= kinds) kind = 0;
  // The parameter list is cut or zero-padded to exactly the kind's parameter count.
  params.resize(static_cast<std::size_t>(event ? CmdKindTable2[kind].paramCount : CmdKindTable[kind].paramCount));

  // Event kinds 11 to 21 are shifted onto the plain command numbering, so both families share the
  // cases below; other event kinds get -1 and match no case.
  int mainKind = event ? (kind >= 11 && kind <= 21 ? kind + kEventKindOffset : -1) : kind;
  std::vector<std::int32_t>& p = params;
  switch (mainKind) {
    case 12:
      if (shot) {
        if (OutsideList(shot->nMotion, db->swordTypes.size())) shot->nMotion = 0;
        // The time is recomputed from the motion's parts whenever sword types exist; an
        // out-of-range motion has already been reset to 0.
        if (!db->swordTypes.empty()) time = SwordTime(db->swordTypes[static_cast<std::size_t>(shot->nMotion)]);
      }
      break;
    case 26:
      // Only when the first parameter is 4 is the second one checked against bmpCharaExc, and it
      // resets to 1, as a character's graphic does on sheet 4.
      if (p[0] == 4) ResetIfOutside(p[1], db->bmpCharaExc, 1);
      break;
    case 27: ResetIfOutside(p[0], db->animeSets, 0); break;
    case 28: ResetIfOutside(p[0], db->animes, 1); break;
    case 29: ResetIfOutside(p[0], db->effects, 1); break;
    case 30: ResetIfOutside(p[0], db->charaEffects, 1); break;
    case 31: ResetIfOutside(p[0], db->scrEffects, 1); break;
    case 32: ResetIfOutside(p[0], db->pictures, 1); break;
    case 35: ResetIfOutside(p[0], db->sounds, 1); break;
    case 36: ResetIfOutside(p[0], db->bgms, 1); break;
    default: break;
  }

  if (depth >= kMaxEventNesting) return;
  for (cEdFlow& flow : flows) flow.ValidateAt(depth + 1);
}

void cEdCmd::CheckPaletteRefsAt(int depth) {
  const DataContext& data = CurrentData();
  auto count = [&](bool common, PaletteDefKind defKind) { return PaletteDefCount(data, common, defKind); };

  // Event kind 10 maps to 25 and plain kinds keep their number; anything else matches no case.
  int mainKind = family == kEventFamily ? (kind == 10 ? 25 : -1) : (family == 0 ? kind : -1);
  switch (mainKind) {
    case 11:
    case 12:
      // Give-item palette 1 is the common palette and 2 the stage's. A reference outside its list
      // turns both fields to 0.
      if (shot && (shot->nGiveItemPalette == 1 || shot->nGiveItemPalette == 2) &&
          OutsideList(shot->nGiveItem, count(shot->nGiveItemPalette == 1, PaletteDefKind::kItem))) {
        shot->nGiveItemPalette = 0;
        shot->nGiveItem = 0;
      }
      break;
    case 13:
    case 14:
    case 15: {
      const PaletteDefKind defKind =
          mainKind == 13 ? PaletteDefKind::kBlock : (mainKind == 14 ? PaletteDefKind::kChara : PaletteDefKind::kItem);
      // Summon palettes use 0 for common and 1 for stage, unlike give-item. Kinds 13, 14 and 15
      // summon a block, a character or an item, and an index outside its list becomes 1.
      if (shot && (shot->nSummonPalette == 0 || shot->nSummonPalette == 1) &&
          OutsideList(shot->nSummonIndex, count(shot->nSummonPalette == 0, defKind)))
        shot->nSummonIndex = 1;
      break;
    }
    case 25:
      // The size check guards both reads. params[0] picks common (0) or stage (1), and an item
      // index outside its list becomes 1.
      if (params.size() >= 2 && (params[0] == 0 || params[0] == 1) &&
          OutsideList(params[1], count(params[0] == 0, PaletteDefKind::kItem)))
        params[1] = 1;
      break;
    default: break;
  }

  if (depth >= kMaxEventNesting) return;
  for (cEdFlow& flow : flows) flow.CheckPaletteRefsAt(depth + 1);
}
