// A shot or sword on the stage. This first form holds what the characters
// need of it: its links to a target and an owner (kept consistent with the
// characters' shot links) and the values a hit reads.
#pragma once

#include <cstdint>
#include <vector>

#include "chara/stage_obj.h"

class cChara;

class cShot : public cStageObj {
 public:
  cShot() = default;
  // The links are copied as plain pointers; the copy is not registered
  // with the characters.
  cShot(const cShot& other) = default;
  cShot& operator=(const cShot& other) = default;
  ~cShot() override;

  // Links this shot to a character and registers it in that character's
  // shot links (a previous link of the same kind is released first).
  void SetTargetLink(cChara* chara);
  void SetOwnerLink(cChara* chara);
  // Removes the shot from the shot links of its target and owner and
  // clears both links.
  void ReleaseLinks();

  cChara* targetLink = nullptr;
  cChara* ownerLink = nullptr;
  std::int32_t ownerId = 0;
  std::int32_t projectile = 1;  // 0 a sword
  std::int32_t power = 0;
  std::int8_t impact = 0;
  std::int16_t hitEffect = 0;
  std::int32_t sizeFactor = 1;
  std::int32_t hitTrigger = 0;
  std::int32_t hitTriggerKey = 0;
  // The hit box (stage pixels) and what a hit reads of it.
  double hitLeft = 0, hitTop = 0, hitRight = -1, hitBottom = -1;
  std::int32_t consumed = 0;        // removed by a command while hits run
  std::int32_t removeAfterHit = 0;  // a projectile that hit without piercing
  std::vector<std::int32_t> hitList;  // ids of the characters already hit
  std::int32_t pierceChara = 0, pierceBlock = 0;  // 1: goes on after a hit
  std::int32_t erasable = 0, eraseValue = 0;
  std::uint8_t rewardKind = 0;      // an item given to the hero on a hit
  std::int16_t rewardIndex = 0;

  // One sub-step of flight: 1 when the shot has ended.
  int Move();
  int MoveX();
  int MoveY();
  // 1 when the shot touches a map cell that stops it.
  int HitsBlock();
};
