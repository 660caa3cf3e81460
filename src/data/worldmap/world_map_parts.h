// The parts of the world map: chip definitions, events and the entries of
// an event (a stage offered on a cell, with its conditions).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"

class cWorldChip : public cRecord {
 public:
  cWorldChip() { Clear(); }
  void RegisterFields(std::uint32_t version) override;

  std::int32_t kept = 0;
  std::int32_t blocked = 0;  // non-zero: the cursor cannot move onto the chip
  std::int32_t picture = 0;  // cell of bmp\WorldMapChip.bmp, 5 to a row
  std::string name;
  std::string second;
};

class cWorldEventEntry : public cRecord {
 public:
  cWorldEventEntry();
  void RegisterFields(std::uint32_t version) override;
  // The base part; files up to 208 have no required total.
  bool Load(cRecordFile& file) override;
  void SetDefaults();

  std::int32_t kind = 0;  // 0 a stage point, 1 a road, 2 a wall
  std::int32_t icon = 0;  // row of bmp\WorldEvent.bmp
  std::int32_t clearSwitch = 0;  // progress switch set when the stage is cleared
  std::int32_t passable = 0;     // the cursor may walk past the stage before it is cleared
  std::int32_t replayable = 0;   // a cleared stage can be played again
  std::int32_t afterClear = 0;   // after the clear: 0 back to the map, 1 the map starts over, 2 the ending
  std::int32_t progressSwitch = 0;
  std::int32_t variable = 0;
  std::int32_t value = 0;
  std::int32_t comparison = 0;
  std::int32_t requiredTotal = 0;
  std::int32_t numbered = 0;  // course flag: entering sets common variable number1 to number2
  std::int32_t number1 = 1;
  std::int32_t number2 = 0;
  std::string title;
  std::string stageFile;
};

class cWorldEvent : public cRecord {
 public:
  cWorldEvent() { SetDefaults(); }
  void RegisterFields(std::uint32_t version) override;
  bool Load(cRecordFile& file) override;
  bool Save(cRecordFile& file) override;
  // Cleared, with exactly one default entry.
  void SetDefaults();
  // The entries need nothing.
  void Validate() {}

  std::int32_t x = 0;
  std::int32_t y = 0;
  std::string name;
  std::vector<cWorldEventEntry> entries;
};
