// Sword types (SwordType.dat): two pictures and the parts of a swing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"

class cEdSwordPart : public cRecord {
 public:
  cEdSwordPart();
  void RegisterFields(std::uint32_t version) override;

  std::int32_t x = 0, y = 0;  // offset in pixels, times the owner's size factor
  std::int32_t mirrorX = 1, mirrorY = 0;
  std::int32_t side = 0;  // 0 front, 1 behind, 2 above, 3 below
  std::int32_t srcX = 0, srcY = 0, width = 0, height = 0;
  std::int32_t duration = 0;  // tenths of a second
};

class cEdSwordType : public cRecord {
 public:
  cEdSwordType();
  void RegisterFields(std::uint32_t version) override;
  bool Load(cRecordFile& file) override;
  bool Save(cRecordFile& file) override;
  void SetDefaults();

  std::string name;
  std::int32_t reserved = 0;
  std::string picture0;  // facing direction 0
  std::string picture1;  // facing direction 1
  std::vector<cEdSwordPart> parts;
};

// Files before this version are given exactly this many sword types.
constexpr std::uint32_t kSwordTypesFixedBefore = 828;
constexpr size_t kSwordTypeCount = 128;
