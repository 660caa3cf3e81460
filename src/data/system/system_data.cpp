/*
 * Reads, writes and upgrades the project's system data. The constructor gives new data the current
 * version's field layout and the defaults. Load reads the base fields that RegisterFields chooses
 * by version, then the lists in a fixed order. For an older file it then runs Upgrade, which gives
 * each value what the current version means for that file. PadShortLists then tops up short lists
 * from a default object, and CheckMenuBgm clamps the menu music to the database. Save writes the
 * same order with the same version gates, so a file written at version v reads back at v.
 */
#include "data/system/system_data.h"

#include "base/checked_at.h"
#include "data/data_context.h"
#include "data/database/database.h"
#include "data/database/element_list.h"
#include "data/list_io.h"
#include "platform/os/text.h"

// The global system data, built with the current version's layout and the defaults.
cSystemData SystemData;

// Registration comes first so SetDefaults works on the current layout; the result is what a
// project holds before any System.dat is read.
cSystemData::cSystemData() {
  RegisterFields(CurrentVersion);
  SetDefaults();
}

void cSystemData::RegisterFields(std::uint32_t v) {
  // Starts from empty tables each call, so registering for another version replaces the layout
  // rather than adding to it.
  ClearFieldTables();
  // Each switch is stored from the version given with it.
  auto field = [&](std::int32_t& member, std::uint32_t from) {
    if (v >= from) AddField4(&member);
  };
  field(m_bExtraLife, 185);
  field(m_nExtraLifeScore, 0);
  field(m_bPauseBackOnly, 0);
  field(m_bFontLetters, 0);
  field(m_nFontFace, 205);
  field(m_nFontOption, 170);
  field(m_bTestFlows, 113);
  field(m_bReplay, 184);
  field(m_bTitlePicture, 157);
  field(m_bSlotSelect, 821);
  field(m_bStoryLivesCarry, 0);
  field(m_bStoryRetry, 191);
  field(m_bMapLives, 191);
  field(m_nCourseCount, 0);
  field(m_bAllCourses, 0);
  field(m_bMapBestScore, 167);
  field(m_bMenuTotalScore, 167);
  field(m_bStoryResetVars, 188);
  field(m_bStoryRestart, 224);
  field(m_bCourseBestScore, 167);
  field(m_bCourseTotalScore, 167);
  field(m_bChallengeResetVars, 188);
  field(m_bCourseRestart, 224);
  field(m_bFreeResetVars, 188);
  field(m_bFileResetVars, 192);
  field(m_bFullColour, 187);
  // The three bytes of the transparent colour come in with the full-colour switch at 187.
  if (v >= 187) AddField1(m_byTransparent, 3);
  field(m_bScrollFollow, 214);
  // Both bounds are inclusive: a 259 file holds this value, a 260 file does not.
  if (v >= 221 && v <= 259) AddField4(&m_nDroppedValue);
  field(m_bRescaleFeet, 261);
  field(m_bRule272, 272);
  field(m_bPaletteColourChange, 287);
  field(m_nColourCycle, 515);
  field(m_bPaletteCycle, 289);
  field(m_bPauseToMap, 757);
  field(m_bTriggerRepeat, 525);
  field(m_bRule555, 555);
  field(m_bRule637, 637);
  field(m_bRule669, 669);
  field(m_bRule677, 677);
  field(m_bNegativeTiming, 695);
  field(m_bRule696, 696);
  field(m_bStartTrigger, 697);
  field(m_bRule721, 721);
  field(m_bRule728, 728);
  field(m_bRule733, 733);
  field(m_bRule744, 744);
  field(m_bRule749, 749);
  field(m_bRule752, 752);
  field(m_bRule763a, 763);
  field(m_bRule763b, 763);
  field(m_bRule768, 768);
  field(m_bRule773, 773);
  field(m_bRule781, 781);
  field(m_bRule782, 782);
  field(m_bRule783, 783);
  field(m_bRule793, 793);
  field(m_bRule805, 805);
  field(m_bRule808, 808);
  field(m_bRule818a, 818);
  field(m_bRule818b, 818);
  field(m_bInfiniteLivesZero, 819);
  field(m_bRule822, 822);
  field(m_bRule827, 827);
  field(m_nD3DDepth, 670);
  field(m_nDDDepth, 670);
  AddStringField(&m_strTitle);
}

