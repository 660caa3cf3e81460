// Character definitions: graphics, animation set, statuses, hit settings,
// appearance conditions and event flows of a character.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"
#include "data/event/condition.h"
#include "data/event/flow.h"

struct DDSURFACEDATA;

class cEdChara : public cRecord {
 public:
  static constexpr int kInheritGroups = 37;

  cEdChara();
  void RegisterFields(std::uint32_t version) override;
  // The extra word 0, cRecord::Clear, 37 switches off, then the defaults.
  // Position, conditions and flows stay.
  void Clear();

  // Base part, position, extra word, switches, conditions, flows; the
  // removal of test-play flows, the upgrades of old files (which insert
  // switches), then inheritance and validation.
  bool Load(cRecordFile& file) override;
  bool Save(cRecordFile& file) override;

  // Also prunes the flows that are wholly empty.
  void Validate();
  void ApplyInherit();
  // The palette reference check of every flow (after Validate).
  void CheckPaletteRefs();

  double GetCopyOffsetX(int n, int facingNow) const;
  double GetCopyOffsetY(int n, int facingNow) const;

  // The 32x32 icon at (x, y): the graphic's cell, then the mark when shown.
  // Drawn by the graphics side (chara/def_icons.cpp); loading and saving
  // definitions need no graphics.
  void DrawIcon(DDSURFACEDATA* target, int x, int y) const;

  std::uint8_t parentKind = 0;
  std::int16_t parentIndex = 0;
  std::string name;
  std::uint8_t condMode = 0;
  std::uint8_t once = 0;
  std::uint8_t facing = 0;  // 1 mirrored
  std::int8_t copies = 0;
  std::int16_t copyXBase = 0, copyXStep = 0, copyYBase = 0, copyYStep = 0;
  std::uint8_t copyXMirrored = 0, copyYMirrored = 0;
  std::int16_t graphic = 0;  // 0: an empty entry
  std::uint8_t sheet = 1;
  std::int16_t column = 0;
  std::int16_t animeSet = 0;
  std::uint8_t z = 3;
  std::uint8_t transparent = 0;
  std::int16_t appearEffect = 0;
  std::uint8_t appearValueA = 0;
  std::uint8_t appearValueB = 1;
  std::int16_t defeatEffect = 0;
  std::uint8_t defeatValue = 0;
  std::uint8_t markShown = 0;
  std::int16_t markNumber = 0;
  std::uint8_t op = 1;  // 0 the player, 1 the computer
  std::int8_t inputNumber = 0;
  std::int8_t group = 1;
  std::uint8_t charaId = 0;
  std::uint8_t flying = 0;
  std::uint8_t fixedFacing = 1;
  std::uint8_t invincible = 0;
  std::uint8_t invincibleColour = 0;
  std::uint8_t blockChara = 0;
  std::int8_t size = 1;
  std::uint8_t scrollSync = 0;
  std::uint8_t sightShape = 0;
  std::uint8_t sightRange = 0;
  std::int32_t maxHp = 10;
  std::int32_t maxSp = 0;
  std::int16_t stopEase = 10;
  std::uint8_t hitRange = 0;
  std::int32_t bodyPower = 0;
  std::uint8_t bodyImpact = 0;
  std::int16_t hitEffect = 0;
  std::int32_t defence = 0;
  std::uint8_t impactResist = 0;
  std::int32_t score = 0;
  std::uint8_t keptSetting = 1;
  std::uint8_t activationOn = 0;
  std::int16_t activationSwitch = 0;
  std::uint8_t activityRange = 0;
  std::uint8_t stayActive = 0;

  std::uint16_t x = 0, y = 0;
  std::uint32_t extra = 0;
  std::vector<std::uint8_t> switches;
  std::vector<cEdCond> conds;
  std::vector<cEdFlow> flows;

 private:
  void SetDefaults();
  void UpgradeFromVersion(std::uint32_t version);
};

extern void (*const CharaInheritTable[cEdChara::kInheritGroups])(cEdChara&, const cEdChara&);
