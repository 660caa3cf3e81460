// A shot or sword on the stage. A shot flies by its motion kind with its own
// velocity plus the auto-scroll part, lives for its lifetime and flight
// distance, and ends on map blocks; a sword follows its owner frame by frame
// of its sword type. Each takes a full copy of its command's shot
// definition, so later changes of the command never reach it.
//
// Links: the target link (aiming and homing kinds 3 and 6) and the owner
// link are plain pointers that the characters clear through their shot
// links when they go (the pairs name the list element, added by the launch).
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "chara/object_lists.h"
#include "chara/shot_links.h"
#include "chara/stage_obj.h"
#include "data/event/shot.h"

class cChara;
struct DDSURFACEDATA;
struct SHOTLAUNCH;

class cShot : public cStageObj {
 public:
  cShot();
  // Every member, the hit list and the definition; the links as plain
  // pointers (the copy is not registered with the characters).
  cShot(const cShot& other);
  cShot& operator=(const cShot& other);
  ~cShot() override;

  // Slots 3 to 6: the hit box follows every scaling and every new x or y.
  void ScaleHitBoxes(int factor) override;
  void RescaleHook(int newFactor, int oldFactor) override;
  void AfterX() override { AttackBoxX(); }
  void AfterY() override { AttackBoxY(); }
  void AttackBoxX();
  void AttackBoxY();

  // A shot, or with command kind 12 a sword, from the definition and the
  // launch record. A size factor of 0 becomes 1 in the caller's definition.
  void Init(int newId, cChara& owner, int commandKind, cEdShot& definition, const SHOTLAUNCH& launch);
  // One sub-step of flight: 1 when the shot has ended.
  int Move();
  int MoveX();
  int MoveY();
  // Keeps x inside the map's outer bounds: 3 when it clamped.
  int ClampX();
  // 1 when the shot touches a map cell that stops it.
  int HitsBlock();
  void Draw(DDSURFACEDATA* target, int paused);
  // The acceleration split along a velocity, per sub-step.
  void SetAcceleration(double& ax, double& ay, double velocityX, double velocityY) const;

  // Links a character and registers the pair in its shot links (a previous
  // link of the same kind is released first).
  void SetTargetLink(cChara* chara);
  void SetOwnerLink(cChara* chara);
  // Removes this shot from the shot links of its target and owner and
  // clears both links.
  void ReleaseLinks();

  // Motion kinds (ShotMotionTable) and the sword's following.
  void AimAtHero();
  void AimAtNearest();
  void AimAtTarget();
  void HomeOnHero();
  void HomeOnNearest();
  void HomeOnTarget();
  void Wave();
  void Fall();
  void HomeToward(cChara& target);
  int FollowOwner();

  // First, beside the base's box and flags, what the walks of every
  // sub-step read (flight, hit pass, purge): few cache lines a shot. The
  // member lists below keep the hash's own order.
  std::int32_t projectile = 1;  // 0 a sword
  std::int32_t consumed = 0;  // removed by a command while the hit pass runs
  std::int32_t removeAfterHit = 0;  // a projectile that hit without piercing
  std::int32_t rangeSteps = 0;
  std::int32_t lifeSteps = 0;
  std::int32_t accelerating = 0;
  double hitLeft = 0, hitTop = 0, hitRight = 0, hitBottom = 0;
  std::int32_t hitInsetX = 0, hitInsetY = 0, hitWidth = 0, hitHeight = 0;
  double baseVx = 0, baseVy = 0;
  ShotParams def;  // the command's definition as it was at launch

  std::int32_t ownerId = 0;
  std::int32_t motionStep = 0;  // swords: the tick within the frame
  std::int32_t swordFrame = 0;
  double acceleration = 0;
  double homingSpeed = 0;
  std::int32_t motionStart = 0, motionEnd = 0;
  std::int32_t motionDone = 0;
  double wavePhase = 0, waveSpare = 0;
  double waveSin = 0, waveCos = 0;
  std::int32_t baseHitInsetX = 0, baseHitInsetY = 0, baseHitWidth = 0, baseHitHeight = 0;
  std::vector<std::int32_t> hitList;  // ids of the characters already hit (the hit pass's)
  cChara* targetLink = nullptr;
  cChara* ownerLink = nullptr;
  ShotLinkPlaces linkPlaces;  // where the two links sit in their characters' lists
  std::int32_t hitTrigger = 0;
  std::int8_t hitTriggerKey = 0;

