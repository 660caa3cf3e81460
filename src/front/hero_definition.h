// The hero definition that a hero status carries from stage to stage: a
// character definition in its own record form. Until the character
// definition record is part of the program, a stand-in with the members
// that the carry-over reads takes its place (same widths, record form:
// base part, then the flow list).
#pragma once

#include <cstdint>
#include <vector>

#include "app/record.h"

class cHeroDefStandIn : public cRecord {
 public:
  cHeroDefStandIn();
  cHeroDefStandIn(const cHeroDefStandIn&) = default;
  cHeroDefStandIn& operator=(const cHeroDefStandIn&) = default;

  void RegisterFields(std::uint32_t version) override;
  bool Load(cRecordFile& file) override;
  bool Save(cRecordFile& file) override;

  std::int16_t graphicNumber = 0;  // the sheet number of carry item 0
  std::uint8_t sheetKind = 1;
  std::int16_t column = 0;         // the base frame
  std::int16_t animationSet = 0;
  std::uint8_t zCoordinate = 3;
  std::uint8_t transparent = 0;
  std::int16_t appearEffect = 0;   // the draw effect and its two values
  std::uint8_t appearEffectA = 0;
  std::uint8_t appearEffectB = 1;
  std::uint8_t flying = 0;         // the movement mode
  std::uint8_t fixedFacing = 1;
  std::uint8_t invincible = 0;
  std::int8_t size = 1;
  std::uint8_t autoScrollSync = 0;  // the scroll-follow flag
  std::uint8_t sightShape = 0;
  std::uint8_t sightRange = 0;
  std::int32_t maxHp = 10;
  std::int32_t maxSp = 0;
  std::int16_t easeOfStopping = 10;  // the deceleration
  std::uint8_t hitRange = 0;
  std::int32_t bodyPower = 0;
  std::uint8_t bodyImpact = 0;
  std::int32_t defence = 0;
  std::uint8_t impactResistance = 0;
  std::vector<std::int32_t> flows;
};

using HeroDefinition = cHeroDefStandIn;
