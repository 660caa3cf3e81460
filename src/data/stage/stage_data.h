// A stage file: the stage's settings, its own palette, the blocks,
// characters and items placed on its grid, its background layers, the
// names of its variables and five removal areas.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"
#include "data/defs/block.h"
#include "data/defs/chara.h"
#include "data/defs/item.h"
#include "data/stage/stage_parts.h"

// The last word of every stage file from version 173 on; checked from 174.
constexpr std::uint32_t kStageTrailer = 123456789;
constexpr std::uint32_t kStageTrailerWrittenFrom = 173;
constexpr std::uint32_t kStageTrailerCheckedFrom = 174;
// Files before this version get exactly this many variable names.
constexpr std::uint32_t kStageVarNamesFixedBefore = 754;
constexpr std::size_t kStageVarNameCount = 1000;

enum RankingKind { kRankScore, kRankTimeLeft, kRankClearTime, kRankHp, kRankSp, kRankingKinds };

class cStageData : public cRecord {
 public:
  cStageData();

  void RegisterFields(std::uint32_t version) override;
  // Every setting to its default, the palettes to one default entry each,
  // no placed objects, one filled background layer, five ranked kinds,
  // the removal areas' defaults.
  void Clear();
  // The defaults of the hero, character, item and shot sizes.
  void SetDefaults();

  bool Load(cRecordFile& file) override;
  bool Save(cRecordFile& file) override;
  void Validate();

  // The stage body of a replay file, written from this (live) stage's
  // palettes and placed objects and from the settings as they were loaded.
  bool SaveForReplay(cRecordFile& file, cStageData& settings);

  // Sub-steps per frame and the speeds derived from them (levels 1..19;
  // anything else is taken as the nearest of them).
  void SetHitCheckLevel(std::int32_t level);

  // The first placed player character with a graphic, or -1.
  int FindHeroIndex() const;
  bool HasHero() const { return FindHeroIndex() != -1; }

  // --- registered settings ----------------------------------------------
  std::string name;
  std::int32_t width = 0, kept1 = 0, kept2 = 0, height = 0;
  std::int32_t xMinLimited = 0, xMaxLimited = 0, yMinLimited = 0, yMaxLimited = 0;
  std::int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  std::int32_t frameRate = 60;
  std::int32_t timeLimitOn = 0, timeLimit = 200, timeWarning = 20;
  std::int32_t xScroll = 0, yScroll = 0;  // 0 follows the hero, 1 auto-scroll
  std::int32_t xAutoSpeed = 0, yAutoSpeed = 0;
  double gravity = 0.4;
  std::int32_t hitCheckLevel = 10;
  std::int32_t hitPasses = 0;
  std::int32_t music = 0, musicLoop = 0, keepMusic = 0;
  std::int32_t drawPriorities = 1;
  std::int32_t setting29 = 0, setting30 = 0, setting31 = 1;
  std::int32_t resultLeaves = 0;
  std::int32_t firstBanner = 0, secondBanner = 1, resultBanner = 1, gameOverBanner = 1;
  std::int32_t heroBox[4] = {};
  std::int32_t heroSizes2[2] = {};
  std::int32_t heroSizes3[2] = {};
  std::int32_t heroSizes4[4] = {};
  std::int32_t heroBoxPlace[2] = {};
  std::int32_t heroOptions2[2] = {};
  std::int32_t heroHitList[8] = {};
  std::int32_t charaBox[4] = {};
  std::int32_t charaSizes2[2] = {};
  std::int32_t charaSizes3[2] = {};
  std::int32_t charaSizes4[2] = {};
  std::int32_t charaBoxPlace[2] = {};
  std::int32_t charaOptions2[2] = {};
  std::int32_t itemHit[2] = {};
  std::int32_t shotSizes[8] = {};
  std::int32_t setting85 = 1;
  std::int32_t outerExtents[2] = {};
  // Derived from the hit-check level on every validation.
  std::int32_t subSteps = 0;
  double subStepsD = 0, subStepsSq = 0, speedLimitD = 0, limitPerSubStep = 0, gravityPerSubStep = 0;
  std::int32_t derivedCount = 0;
  std::int32_t setting95 = 1;
  std::int32_t invincibility[4] = {};

  // --- own data -----------------------------------------------------------
  std::vector<std::int32_t> rankings;  // by RankingKind: 1 ranked
  cScreenMargin margins[5];
  std::vector<cEdBlock> blockPalette;
  std::vector<cEdChara> charaPalette;
  std::vector<cEdItem> itemPalette;
  std::vector<cEdBlock> placedBlocks;
  std::vector<cEdChara> placedCharas;
  std::vector<cEdItem> placedItems;
  std::vector<cStageBg> backgrounds;
  std::vector<cStageVarName> varNames;

  // --- runtime only -------------------------------------------------------
  std::string stagePath;
  std::int32_t resolveFlag = 0;
  // Written by the loader thread, read once that thread has ended.
  std::int32_t loaderDone = 0;
  std::int32_t speedLimit = 0;  // 6 x sub-steps

 private:
  void UpgradeFromVersion(std::uint32_t version);
  void SaveSettingsPart(cRecordFile& file);
  void SaveBackgroundPart(cRecordFile& file);
};

extern cStageData LiveStage;      // the stage being played
extern cStageData StageSnapshot;  // its settings as loaded
