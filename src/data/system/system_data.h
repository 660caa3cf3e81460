// The game-wide settings of a project (data\System.dat): title, menus and
// texts of the front end, status bar, lives and scoring per play mode,
// rankings, menu music, system sounds, colour mode, font, System.ini keys
// and the behaviour switches of stage play and characters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"
#include "data/system/menu_entry.h"
#include "data/system/system_records.h"

class cSystemData : public cRecord {
 public:
  cSystemData();
  cSystemData(const cSystemData&) = default;
  cSystemData& operator=(const cSystemData&) = default;

  void RegisterFields(std::uint32_t version) override;
  // Base part, the 15 lists, the upgrades of older files, the default
  // entries of lists a file stores short, then CheckMenuBgm.
  bool Load(cRecordFile& file) override;
  // CheckMenuBgm, base part, the lists gated by the version written.
  bool Save(cRecordFile& file) override;

  void SetDefaults();
  // Menu music numbers outside the database's Bgm.dat list become 0.
  void CheckMenuBgm();
  // 0 when the mode has no rankings, else the number of its kinds.
  int CountSetFlags(int mode) const;
  // The warning test of a gauge: threshold at or above the value (or the
  // value's percentage of the maximum).
  bool TestRowValue(int item, int value, int maximum) const;
  // The face of the fonts; an index outside the table names the default face.
  const char* FontFaceName() const;

  std::string m_strTitle;

  std::int32_t m_bExtraLife = 0;
  std::int32_t m_nExtraLifeScore = 0;
  std::int32_t m_bPauseBackOnly = 0;
  std::int32_t m_bFontLetters = 0;
  std::int32_t m_nFontFace = 0;
  std::int32_t m_nFontOption = 0;
  std::int32_t m_bTestFlows = 0;
  std::int32_t m_bReplay = 0;
  std::int32_t m_bTitlePicture = 0;
  std::int32_t m_bSlotSelect = 0;
  std::int32_t m_bStoryLivesCarry = 0;
  std::int32_t m_bStoryRetry = 0;
  std::int32_t m_bMapLives = 0;
  std::int32_t m_nCourseCount = 0;
  std::int32_t m_bAllCourses = 0;
  std::int32_t m_bMapBestScore = 0;
  std::int32_t m_bMenuTotalScore = 0;
  std::int32_t m_bStoryResetVars = 0;
  std::int32_t m_bStoryRestart = 0;
  std::int32_t m_bCourseBestScore = 0;
  std::int32_t m_bCourseTotalScore = 0;
  std::int32_t m_bChallengeResetVars = 0;
  std::int32_t m_bCourseRestart = 0;
  std::int32_t m_bFreeResetVars = 0;
  std::int32_t m_bFileResetVars = 0;
  std::int32_t m_bFullColour = 0;
  std::uint8_t m_byTransparent[3] = {};  // red, green, blue
  std::int32_t m_bScrollFollow = 0;
  std::int32_t m_nDroppedValue = 0;  // stored only by versions 221 to 259
  std::int32_t m_bRescaleFeet = 0;
  std::int32_t m_bRule272 = 0;
  std::int32_t m_bPaletteColourChange = 0;
  std::int32_t m_nColourCycle = 0;
  std::int32_t m_bPaletteCycle = 0;
  std::int32_t m_bPauseToMap = 0;
  std::int32_t m_bTriggerRepeat = 0;
  std::int32_t m_bRule555 = 0;
  std::int32_t m_bRule637 = 0;
  std::int32_t m_bRule669 = 0;
  std::int32_t m_bRule677 = 0;
  std::int32_t m_bNegativeTiming = 0;
  std::int32_t m_bRule696 = 0;
  std::int32_t m_bStartTrigger = 0;
  std::int32_t m_bRule721 = 0;
  std::int32_t m_bRule728 = 0;
  std::int32_t m_bRule733 = 0;
  std::int32_t m_bRule744 = 0;
  std::int32_t m_bRule749 = 0;
  std::int32_t m_bRule752 = 0;
  std::int32_t m_bRule763a = 0;
  std::int32_t m_bRule763b = 0;
  std::int32_t m_bRule768 = 0;
  std::int32_t m_bRule773 = 0;
  std::int32_t m_bRule781 = 0;
  std::int32_t m_bRule782 = 0;
  std::int32_t m_bRule783 = 0;
  std::int32_t m_bRule793 = 0;
  std::int32_t m_bRule805 = 0;
  std::int32_t m_bRule808 = 0;
  std::int32_t m_bRule818a = 0;
  std::int32_t m_bRule818b = 0;
  std::int32_t m_bInfiniteLivesZero = 0;
  std::int32_t m_bRule822 = 0;
  std::int32_t m_bRule827 = 0;
  std::int32_t m_nD3DDepth = 0;
  std::int32_t m_nDDDepth = 0;

  std::vector<std::uint8_t> m_vecCarryOver;
  std::vector<std::uint8_t> m_vecCarryReset;
  std::vector<cStatusItem> m_vecStatusItem;
  std::vector<std::int32_t> m_vecLives;  // per play mode
  std::vector<std::int32_t> m_vecInfiniteLives;
  std::vector<cRankingRule> m_vecRankingRule;
  std::vector<std::string> m_vecText;
  std::vector<std::string> m_vecSystemSound;
  std::vector<std::int32_t> m_vecMenuBgm;
  std::vector<std::uint8_t> m_vecMenuBgmLoop;
  std::vector<cCmd> m_vecTitleMenu;
  std::vector<cCmd> m_vecMapMenu;
  std::vector<cCmd> m_vecOptionMenu;
  std::vector<std::string> m_vecEntryModeName;
  std::vector<cIniKey> m_vecIniKey;

 private:
  void Upgrade(std::uint32_t v);
  void PadShortLists();
};

extern cSystemData SystemData;

// Font faces by m_nFontFace (122 names and the empty end entry).
constexpr int kFontFaceCount = 122;
constexpr int kDefaultFontFace = 60;
extern const char* const FontNameTable[kFontFaceCount + 1];
extern const char* const PaletteModeNameTable[3];
extern const char* const DDDepthNameTable[4];
extern const char* const D3DDepthNameTable[3];

// The left edge of a box that holds system texts first..first+count-1 (one
// more character when blank is set), centred on x: 16 pixels a character.
int MeasureTextLines(int x, int first, int count, int blank);