bool cSystemData::Load(cRecordFile& file) {
  const std::uint32_t v = file.Version();
  // The && chain stops at the first failed read. Each "v < N ||" term skips a list that files
  // before N do not hold; these are the gates Save uses, so the two stay in step.
  bool ok = cRecord::Load(file) && ReadByteList(file, m_vecCarryOver) &&
            (v < 501 || ReadByteList(file, m_vecCarryReset)) &&
            ReadElementList(file, m_vecStatusItem, cStatusItem(), true) &&
            ReadIntList(file, m_vecLives) &&
            (v < 191 || ReadIntList(file, m_vecInfiniteLives)) &&
            (v < 186 || ReadElementList(file, m_vecRankingRule, cRankingRule(), true)) &&
            ReadStringList(file, m_vecText) && ReadStringList(file, m_vecSystemSound) &&
            ReadIntList(file, m_vecMenuBgm) &&
            (v < 202 || ReadByteList(file, m_vecMenuBgmLoop)) &&
            ReadElementList(file, m_vecTitleMenu, cCmd(), true) &&
            ReadElementList(file, m_vecMapMenu, cCmd(), true) &&
            ReadElementList(file, m_vecOptionMenu, cCmd(), true) &&
            (v < 674 || ReadStringList(file, m_vecEntryModeName)) &&
            ReadElementList(file, m_vecIniKey, cIniKey(), true);
  // A failed read returns before Upgrade, padding and CheckMenuBgm run.
  if (!ok) return false;
  // Upgrade runs before the padding. Its InsertShift steps work on the file's own list lengths,
  // resizing first where they need room, and PadShortLists then adds only what is still missing.
  if (v < CurrentVersion) Upgrade(v);
  PadShortLists();
  // Runs last because it checks against the database's music list; with no database every menu
  // number becomes 0.
  CheckMenuBgm();
  return true;
}

bool cSystemData::Save(cRecordFile& file) {
  const std::uint32_t v = file.Version();
  // Clamped before writing, so a menu music number outside the database's list is written as 0.
  CheckMenuBgm();
  cRecord::Save(file);
  WriteByteList(file, m_vecCarryOver);
  // Each gate matches the one in Load, so a list is written only for versions that read it back.
  if (v >= 501) WriteByteList(file, m_vecCarryReset);
  WriteElementList(file, m_vecStatusItem);
  WriteIntList(file, m_vecLives);
  if (v >= 191) WriteIntList(file, m_vecInfiniteLives);
  if (v >= 186) WriteElementList(file, m_vecRankingRule);
  WriteStringList(file, m_vecText);
  WriteStringList(file, m_vecSystemSound);
  WriteIntList(file, m_vecMenuBgm);
  if (v >= 202) WriteByteList(file, m_vecMenuBgmLoop);
  WriteElementList(file, m_vecTitleMenu);
  WriteElementList(file, m_vecMapMenu);
  WriteElementList(file, m_vecOptionMenu);
  if (v >= 674) WriteStringList(file, m_vecEntryModeName);
  WriteElementList(file, m_vecIniKey);
  return true;
}

namespace {

// Shifts the entries from i on one place towards the end (the last one falls
// off) and writes x at i; the list keeps its length.
template <class T>
void InsertShift(std::vector<T>& list, size_t i, const T& x) {
  // An index past the end changes nothing, which is why Upgrade resizes a list before inserting
  // into it.
  if (i >= list.size()) return;
  // Walks down from the end so each entry is copied before it is overwritten. Example: {a,b,c,d}
  // with i=1 and x becomes {a,x,b,c}, and d drops off.
  for (size_t j = list.size() - 1; j > i; --j) list[j] = list[j - 1];
  list[i] = x;
}

}  // namespace