  // What the hit pass reads, taken from the definition at launch.
  std::int32_t power = 0;
  std::int8_t impact = 0;
  std::int16_t hitEffect = 0;
  std::int32_t sizeFactor = 1;
  std::int32_t pierceChara = 0, pierceBlock = 0;  // 1: goes on after a hit
  std::int32_t erasable = 0, eraseValue = 0;      // shot against shot
  std::uint8_t rewardKind = 0;  // an item given to the hero on a hit
  std::int16_t rewardIndex = 0;

  // What the shot's launch and hits charged to the stage's shot bytes.
  std::size_t heldBytes = 0;

  // The member lists (chara/member_visit.h). The two links sit in the run
  // of ints where the hash takes them, as ids.
  template <class V>
  static void VisitLinks(V&) {}
  template <class V>
  static void VisitState(V& v) {
    using C = cShot;
    v.Ints(&C::ownerId, &C::projectile, &C::rangeSteps, &C::lifeSteps, &C::motionStep, &C::swordFrame);
    v(&C::acceleration);
    v(&C::homingSpeed);
    v(&C::baseVx);
    v(&C::baseVy);
    v.Ints(&C::accelerating, &C::motionStart, &C::motionEnd, &C::motionDone);
    v(&C::wavePhase);
    v(&C::waveSpare);
    v(&C::waveSin);
    v(&C::waveCos);
    v(&C::hitLeft);
    v(&C::hitTop);
    v(&C::hitRight);
    v(&C::hitBottom);
    v.Ints(&C::hitInsetX, &C::hitInsetY, &C::hitWidth, &C::hitHeight, &C::baseHitInsetX, &C::baseHitInsetY,
           &C::baseHitWidth, &C::baseHitHeight);
    v(&C::hitList);
    v(NotHashed{&C::def});  // as launched; what play reads of it is below
    v(NeitherCopiedNorHashed{&C::linkPlaces});  // the copy is not registered
    v(NeitherCopiedNorHashed{&C::heldBytes});
    v.Ints(&C::targetLink, &C::ownerLink, &C::consumed, &C::hitTrigger, &C::hitTriggerKey, &C::power, &C::impact,
           &C::hitEffect, &C::sizeFactor, &C::removeAfterHit, &C::pierceChara, &C::pierceBlock, &C::erasable,
           &C::eraseValue, &C::rewardKind, &C::rewardIndex);
  }

 private:
  // The start and end sub-steps of aiming, homing and falling kinds.
  void ComputeMotionSteps();
  void AimOnce(cChara* target);
  bool HomingGoesOn();
  void HomeStep(cChara* target);
  void ScreenCentre(double& cx, double& cy);
};

using ShotGroupLists = std::vector<ShotGroup>;

// Appends a copy of the shot to the list and indexes it in the group list
// of its nGroup (through CheckedAt); the appended element.
cShot& AddShot(ShotObjectList& list, ShotGroupLists& groups, const cShot& shot);
// As AddShot, but the shot is built where it stays: `build` fills a new
// default shot at the end of the list, then it is indexed by its nGroup.
template <class Build>
cShot& BuildShot(ShotObjectList& list, ShotGroupLists& groups, Build&& build);
// Indexes a shot of the list in the group list of its nGroup.
void IndexShot(ShotGroupLists& groups, cShot& shot);
// Removes the shot from its group list and the list; the position after it.
ShotObjectList::iterator EraseShot(ShotObjectList& list, ShotGroupLists& groups, ShotObjectList::iterator position);

template <class Build>
cShot& BuildShot(ShotObjectList& list, ShotGroupLists& groups, Build&& build) {
  cShot& added = list.emplace_back();
  build(added);
  IndexShot(groups, added);
  return added;
}

// The motion handlers by nMotion; kinds outside the table fly straight.
using ShotMotionHandler = void (cShot::*)();
constexpr int kShotMotionKinds = 10;
extern const ShotMotionHandler ShotMotionTable[kShotMotionKinds];

// The shot's hit box size for an owner's control kind (0 the player's side).
void ShotHitSize(int controlKind, int& width, int& height);
