/*
 * Turns a shot definition into launched shots, summons and swords. FireShots fills a SHOTLAUNCH
 * record once per clone and runs the definition's launch pattern through cPlayLauncher, whose
 * overrides call back into AimAngle, CreateLaunched and FindReference. Summons first check that
 * the named definition exists, then run the pattern with a null list, so CreateLaunched hands them
 * to CreateSummoned. Each new shot takes the scene's next id, registers its owner and target
 * links, and is charged to the scene's shot byte count, with RoomToFire checked first.
 */
#include "stage/launch.h"

#include <cmath>

#include "base/checked_at.h"
#include "chara/chara.h"
#include "chara/chara_math.h"
#include "chara/chara_world.h"
#include "chara/hero.h"
#include "chara/steering.h"
#include "data/data_context.h"
#include "data/database/database.h"
#include "data/event/shot.h"
#include "data/palette/palette.h"
#include "data/stage/stage_data.h"
#include "base/string_helpers.h"
#include "data/system/stage_settings.h"
#include "stage/launch_bounds.h"
#include "stage/scene_stage.h"
#include "chara/shot.h"
#include "chara/shot_launch.h"

namespace {

// Copies the character's screen box, draw size and facing, the only parts of a character the
// layout reads.
LaunchBox BoxOf(const cChara& c) {
  LaunchBox b;
  b.left = c.screenLeft, b.top = c.screenTop, b.right = c.screenRight, b.bottom = c.screenBottom;
  b.width = c.drawWidth, b.height = c.drawHeight;
  b.facing = c.facing;
  return b;
}

// A shot built on the stack for an aiming probe was never registered with the
// characters: its end has nothing to release, and need not search their shot
// links for itself.
void ForgetUnregisteredLinks(cShot& built) {
  built.targetLink = nullptr;
  built.ownerLink = nullptr;
}

cChara* Hero() {
  std::vector<cHero>* heroes = World().heroes;
  return heroes && !heroes->empty() ? &heroes->front() : nullptr;
}

// The launcher of play: objects become shots or summons, aims go to the
// character's aim target.
class cPlayLauncher : public cLaunchLayout {
 public:
  // The layout gets the character's box, both scroll axis positions, and whether the lightning
  // spacing setting is nonzero.
  cPlayLauncher(SHOTLAUNCH& record, cEdShot& definition, cChara& chara, ShotObjectList* list, int kind)
      : cLaunchLayout(record, definition, BoxOf(chara), AxisX().position, AxisY().position,
                      settings::LightningSpacing() != 0),
        def_(definition),
        chara_(chara),
        list_(list),
        kind_(kind) {}

 protected:
  int AimAngle(int x, int y) override { return ::AimAngle(x, y, chara_, def_, rec_); }
  void CreateLaunched(SHOTLAUNCH& record) override { ::CreateLaunched(list_, record, chara_, kind_, def_); }
  // Reference kind 0 is the target in the aim slot, 1 the first hero, 2 the launching character;
  // false makes the pattern launch nothing.
  bool FindReference(LaunchBox& box) override {
    cChara* reference = nullptr;
    switch (def_.nRefKind) {
      case 0: reference = CheckedAt(chara_.targets, def_.nAimSlot); break;
      case 1: reference = Hero(); break;
      case 2: reference = &chara_; break;
      default: break;  // no such reference: nothing is launched
    }
    if (!reference) return false;
    box = BoxOf(*reference);
    return true;
  }

 private:
  cEdShot& def_;
  cChara& chara_;
  ShotObjectList* list_;
  int kind_;
};

// Runs the definition's pattern; a pattern or direction outside the tables
// launches nothing.
void RunPattern(ShotObjectList* list, cChara& chara, int kind, cEdShot& d, SHOTLAUNCH& record) {
  // Keeps the index inside ShotLaunchTable before the member-function call below.
  if (d.nLaunchKind < 0 || d.nLaunchKind >= kLaunchHandlers) return;
  if (!IsResolvedDirection(record.direction)) return;
  cPlayLauncher launcher(record, d, chara, list, kind);
  (launcher.*ShotLaunchTable[d.nLaunchKind])();
}

void UpdateTargetBox(cChara& chara, int slot) {
  cChara* target = CheckedAt(chara.targets, slot);
  // Only targets with controlKind 1 have their screen box refreshed before the pattern reads it.
  if (target && target->controlKind == 1) target->UpdateScreenBox();
}

int MirroredAngle(const cEdShot& d, int angle, int facing) {
  // With the mirror flag set and facing 1, the angle is reflected: 30 becomes 330.
  if (d.bMirrorAngle && facing == 1) angle = WrapSub(360, angle);
  if (d.nSpread != 0) angle = WrapAdd(angle, RandRange(-d.nSpread, d.nSpread));
  return angle;
}

// An axis counts as scrolling only while it has an automatic speed and has not reached its edge.
bool AxisScrolls(const cScrollAxis& axis) { return axis.autoSpeed != 0 && !axis.atEdge; }

}  // namespace