void cSystemData::Upgrade(std::uint32_t v) {
  // The blocks run from oldest to newest, and a later block sees what earlier ones set, so their
  // order matters. Example: the palette-cycle choice for files before 289 reads the m_bFullColour
  // set for files before 187.
  if (v < 113) m_bTestFlows = 0;
  if (v < 157) m_bTitlePicture = 0;
  if (v < 167) m_bMapBestScore = m_bMenuTotalScore = m_bCourseBestScore = m_bCourseTotalScore = 1;
  if (v < 168) {
    // Resized to 25 first so the shift has room. For a file before 168, the 1 inserted at 16 is
    // pushed to 17 by the insert at 14 (files before 201) and to 18 by the insert at 9 (files
    // before 210).
    m_vecCarryOver.resize(25, 0);
    InsertShift<std::uint8_t>(m_vecCarryOver, 16, 1);
  }
  if (v < 169) {
    size_t old = m_vecMapMenu.size();
    // Entries the file lacks are added disabled, then the insert at 1 drops the last one. Example:
    // {A,B,C} becomes {A,B,C,D} with D disabled, then {A,new,B,C}.
    m_vecMapMenu.resize(4);
    for (size_t i = old; i < m_vecMapMenu.size(); ++i) m_vecMapMenu[i].enabled = 0;
    InsertShift(m_vecMapMenu, 1, cCmd(1, Sjis("オートセーブ")));
    m_vecText.resize(29);
    // The three inserts at 12 go in reverse order, so they end at 12, 13 and 14 in the order of
    // the default texts. For these files the inserts at 8 and 9 (before 181) then move them to 14
    // to 16, where kDefaultTexts has them.
    InsertShift(m_vecText, 12, Sjis("保存先が不明です！一度は「セーブ」して下さい！"));
    InsertShift(m_vecText, 12, Sjis("オートセーブＯＦＦ"));
    InsertShift(m_vecText, 12, Sjis("オートセーブＯＮ"));
  }
  if (v < 170) m_nFontOption = 0;
  if (v < 181) {
    for (cRankingRule& rule : m_vecRankingRule) {
      // Older rules get five kinds, with kinds 3 and 4 cleared, so they do not rank by remaining
      // HP or SP.
      rule.kinds.resize(5, 0);
      rule.kinds[3] = rule.kinds[4] = 0;
    }
    m_vecText.resize(29);
    // Inserting at 8 and then at 9 keeps the two texts in order; each insert drops the list's last
    // text.
    InsertShift(m_vecText, 8, Sjis("残りHP"));
    InsertShift(m_vecText, 9, Sjis("残りSP"));
  }
  if (v < 184) m_bReplay = 1;
  if (v < 185) m_bExtraLife = 1;
  if (v < 187) {
    m_bFullColour = 0;
    m_byTransparent[0] = 0;
    m_byTransparent[1] = 177;
    m_byTransparent[2] = 0;
  }
  if (v < 188) m_bStoryResetVars = m_bChallengeResetVars = m_bFreeResetVars = 1;
  if (v < 191) {
    // For files before 191, infinite lives are on only in the fourth mode.
    m_vecInfiniteLives = {0, 0, 0, 1};
    m_bStoryRetry = 0;
    m_bMapLives = 0;
  }
  if (v < 192) m_bFileResetVars = 1;
  if (v < 193) {
    m_vecText.resize(29);
    InsertShift(m_vecText, 22, Sjis("リトライ"));
    InsertShift(m_vecText, 23, Sjis("マップへ戻る"));
  }
  if (v < 201) {
    m_vecCarryOver.resize(25, 0);
    InsertShift<std::uint8_t>(m_vecCarryOver, 14, 0);
  }
  // Files without loop flags get all four menu music entries looping.
  if (v < 202) m_vecMenuBgmLoop.assign(4, 1);
  if (v < 205) m_nFontFace = 60;
  if (v < 210) {
    m_vecCarryOver.resize(25, 0);
    InsertShift<std::uint8_t>(m_vecCarryOver, 9, 0);
  }
  if (v < 214) m_bScrollFollow = 1;
  if (v < 224) m_bStoryRestart = m_bCourseRestart = 0;
  if (v < 261) m_bRescaleFeet = 1;
  if (v < 272) m_bRule272 = 0;
  if (v < 286) {
    m_vecIniKey.resize(10);
    // The key inserted at 0 shifts every entry by one, so the key that was at 2 is now at 3, and
    // its number is capped at 2.
    InsertShift(m_vecIniKey, 0, cIniKey("Direct3D", 1));
    if (m_vecIniKey[3].number >= 3) m_vecIniKey[3].number = 2;
  }
  if (v < 287) m_bPaletteColourChange = 0;
  // Set to 1 exactly when full colour is off.
  if (v < 289) m_bPaletteCycle = m_bFullColour == 0 ? 1 : 0;
  if (v < 501) m_vecCarryReset.assign(25, 0);
  if (v < 515) m_nColourCycle = 16;
  if (v < 525) m_bTriggerRepeat = 1;
  if (v < 555) m_bRule555 = 1;
  if (v < 567) {
    m_vecIniKey.resize(10);
    // DD_VideoStretch goes to 4. For files before 568 the two font-cache keys then take 4 and 5
    // and push it to 6, the order of the defaults table.
    InsertShift(m_vecIniKey, 4, cIniKey("DD_VideoStretch", 0));
  }
  if (v < 568) {
    m_vecIniKey.resize(10);
    InsertShift(m_vecIniKey, 4, cIniKey("D3D_FontCache", 0));
    InsertShift(m_vecIniKey, 5, cIniKey("DD_FontCache", 1));
  }
  if (v < 587) {
    // HP and SP (items 2 and 3) warn at 33 percent of their maximum, the rule TestRowValue
    // applies.
    m_vecStatusItem.resize(5);
    for (int i : {2, 3}) {
      m_vecStatusItem[i].threshold = 33;
      m_vecStatusItem[i].percent = 1;
    }
  }
  // Files up to 616 read 1; files from 617 to 636 read 0.
  if (v < 637) m_bRule637 = v <= 616 ? 1 : 0;
  if (v < 669) m_bRule669 = 1;
  if (v < 670) {
    // The same depths SetDefaults gives.
    m_nD3DDepth = 0;
    m_nDDDepth = 2;
  }
  if (v < 672) {
    m_vecIniKey.resize(10);
    // Overwrites entry 9 instead of inserting, so no other key moves.
    m_vecIniKey[9] = cIniKey("English", 0);
  }
  const struct {
    std::uint32_t before;
    std::int32_t* field;
  } switchesOn[] = {
      {677, &m_bRule677}, {695, &m_bNegativeTiming}, {696, &m_bRule696},
      {697, &m_bStartTrigger}, {721, &m_bRule721}, {728, &m_bRule728},
      {733, &m_bRule733}, {744, &m_bRule744}, {749, &m_bRule749}, {752, &m_bRule752},
  };
  // Each listed switch is turned on for files older than the version paired with it.
  for (const auto& s : switchesOn)
    if (v < s.before) *s.field = 1;
  if (v < 756) {
    m_vecText.resize(29);
    // Drops the last text. A file before 193 gets this insert on top of the two texts inserted at
    // 22 and 23 for it earlier.
    InsertShift(m_vecText, 22, Sjis("マップへ戻る"));
  }
  if (v < 757) m_bPauseToMap = 0;
  if (v < 763) m_bRule763a = m_bRule763b = 1;
  const struct {
    std::uint32_t before;
    std::int32_t* field;
  } laterSwitchesOn[] = {
      {768, &m_bRule768}, {773, &m_bRule773}, {781, &m_bRule781}, {782, &m_bRule782},
      {783, &m_bRule783}, {793, &m_bRule793}, {805, &m_bRule805}, {808, &m_bRule808},
  };
  for (const auto& s : laterSwitchesOn)
    if (v < s.before) *s.field = 1;
  if (v < 818) m_bRule818a = m_bRule818b = 1;
  if (v < 819) m_bInfiniteLivesZero = 1;
  if (v < 821) m_bSlotSelect = 0;
  if (v < 822) m_bRule822 = 1;
  if (v < 827) m_bRule827 = 1;
}

