/*
 * Checks cSystemData, the system-wide settings record, loaded inside a DataContext whose database
 * has five music entries. Reload writes a source at a chosen version with qmtest::ImageOf and
 * reads it into a default object. Each test thus shows which upgrades run for that version and how
 * short lists are padded. Other tests cover menu music against the database size, the font-face
 * table and its glyph families, the ranking and gauge helpers, MeasureTextLines, truncated and
 * corrupted images, and files of a newer version.
 */
#include "data/system/system_data.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/data_context.h"
#include "data/database/database.h"
#include "platform/dialog/glyphs.h"
#include "platform/os/text.h"
#include "support/record_bytes.h"
#include "support/temp_dir.h"

namespace {

// A context with a database of five music entries and its own system data.
struct SystemDataTest : ::testing::Test {
  cDatabase db;
  cSystemData system;
  DataContext context;
  std::unique_ptr<DataContextScope> scope;
  void SetUp() override {
    // Five entries make music indexes 0..4 valid for the menu-music test.
    db.bgms.resize(5);
    context.database = &db;
    context.systemData = &system;
    // The scope is made last, after both pointers are set. The unique_ptr lets it be built in
    // SetUp rather than when the fixture is constructed.
    scope = std::make_unique<DataContextScope>(context);
  }
  std::vector<std::uint8_t> Image(cSystemData& data, std::uint32_t version) {
    return qmtest::ImageOf(data, version);
  }
  bool LoadImage(cSystemData& data, const std::vector<std::uint8_t>& bytes) {
    return qmtest::LoadImage(data, bytes);
  }
  // Writes `source` at an old version and reads it into a default object.
  cSystemData Reload(cSystemData source, std::uint32_t version) {
    cSystemData loaded;
    EXPECT_TRUE(LoadImage(loaded, Image(source, version)));
    return loaded;
  }
};

TEST_F(SystemDataTest, Defaults) {
  ASSERT_EQ(system.m_vecText.size(), 29u);
  EXPECT_EQ(system.m_vecText[1], Sjis("ステージ"));
  EXPECT_EQ(system.m_vecText[27], Sjis("スペースキーで終了"));
  ASSERT_EQ(system.m_vecIniKey.size(), 10u);
  EXPECT_EQ(system.m_vecIniKey[0].key, "Direct3D");
  EXPECT_EQ(system.m_vecIniKey[0].number, 2);
  EXPECT_EQ(system.m_vecIniKey[8].kind, 1);
  EXPECT_EQ(system.m_vecTitleMenu.size(), 7u);
  EXPECT_EQ(system.m_vecOptionMenu[0].label, "");
  EXPECT_EQ(system.m_vecCarryOver[16], 1);
  EXPECT_EQ(system.m_vecCarryReset[12], 1);
  EXPECT_EQ(system.m_vecLives[3], 99);
  EXPECT_EQ(system.m_vecRankingRule[3].on, 0);
  EXPECT_EQ(system.m_nFontFace, 60);
  EXPECT_EQ(system.FontFaceName(), Sjis("ＭＳ Ｐゴシック"));
  // Entry 121 is the last named face and 122 is empty. The out-of-range test uses 122 for that
  // reason.
  EXPECT_EQ(std::string(FontNameTable[121]), "Sydnie");
  EXPECT_EQ(std::string(FontNameTable[122]), "");
  EXPECT_EQ(system.m_nDDDepth, 2);
}

TEST_F(SystemDataTest, RoundTripAtCurrentVersion) {
  system.m_strTitle = Sjis("星の冒険");
  system.m_bRule827 = 1;
  system.m_byTransparent[1] = 200;
  system.m_vecText[3] = Sjis("最高得点");
  system.m_vecMenuBgm = {1, 2, 3, 4};
  system.m_vecRankingRule[1].kinds = {1, 0, 1, 0, 0};
  system.m_vecMapMenu[2].enabled = 0;
  cSystemData back = Reload(system, CurrentVersion);
  EXPECT_EQ(back.m_strTitle, Sjis("星の冒険"));
  EXPECT_EQ(back.m_bRule827, 1);
  EXPECT_EQ(back.m_byTransparent[1], 200);
  EXPECT_EQ(back.m_vecText[3], Sjis("最高得点"));
  EXPECT_EQ(back.m_vecMenuBgm, (std::vector<std::int32_t>{1, 2, 3, 4}));
  // Rule 1 has kinds {1,0,1,0,0}, so two flags are counted.
  EXPECT_EQ(back.CountSetFlags(1), 2);
  EXPECT_EQ(back.m_vecMapMenu[2].enabled, 0);
  // Saving again gives the same bytes.
  EXPECT_EQ(Image(back, CurrentVersion), Image(system, CurrentVersion));
}

TEST_F(SystemDataTest, RecentVersionsTakeOnlyTheirUpgrades) {
  cSystemData source;
  source.m_bRule827 = 0;
  source.m_bRule822 = 0;
  source.m_bSlotSelect = 1;
  cSystemData back = Reload(source, 826);
  // Version 826 predates the 827 upgrade, which turns m_bRule827 on. The other two members keep
  // their stored values.
  EXPECT_EQ(back.m_bRule827, 1);
  EXPECT_EQ(back.m_bRule822, 0);
  EXPECT_EQ(back.m_bSlotSelect, 1);
  // From 827 on, the stored 0 is read back unchanged.
  for (std::uint32_t v : {827u, 828u, 829u}) EXPECT_EQ(Reload(source, v).m_bRule827, 0) << v;
}

TEST_F(SystemDataTest, AutoSaveTextsAreInsertedInto168Files) {
  cSystemData source;
  source.m_vecText.resize(26);
  for (int i = 0; i < 26; ++i) source.m_vecText[i] = "t" + std::to_string(i);
  // Two map-menu entries become four after the upgrades.
  source.m_vecMapMenu.resize(2);
  cSystemData back = Reload(source, 168);
  ASSERT_EQ(back.m_vecText.size(), 29u);
  // The three texts go in at 12; the later inserts at 8 and 9 move them to
  // 14..16, where the defaults have them.
  EXPECT_EQ(back.m_vecText[8], Sjis("残りHP"));
  EXPECT_EQ(back.m_vecText[13], "t11");
  EXPECT_EQ(back.m_vecText[14], Sjis("オートセーブＯＮ"));
  EXPECT_EQ(back.m_vecText[15], Sjis("オートセーブＯＦＦ"));
  EXPECT_EQ(back.m_vecText[16], Sjis("保存先が不明です！一度は「セーブ」して下さい！"));
  EXPECT_EQ(back.m_vecText[17], "t12");
  // Later upgrades insert at 22 and 23, then at 22; the old last entries fall off.
  EXPECT_EQ(back.m_vecText[22], Sjis("マップへ戻る"));
  EXPECT_EQ(back.m_vecText[23], Sjis("リトライ"));
  EXPECT_EQ(back.m_vecText[24], Sjis("マップへ戻る"));
  // Trace for t20: 20, then 23 after the three inserts at 12, 25 after the inserts at 8 and 9, 27
  // after 22 and 23, and 28 after the last insert at 22.
  EXPECT_EQ(back.m_vecText[28], "t20");
  ASSERT_EQ(back.m_vecMapMenu.size(), 4u);
  EXPECT_EQ(back.m_vecMapMenu[1].label, Sjis("オートセーブ"));
  EXPECT_EQ(back.m_vecMapMenu[1].enabled, 1);
  EXPECT_EQ(back.m_vecMapMenu[3].enabled, 0);  // new entries of the upgrade are disabled
}

TEST_F(SystemDataTest, IniKeyUpgrades) {
  for (auto [vsync, expected] : {std::pair{5, 2}, {2, 2}}) {
    cSystemData source;
    source.m_vecIniKey.resize(9);
    source.m_vecIniKey[2].number = vsync;  // becomes entry 3 after the insert at 0
    cSystemData back = Reload(source, 285);
    EXPECT_EQ(back.m_vecIniKey[0].key, "Direct3D");
    // A Direct3D key with number 1 is inserted at 0. A stored 5 and a stored 2 both read back as 2
    // at entry 3.
    EXPECT_EQ(back.m_vecIniKey[0].number, 1);
    EXPECT_EQ(back.m_vecIniKey[3].number, expected);
    EXPECT_EQ(back.m_vecIniKey[4].key, "D3D_FontCache");
    EXPECT_EQ(back.m_vecIniKey[5].key, "DD_FontCache");
    EXPECT_EQ(back.m_vecIniKey[6].key, "DD_VideoStretch");
    EXPECT_EQ(back.m_vecIniKey[9].key, "English");
  }
}

TEST_F(SystemDataTest, DroppedIntOfVersions221To259) {
  cSystemData source;
  source.m_bScrollFollow = 1;
  source.m_nDroppedValue = 77;
  source.m_bRescaleFeet = 0;
  source.RegisterFields(250);
  const size_t withDropped = source.Fields().size();
  source.RegisterFields(260);
  // Each RegisterFields call replaces the list rather than appending to it. Version 260 has
  // exactly one field fewer than 250.
  EXPECT_EQ(source.Fields().size() + 1, withDropped);
  for (std::uint32_t v : {220u, 250u, 260u}) {
    source.RegisterFields(v);
    bool has = false;
    for (const FIELD& f : source.Fields()) has = has || f.address == &source.m_nDroppedValue;
    // Only 250 among these registers the dropped int, so a 250 file carries one more word that
    // must be read past.
    EXPECT_EQ(has, v == 250) << v;
  }
  cSystemData back = Reload(source, 250);
  EXPECT_EQ(back.m_bScrollFollow, 1);
  EXPECT_EQ(back.m_bRescaleFeet, 1);  // upgrade 21
}

TEST_F(SystemDataTest, ComposedUpgradesFromAVeryOldFile) {
  cSystemData source;
  source.m_vecText.resize(20);
  source.m_vecCarryOver.assign(23, 7);
  cSystemData back = Reload(source, 100);
  EXPECT_EQ(back.m_bTestFlows, 0);
  EXPECT_EQ(back.m_bTitlePicture, 0);
  EXPECT_EQ(back.m_bMapBestScore, 1);
  EXPECT_EQ(back.m_bReplay, 1);
  // A file of version 100 runs every later upgrade in turn. Each assert below is one upgrade's
  // result.
  EXPECT_EQ(back.m_byTransparent[1], 177);
  EXPECT_EQ(back.m_vecInfiniteLives, (std::vector<std::int32_t>{0, 0, 0, 1}));
  EXPECT_EQ(back.m_nFontFace, 60);
  EXPECT_EQ(back.m_bPaletteCycle, 1);
  EXPECT_EQ(back.m_nColourCycle, 16);
  EXPECT_EQ(back.m_bRule637, 1);
  EXPECT_EQ(back.m_nDDDepth, 2);
  EXPECT_EQ(back.m_bPauseToMap, 0);
  EXPECT_EQ(back.m_bSlotSelect, 0);
  EXPECT_EQ(back.m_bRule827, 1);
  ASSERT_EQ(back.m_vecCarryOver.size(), 25u);
  // 23 sevens + two zeros, then 1 inserted at 16, 0 at 14, 0 at 9.
  EXPECT_EQ(back.m_vecCarryOver[9], 0);
  // Trace: the 1 inserted at 16 moves to 17 after the insert at 14, then to 18 after the one at 9.
  // The 0 at 14 moves to 15. The list is then cut back to 25.
  EXPECT_EQ(back.m_vecCarryOver[15], 0);
  EXPECT_EQ(back.m_vecCarryOver[18], 1);
  EXPECT_EQ(back.m_vecCarryReset, std::vector<std::uint8_t>(25, 0));
  EXPECT_EQ(back.m_vecStatusItem[2].threshold, 33);
  EXPECT_EQ(back.m_vecStatusItem[2].number, 1);  // before 204
  EXPECT_EQ(back.m_vecRankingRule[0].kinds[3], 0);
  ASSERT_EQ(back.m_vecText.size(), 29u);
  EXPECT_EQ(back.m_vecText[8], Sjis("残りHP"));
  EXPECT_EQ(back.m_vecEntryModeName.size(), 4u);

  EXPECT_EQ(Reload(source, 616).m_bRule637, 1);
  EXPECT_EQ(Reload(source, 617).m_bRule637, 0);
  // The m_bRule637 upgrade applies to files up to 616 only.
  EXPECT_EQ(Reload(source, 636).m_bRule637, 0);
}

TEST_F(SystemDataTest, ShortListsArePaddedWithDefaults) {
  cSystemData source;
  source.m_vecText.resize(3);
  source.m_vecTitleMenu.resize(2);
  source.m_vecLives = {3};
  source.m_vecSystemSound.resize(20, "x.wav");
  cSystemData back = Reload(source, CurrentVersion);
  ASSERT_EQ(back.m_vecText.size(), 29u);
  EXPECT_EQ(back.m_vecText[27], Sjis("スペースキーで終了"));
  EXPECT_EQ(back.m_vecTitleMenu.size(), 7u);
  // Missing entries come from the defaults: a single stored 3 gains 5, 5, 99.
  EXPECT_EQ(back.m_vecLives, (std::vector<std::int32_t>{3, 5, 5, 99}));
  EXPECT_EQ(back.m_vecSystemSound.size(), 20u);  // never cut
}

TEST_F(SystemDataTest, MenuMusicOutsideTheDatabaseReadsAsZero) {
  system.m_vecMenuBgm = {7, 4, -1, 5};
  cSystemData back = Reload(system, CurrentVersion);
  // Indexes outside 0..4 (7, −1 and 5) read as 0, and 4 is kept.
  EXPECT_EQ(back.m_vecMenuBgm, (std::vector<std::int32_t>{0, 4, 0, 0}));
}

TEST_F(SystemDataTest, RankingFlagsAndGaugeTest) {
  system.m_vecRankingRule[3].kinds = {1, 1, 0, 0, 0};
  // Rule 3 is off by default, so its two set kinds count as 0. Rule 0 counts all five.
  EXPECT_EQ(system.CountSetFlags(3), 0);
  EXPECT_EQ(system.CountSetFlags(0), 5);
  cStatusItem& hp = system.m_vecStatusItem[2];
  hp.percent = 1;
  hp.threshold = 33;
  // In percent mode, 33 of 100 is exactly the threshold and passes, while 34 fails. A maximum of 0
  // always fails.
  EXPECT_TRUE(system.TestRowValue(2, 33, 100));
  EXPECT_FALSE(system.TestRowValue(2, 34, 100));
  EXPECT_FALSE(system.TestRowValue(2, 5, 0));
  EXPECT_FALSE(system.TestRowValue(2, 0, 0));
  hp.percent = 0;
  // Without percent mode, the value 33 is compared directly and passes even with maximum 0.
  EXPECT_TRUE(system.TestRowValue(2, 33, 0));
}

TEST_F(SystemDataTest, FontFaceOutsideTheTableNamesTheDefault) {
  for (int face : {-1, 122, 1000}) {
    system.m_nFontFace = face;
    EXPECT_EQ(system.FontFaceName(), Sjis("ＭＳ Ｐゴシック"));
    // Out-of-range faces name the default without the stored index being changed.
    EXPECT_EQ(system.m_nFontFace, face);
  }
  system.m_nFontFace = 121;
  EXPECT_EQ(system.FontFaceName(), std::string("Sydnie"));
}

// The face names reach the glyph layer as the CP932 text it reads: each
// Windows face the player maps must find its own family, not the fallback.
TEST_F(SystemDataTest, MappedFontFacesResolveToTheirOwnFamilies) {
  const struct {
    const char* windowsName;
    const char* family;
  } faces[] = {
      {"ＭＳ ゴシック", "IPAGothic"},   {"ＭＳ Ｐゴシック", "IPAPGothic"},
      {"ＭＳ 明朝", "IPAMincho"},       {"ＭＳ Ｐ明朝", "IPAPMincho"},
      {"Arial", "Liberation Sans"},   {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
  };
  for (const auto& face : faces) {
    int index = -1;
    for (int i = 0; i < kFontFaceCount; ++i) {
      // The last matching index wins, and −1 remains if no entry has this name.
      if (std::string(FontNameTable[i]) == face.windowsName) index = i;
    }
    ASSERT_GE(index, 0) << face.windowsName;
    system.m_nFontFace = index;
    EXPECT_EQ(system.FontFaceName(), Sjis(face.windowsName)) << face.windowsName;
    EXPECT_EQ(platform::GlyphFace::MapFaceName(system.FontFaceName()), face.family) << face.windowsName;
  }
}

TEST_F(SystemDataTest, MeasureTextLines) {
  EXPECT_EQ(MeasureTextLines(320, 23, 2, 1), 264);
  // A zero third argument returns the first argument unchanged.
  EXPECT_EQ(MeasureTextLines(320, 16, 1, 0), 320 - 23 * 16 / 2);
  EXPECT_EQ(MeasureTextLines(320, 5, 0, 1), 320);
}

TEST_F(SystemDataTest, DamagedFilesFailCleanly) {
  const auto good = Image(system, CurrentVersion);
  // Every prefix, from 0 bytes up to one byte short, must fail.
  for (size_t size = 0; size < good.size(); ++size) {
    cSystemData back;
    EXPECT_FALSE(LoadImage(back, std::vector<std::uint8_t>(good.begin(), good.begin() + size)))
        << size;
  }
  // Every u32 word after the header replaced by a huge value: a count or a
  // length becomes impossible and fails; a plain value just loads.
  size_t failures = 0;
  // Starts at 4 so the leading version word stays intact.
  for (size_t at = 4; at + 4 <= good.size(); at += 4) {
    auto bytes = good;
    std::uint32_t huge = 0xFFFFFFF0;
    std::memcpy(&bytes[at], &huge, 4);
    cSystemData back;
    failures += LoadImage(back, bytes) ? 0 : 1;
  }
  // Only counts and lengths fail, so at least some words must, and more than ten are expected.
  EXPECT_GT(failures, 10u);
}

TEST_F(SystemDataTest, LoadFileAndNewerFile) {
  qmtest::TempDir dir;
  system.m_strTitle = "T";
  ASSERT_TRUE(system.SaveFile("System.dat"));
  cSystemData back;
  ASSERT_TRUE(back.LoadFile("System.dat"));
  EXPECT_EQ(back.m_strTitle, "T");
  dir.Write("New.dat", std::string("\x3E\x03\0\0", 4));
  EXPECT_FALSE(back.LoadFile("New.dat"));
  // A file holding only a version word is refused, and FileTooNew is set to 1.
  EXPECT_EQ(FileTooNew, 1);
}

}  // namespace