void FireShots(ShotObjectList& list, cChara& chara, int inputKind, cEdShot& d) {
  SHOTLAUNCH record{};  // every field starts at 0, also those a pattern never writes
  // 16 pixels per scale step: nScale 2 gives a 32 by 32 launch.
  record.width = record.height = WrapMul(16, d.nScale);
  record.direction = ResolveDirection(d.nDirection, chara.facing, inputKind);
  if (chara.controlKind == 1) chara.UpdateScreenBox();
  UpdateTargetBox(chara, d.nAimSlot);
  if (d.nLinkSlot != d.nAimSlot) UpdateTargetBox(chara, d.nLinkSlot);
  // Speed is stored in tenths: nSpeed 25 launches at 2.5.
  record.speed = d.nSpeed * 0.1;
  record.angle = MirroredAngle(d, d.nAngle, chara.facing);
  record.distance = d.nRange;
  record.lifetime = d.nLife;
  // Runs nCloneCount + 1 times, clone 0 being the base shot; nCloneCount 2 gives three volleys.
  for (int i = 0; i <= d.nCloneCount; ++i) {
    record.cloneIndex = static_cast<std::int16_t>(i);
    record.offsetX = DoubleToInt(d.LaunchOffsetX(i, chara.facing));
    record.offsetY = DoubleToInt(d.LaunchOffsetY(i, chara.facing));
    RunPattern(&list, chara, kLaunchShot, d, record);
    record.speed += d.nSpeedStep * 0.1;
    // Each clone's angle is taken from the base angle rather than the previous one, so mirroring
    // and spread apply once per clone: nAngle 10 with nAngleStep 15 gives 25 for clone 1 and 40
    // for clone 2 before mirroring. Speed, range and lifetime accumulate their steps instead.
    record.angle = MirroredAngle(d, WrapAdd(d.nAngle, WrapMul(i + 1, d.nAngleStep)), chara.facing);
    record.distance = WrapAdd(record.distance, d.nRangeStep);
    record.lifetime = WrapAdd(record.lifetime, d.nLifeStep);
  }
}

namespace {

// One volley of a summon: kind 13 blocks, 14 characters, 15 items, each
// `size` pixels square for the layout.
void Summon(cChara& chara, int inputKind, cEdShot& d, int kind, int size) {
  SHOTLAUNCH record{};
  record.width = record.height = size;
  record.direction = ResolveDirection(d.nDirection, chara.facing, inputKind);
  // Summons always launch at speed 1.0, whatever the definition's speed.
  record.speed = 1.0;
  chara.UpdateScreenBox();
  cSceneStage* scene = StageScene();
  // One toggle summon changes each cell at most once.
  if (kind == kLaunchBlock && d.nBlockMode == 2 && scene) scene->m_vecChangedCell.clear();
  record.offsetX = DoubleToInt(d.LaunchOffsetX(0, chara.facing));
  record.offsetY = DoubleToInt(d.LaunchOffsetY(0, chara.facing));
  RunPattern(nullptr, chara, kind, d, record);
}

template <class T>
const std::vector<T>* SummonList(const cEdShot& d, std::vector<T> cEdPalette::*common,
                                 std::vector<T> cStageData::*stage) {
  const DataContext& data = CurrentData();
  // A nonzero nSummonPalette picks the live stage's list, otherwise the common palette's; null
  // when that source is absent.
  if (d.nSummonPalette != 0) return data.liveStage ? &(data.liveStage->*stage) : nullptr;
  return data.commonPalette ? &(data.commonPalette->*common) : nullptr;
}

// The definition a summon names, or none when the index (as unsigned) is
// not below the list's count.
template <class T>
const T* SummonDefinition(const cEdShot& d, std::vector<T> cEdPalette::*common,
                          std::vector<T> cStageData::*stage) {
  const std::vector<T>* list = SummonList(d, common, stage);
  if (!list) return nullptr;
  // Going through unsigned turns a negative index such as -1 into a huge value that fails the
  // bound check.
  const auto index = static_cast<std::uint32_t>(static_cast<std::int32_t>(d.nSummonIndex));
  return index < list->size() ? &(*list)[index] : nullptr;
}

}  // namespace

void SummonBlocks(cChara& chara, int inputKind, cEdShot& d) {
  if (!SummonDefinition(d, &cEdPalette::blocks, &cStageData::blockPalette)) return;
  Summon(chara, inputKind, d, kLaunchBlock, 32);
}

void SummonCharas(cChara& chara, int inputKind, cEdShot& d) {
  const cEdChara* def = SummonDefinition(d, &cEdPalette::charas, &cStageData::charaPalette);
  if (!def || def->op != 1) return;  // only computer characters are summoned
  // Layout size scales with the character: size 2 gives 64 pixels.
  Summon(chara, inputKind, d, kLaunchChara, WrapMul(32, def->size));
}

void SummonItems(cChara& chara, int inputKind, cEdShot& d) {
  const cEdItem* def = SummonDefinition(d, &cEdPalette::items, &cStageData::itemPalette);
  if (!def) return;
  Summon(chara, inputKind, d, kLaunchItem, WrapMul(32, def->size));
}