namespace {

template <class T>
void PadWithDefaults(std::vector<T>& list, const std::vector<T>& defaults) {
  // Appends only the entries of defaults at indices the list lacks; a list of equal or greater
  // length is left as it is. Example: lives {3,3} become {3,3,5,99}.
  for (size_t i = list.size(); i < defaults.size(); ++i) list.push_back(defaults[i]);
}

}  // namespace

void cSystemData::PadShortLists() {
  // Built once, on the first call, by the constructor, so padding takes SetDefaults' values and
  // never those of a loaded file.
  static const cSystemData defaults;
  PadWithDefaults(m_vecCarryOver, defaults.m_vecCarryOver);
  PadWithDefaults(m_vecCarryReset, defaults.m_vecCarryReset);
  PadWithDefaults(m_vecStatusItem, defaults.m_vecStatusItem);
  PadWithDefaults(m_vecLives, defaults.m_vecLives);
  PadWithDefaults(m_vecInfiniteLives, defaults.m_vecInfiniteLives);
  PadWithDefaults(m_vecRankingRule, defaults.m_vecRankingRule);
  PadWithDefaults(m_vecText, defaults.m_vecText);
  PadWithDefaults(m_vecSystemSound, defaults.m_vecSystemSound);
  PadWithDefaults(m_vecMenuBgm, defaults.m_vecMenuBgm);
  PadWithDefaults(m_vecMenuBgmLoop, defaults.m_vecMenuBgmLoop);
  PadWithDefaults(m_vecTitleMenu, defaults.m_vecTitleMenu);
  PadWithDefaults(m_vecMapMenu, defaults.m_vecMapMenu);
  PadWithDefaults(m_vecOptionMenu, defaults.m_vecOptionMenu);
  PadWithDefaults(m_vecEntryModeName, defaults.m_vecEntryModeName);
  PadWithDefaults(m_vecIniKey, defaults.m_vecIniKey);
}

