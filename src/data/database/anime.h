// Animations (Anime.dat) and basic animation sets (AnimeSet.dat), and the
// patterns the animation player runs, built from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"
#include "base/anim_pattern.h"

class cEdAnimeFrame : public cRecord {
 public:
  cEdAnimeFrame();
  void RegisterFields(std::uint32_t version) override;

  std::int32_t cell = 0;
  std::int32_t duration = 1;  // tenths of a second
  std::int32_t hold = 0;      // this and every later frame uninterruptible
};

class cEdAnime : public cRecord {
 public:
  cEdAnime();
  void RegisterFields(std::uint32_t version) override;
  bool Load(cRecordFile& file) override;
  bool Save(cRecordFile& file) override;
  void SetDefaults();

  std::string name;
  std::vector<cEdAnimeFrame> frames;
  std::int16_t kept1 = 0;
  std::int8_t kept2 = 1;
  std::int16_t kept3 = 0;
};

class cEdAnimeSet : public cRecord {
 public:
  cEdAnimeSet();
  void RegisterFields(std::uint32_t version) override;
  bool Load(cRecordFile& file) override;
  bool Save(cRecordFile& file) override;
  void SetDefaults();

  std::string name;
  std::int32_t offset1 = 4;
  std::int32_t offset2 = 8;
  std::int32_t offset3 = 0;
  std::vector<cEdAnime> animations;  // 0 standing, 1 moving, 2 flying, 3 moving in flight
};

// One pattern per animation: each frame a step of duration x 6 ticks; held
// frames and every later one uninterruptible; the end step -4, or for
// animation 0 zero durations and a loop.
void BuildAnimeTables(const std::vector<cEdAnime>& animations,
                      std::vector<AnimPatternSteps>& patterns);