void LaunchSword(ShotObjectList& list, cChara& chara, cEdShot& d) {
  cSceneStage* scene = StageScene();
  const cDatabase* db = CurrentData().database;
  // Without a scene, a database, or room for another shot, no sword is built.
  if (!scene || !db || !RoomToFire(list.size(), scene->m_nShotBytes)) return;
  // The sword starts at the first part of the sword type named by nMotion.
  const cEdSwordPart& first = CheckedAt(CheckedAt(db->swordTypes, d.nMotion).parts, 0);
  SHOTLAUNCH record{};
  record.sizeFactor = d.nScale;
  record.offsetX = first.x;
  record.offsetY = first.y;
  cShot& added = BuildShot(list, scene->m_vecGroupShot,
                           [&](cShot& sword) { sword.Init(scene->m_nNextShotId, chara, kLaunchSword, d, record); });
  scene->m_nNextShotId = WrapAdd(scene->m_nNextShotId, 1);
  // A sword never keeps a target link; only its owner link is registered.
  added.targetLink = nullptr;
  if (added.ownerLink) added.ownerLink->AddShotLink(&added, kShotOwnerLink);
  ChargeShotBytes(added, scene->m_nShotBytes);
}

int AimAngle(int x, int y, cChara& chara, cEdShot& d, SHOTLAUNCH& record) {
  cChara* target = CheckedAt(chara.targets, d.nAimSlot);
  // With no target the aim is straight along the facing: 180 for facing 1, otherwise 0.
  if (!target) return chara.facing == 1 ? 180 : 0;
  const cScrollAxis& ax = AxisX();
  const cScrollAxis& ay = AxisY();
  const bool scrolling = AxisScrolls(ax) || AxisScrolls(ay);
  if (!scrolling || d.bFollowScroll || !target->scrollFollower) {
    // Distance from the launch point to the target's centre, the target's screen position shifted
    // by the scroll position.
    const double dx = WrapSub(WrapAdd(DoubleToInt(ax.position) + target->drawWidth / 2, target->screenLeft), x);
    const double dy = WrapSub(WrapAdd(DoubleToInt(ay.position) + target->drawHeight / 2, target->screenTop), y);
    // 180 is added to the atan2 result, and 0.5 before conversion to an integer.
    return DoubleToInt(std::atan2(dy, dx) * 57.29577951308232 + 180 + 0.5);
  }
  // Aimed ahead of a target that moves with the screen.
  cShot probe;
  probe.Init(0, chara, kLaunchShot, d, record);
  probe.scrollFollower = 0;
  // Per-substep speed of the probe: base speed plus its level times the speed step, in tenths,
  // divided by SubSteps.
  const double speed = (d.nSpeed + static_cast<double>(probe.level) * d.nSpeedStep) * 0.1 / SubSteps();
  double vx = 0, vy = 0;
  int direction = 0;
  // The launch point is passed in screen coordinates by subtracting the scroll positions.
  VelocityToward(vx, vy, direction, target, x - DoubleToInt(ax.position), y - DoubleToInt(ay.position),
                 target->ScreenCenterX(), target->ScreenCenterY(), speed, 0, 1, 0);
  // The record's speed is replaced by the probe's resulting speed per full step, so the launched
  // shot moves at the aimed speed.
  record.speed = std::sqrt(vx * vx + vy * vy) * SubSteps();
  // Cleared before the probe goes out of scope, since it was never registered.
  ForgetUnregisteredLinks(probe);
  return DoubleToInt(std::atan2(vy, vx) * 57.29577951308232 + 180);
}

void CreateLaunched(ShotObjectList* list, SHOTLAUNCH& record, cChara& chara, int kind, cEdShot& d) {
  cSceneStage* scene = StageScene();
  if (!scene) return;
  switch (kind) {
    case kLaunchShot: {
      // Plain shots need a list and room; summons reach the other cases with a null list.
      if (!list || !RoomToFire(list->size(), scene->m_nShotBytes)) return;
      cShot& added = BuildShot(*list, scene->m_vecGroupShot,
                               [&](cShot& shot) { shot.Init(scene->m_nNextShotId, chara, kLaunchShot, d, record); });
      scene->m_nNextShotId = WrapAdd(scene->m_nNextShotId, 1);
      // Only motions 3 and 6 keep and register their target link; every other shot drops it.
      if ((d.nMotion == 3 || d.nMotion == 6) && added.targetLink)
        added.targetLink->AddShotLink(&added, kShotTargetLink);
      else
        added.targetLink = nullptr;
      if (added.ownerLink) added.ownerLink->AddShotLink(&added, kShotOwnerLink);
      // Charged after the links are set, once the shot is fully built.
      ChargeShotBytes(added, scene->m_nShotBytes);
      break;
    }
    case kLaunchBlock:
    case kLaunchChara:
    case kLaunchItem:
      CreateSummoned(record, chara, kind, d);
      break;
    default:
      break;  // swords are built by the sword command itself
  }
}