void cSystemData::CheckMenuBgm() {
  const cDatabase* db = CurrentData().database;
  // A null database counts as no music, so every menu number is reset to 0.
  const size_t bgmCount = db ? db->bgms.size() : 0;
  for (std::int32_t& n : m_vecMenuBgm) {
    // Negative numbers are out of range as well (compared unsigned).
    if (static_cast<std::uint32_t>(n) >= bgmCount) n = 0;
  }
}

int cSystemData::CountSetFlags(int mode) const {
  const cRankingRule& rule = CheckedAt(m_vecRankingRule, mode);
  if (!rule.on) return 0;
  int count = 0;
  // Counts the nonzero kinds. The default rules give 5 for modes 0 to 2 and 0 for mode 3, whose
  // rule is off.
  for (std::uint8_t kind : rule.kinds) count += kind != 0;
  return count;
}

bool cSystemData::TestRowValue(int item, int value, int maximum) const {
  const cStatusItem& s = CheckedAt(m_vecStatusItem, item);
  // Without percent, the raw value is compared to the threshold.
  if (!s.percent) return s.threshold >= value;
  // The comparison is done in double. Example with threshold 33 and maximum 90: a value of 30 is
  // 33.3 percent, so the test is false; a value of 29 is 32.2 percent, so it is true.
  return static_cast<double>(s.threshold) >= static_cast<double>(value) * 100.0 / maximum;
}

const char* cSystemData::FontFaceName() const {
  // Negative indices and 122 and above (122 is the table's empty end entry) fall back to face 60.
  int face = m_nFontFace >= 0 && m_nFontFace < kFontFaceCount ? m_nFontFace : kDefaultFontFace;
  return Sjis(FontNameTable[face]).c_str();
}
