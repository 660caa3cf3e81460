// Effects (Effect.dat), character effects (CharaEffect.dat) and screen
// effects (ScrEffect.dat).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"

class cEdEffectFrame : public cRecord {
 public:
  cEdEffectFrame();
  void RegisterFields(std::uint32_t version) override;

  std::int32_t cell = 0;      // x in the strip = cell x cell width
  std::int32_t duration = 1;  // tenths of a second
};

class cEdEffect : public cRecord {
 public:
  cEdEffect();
  void RegisterFields(std::uint32_t version) override;
  bool Load(cRecordFile& file) override;
  bool Save(cRecordFile& file) override;
  void SetDefaults();

  std::string name;
  std::int32_t reserved = 0;
  std::string file;
  std::int32_t cellWidth = 32, cellHeight = 32;
  std::int32_t scalable = 0;
  std::vector<cEdEffectFrame> frames;
};

// The common layout of a character effect and a screen effect: a kind and
// five parameters; parameter 1 is the running time in tenths of a second.
class cEdEffectKindRecord : public cRecord {
 public:
  void RegisterFields(std::uint32_t version) override;

  std::string name;
  std::int32_t kind = 1;
  std::int32_t param[5] = {};  // parameters 1..5

 protected:
  cEdEffectKindRecord();
};

class cEdCharaEffect : public cEdEffectKindRecord {
 public:
  cEdCharaEffect() = default;
  bool Load(cRecordFile& file) override;
};

class cEdScrEffect : public cEdEffectKindRecord {
 public:
  cEdScrEffect() = default;
  bool Load(cRecordFile& file) override;
};

// Effect files before this version take the roughness parameters of waves
// and circles from the descriptor defaults.
constexpr std::uint32_t kEffectRoughnessFrom = 511;
