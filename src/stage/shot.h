// A shot or sword on the stage. This first form holds what the characters
// need of it: its links to a target and an owner (kept consistent with the
// characters' shot links) and the values a hit reads.
#pragma once

#include <cstdint>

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
};
