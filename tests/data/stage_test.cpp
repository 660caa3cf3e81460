/*
 * Checks how cStageData is stored and read back at many format versions. MakeStage builds a stage
 * with something in every part. Most tests write it with ImageAt at a chosen version, sometimes
 * patch the bytes (found with std::search and written with PutU32), then load it with LoadImage
 * and compare members. Loading into `live` matters for some cases, because validation applies the
 * hit-check level to the context's live stage only. Other tests call validation, the hit-check
 * level, hero lookup and replay saving directly, or check that truncated images fail.
 */
#include "data/stage/stage_data.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <algorithm>

#include "defs_fixture.h"

namespace {

using defstest::DefsTest;
using defstest::Named;
using evtest::ImageAt;
using evtest::LoadImage;
using evtest::PutU32;
using evtest::U32At;

// A stage with something in every part; its hit-check level is applied so
// that its derived members are in their normal form.
cStageData MakeStage() {
  cStageData s;
  s.name = "hills";
  s.width = 30;
  s.height = 15;
  // xMax and yMax are width−1 and height−1, the highest values validation allows: width 30 gives
  // 29. A load therefore leaves them unchanged, which the byte-stable round trip depends on.
  s.xMax = 29;
  s.yMax = 14;
  s.music = 2;
  s.hitCheckLevel = 12;
  s.SetHitCheckLevel(12);
  s.setting31 = 0;
  s.resultLeaves = 1;
  s.heroSizes2[0] = 20;
  s.heroOptions2[0] = 7;
  s.rankings = {1, 0, 1, 1, 0};
  s.margins[1].Set(1, 0, 1, 0, 2, 3, 4, 5);
  s.blockPalette = Named<cEdBlock>(3);
  // Entry 0 of every palette goes back to its default on load, so it is default here too;
  // otherwise the reloaded image would differ from this one.
  s.blockPalette[0] = cEdBlock();
  s.blockPalette[1].graphic = 4;
  s.charaPalette = Named<cEdChara>(2);
  s.charaPalette[0] = cEdChara();
  s.itemPalette = Named<cEdItem>(2);
  s.itemPalette[0] = cEdItem();
  s.placedBlocks.resize(2);
  s.placedBlocks[1].x = 5;
  s.placedBlocks[1].graphic = 1;
  s.placedCharas.resize(2);
  s.placedCharas[1].op = 0;
  s.placedCharas[1].graphic = 1;
  s.placedCharas[1].x = 2;
  s.placedItems.resize(1);
  // Non-default background values make the per-version cases in the background test tell stored
  // values from scratch ones.
  s.backgrounds[0].picture = "bmp\\back\\sky.bmp";
  s.backgrounds[0].xRatio = 0.25;
  s.backgrounds[0].xOffset = 3.5;
  s.backgrounds[0].shown = 0;
  s.varNames.resize(3);
  s.varNames[2].name = "coins";
  return s;
}

struct StageTest : DefsTest {
  // Loads go to the live stage of the context, as the loader's do.
  cStageData& live = data.live;
};

TEST_F(StageTest, DefaultsOfAClearedStage) {
  // These constructor values are the ones old-version loads fall back on: setting31 1 is what a
  // 182 file reads, and the default rankings are all ones.
  cStageData s;
  EXPECT_EQ(s.frameRate, 60);
  EXPECT_EQ(s.timeLimit, 200);
  EXPECT_EQ(s.gravity, 0.4);
  EXPECT_EQ(s.hitCheckLevel, 10);
  EXPECT_EQ(s.setting31, 1);
  EXPECT_EQ(s.secondBanner, 1);
  EXPECT_EQ(s.charaSizes2[0], 12);
  EXPECT_EQ(s.shotSizes[7], 16);
  EXPECT_EQ(s.invincibility[2], 30);
  EXPECT_EQ(s.rankings, std::vector<std::int32_t>(5, 1));
  EXPECT_EQ(s.margins[3].bottomOn, 1);
  EXPECT_EQ(s.margins[4].right, 10);
  ASSERT_EQ(s.backgrounds.size(), 1u);
  EXPECT_EQ(s.backgrounds[0].fill, 1);
  EXPECT_EQ(s.blockPalette.size(), 1u);
  EXPECT_TRUE(s.placedCharas.empty());
}

TEST_F(StageTest, RoundTripAtTheCurrentVersionIsByteStable) {
  cStageData s = MakeStage();
  std::vector<std::uint8_t> image = ImageAt(s);
  EXPECT_EQ(U32At(image, image.size() - 4), kStageTrailer);
  // Loading into the live stage runs validation with the live stage's own level. MakeStage's
  // values must already be in validated form for the next comparison to hold.
  ASSERT_TRUE(LoadImage(live, image));
  EXPECT_EQ(live.name, "hills");
  EXPECT_EQ(live.rankings, s.rankings);
  EXPECT_EQ(live.margins[1].bottom, 5);
  EXPECT_EQ(live.blockPalette.size(), 3u);
  EXPECT_EQ(live.placedBlocks[1].x, 5);
  EXPECT_EQ(live.placedCharas.size(), 2u);
  EXPECT_EQ(live.backgrounds[0].xOffset, 3.5);
  EXPECT_EQ(live.varNames[2].name, "coins");
  // Saving the loaded stage must reproduce the first image exactly, so nothing is normalised
  // differently on load.
  EXPECT_EQ(ImageAt(live), image);
}

// Members 31 and 32 are stored in this order although the record has them
// the other way round; before 183 and 184 they are not stored.
TEST_F(StageTest, SettingsThirtyOneAndThirtyTwoInFileOrder) {
  cStageData s = MakeStage();
  s.setting31 = 0x31;
  s.resultLeaves = 0x32;
  std::vector<std::uint8_t> image = ImageAt(s);
  // Arrays from byte 8: 20 ints, gravity, level, passes, music, loop, keep,
  // priorities, settings 29 and 30.
  EXPECT_EQ(U32At(image, 8 + 120), 0x31u);
  EXPECT_EQ(U32At(image, 8 + 124), 0x32u);
  struct Case {
    std::uint32_t version;
    int setting31, resultLeaves;
  } cases[] = {{182, 1, 0}, {183, 0x31, 0}, {184, 0x31, 0x32}};
  for (const Case& c : cases) {
    cStageData loaded;
    // The writer drops members the version lacks, so this one source yields each older layout.
    ASSERT_TRUE(LoadImage(loaded, ImageAt(s, c.version)));
    EXPECT_EQ(loaded.setting31, c.setting31) << c.version;
    EXPECT_EQ(loaded.resultLeaves, c.resultLeaves) << c.version;
  }
}

TEST_F(StageTest, UpgradesOfOldFiles) {
  cStageData s = MakeStage();
  s.heroSizes2[1] = 30;
  s.charaSizes2[0] = 9;
  s.musicLoop = 0;
  s.keepMusic = 1;
  s.secondBanner = 1;
  s.heroHitList[4] = 2;
  s.rankings = {1, 1, 1, 1, 1};

  cStageData v150;
  ASSERT_TRUE(LoadImage(v150, ImageAt(s, 150)));
  EXPECT_EQ(v150.heroSizes3[0], 20);  // from hero sizes 2 as stored
  EXPECT_EQ(v150.heroSizes3[1], 30);
  EXPECT_EQ(v150.charaSizes3[0], 9);
  EXPECT_EQ(v150.heroOptions2[0], 0);
  EXPECT_EQ(v150.heroOptions2[1], 0);
  EXPECT_EQ(v150.charaOptions2[0], 0);
  EXPECT_EQ(v150.musicLoop, 1);
  // All five rankings were saved as one, but only three come back as one at 150. The last two are
  // set by the loader, not read from the file.
  EXPECT_EQ(v150.rankings, (std::vector<std::int32_t>{1, 1, 1, 0, 0}));
  EXPECT_EQ(v150.keepMusic, 0);
  EXPECT_EQ(v150.heroBox[1], 24);
  // A stored 2 reads as 5 at version 150, while 700 keeps it. The value is replaced for old files.
  EXPECT_EQ(v150.heroHitList[4], 5);
  EXPECT_EQ(v150.charaBox[1], 30);
  EXPECT_EQ(v150.charaBoxPlace[1], 1);
  EXPECT_EQ(v150.secondBanner, 0);
  // The three stored names are padded to kStageVarNameCount.
  EXPECT_EQ(v150.varNames.size(), kStageVarNameCount);

  cStageData v700;
  ASSERT_TRUE(LoadImage(v700, ImageAt(s, 700)));
  ASSERT_EQ(v700.varNames.size(), kStageVarNameCount);
  EXPECT_EQ(v700.varNames[2].name, "coins");
  EXPECT_EQ(v700.heroOptions2[0], 7);
  EXPECT_EQ(v700.heroHitList[4], 2);
  EXPECT_EQ(v700.secondBanner, 1);

  cStageData v754;
  ASSERT_TRUE(LoadImage(v754, ImageAt(s, 754)));
  // At 754 the stored list of three is taken as is, with no padding, while 700 still pads.
  EXPECT_EQ(v754.varNames.size(), 3u);
}

// The trailer is written and read from 173 on; a file that ends before it
// is damaged.
TEST_F(StageTest, TrailerFromVersion173) {
  cStageData s = MakeStage();
  std::vector<std::uint8_t> v172 = ImageAt(s, 172);
  std::vector<std::uint8_t> v173 = ImageAt(s, 173);
  // The four extra bytes at 173 are the trailer word.
  EXPECT_EQ(v173.size(), v172.size() + 4);
  cStageData loaded;
  EXPECT_TRUE(LoadImage(loaded, v172));
  PutU32(v173, v173.size() - 4, 42);  // read and ignored
  EXPECT_TRUE(LoadImage(loaded, v173));
  v173.resize(v173.size() - 4);
  // The same content loads at 172. Without its trailer, a 173 image is refused as damaged.
  EXPECT_FALSE(LoadImage(loaded, v173));
}

TEST_F(StageTest, RemovalAreasBefore125StoreOnlyTheLeftSwitch) {
  cStageData s = MakeStage();
  s.margins[0].Set(1, 1, 1, 1, 6, 7, 8, 9);
  cStageData loaded;
  ASSERT_TRUE(LoadImage(loaded, ImageAt(s, 124)));
  EXPECT_EQ(loaded.margins[0].leftOn, 1);
  EXPECT_EQ(loaded.margins[0].rightOn, 0);  // the cleared area's own value
  EXPECT_EQ(loaded.margins[0].bottom, 9);
  EXPECT_EQ(loaded.margins[3].rightOn, 1);
  // From 125 every switch is stored, so rightOn keeps the 1 set above.
  ASSERT_TRUE(LoadImage(loaded, ImageAt(s, 125)));
  EXPECT_EQ(loaded.margins[0].rightOn, 1);
}

TEST_F(StageTest, BackgroundsOfOldFilesReadScratchValues) {
  cStageData s = MakeStage();
  cStageBg& bg = s.backgrounds[0];
  bg.xRatio = 2.5;
  bg.yRatio = 3.5;
  bg.xAuto = 1;
  bg.xOffset = 7;
  bg.fillColour = 33;
  struct Case {
    std::uint32_t version;
    double xRatio;
    int xAuto;
    double xOffset;
    int shown;
  } cases[] = {{60, 0.1, 0, 0, 1}, {61, 2.5, 1, 0, 1}, {62, 2.5, 1, 7, 0}};
  for (const Case& c : cases) {
    cStageData loaded;
    ASSERT_TRUE(LoadImage(loaded, ImageAt(s, c.version))) << c.version;
    const cStageBg& got = loaded.backgrounds[0];
    EXPECT_EQ(got.xRatio, c.xRatio) << c.version;
    EXPECT_EQ(got.xAuto, c.xAuto) << c.version;
    EXPECT_EQ(got.xOffset, c.xOffset) << c.version;
    EXPECT_EQ(got.shown, c.shown) << c.version;
    EXPECT_EQ(got.fillColour, 33);
    EXPECT_EQ(got.picture, "bmp\\back\\sky.bmp");
  }
}

TEST_F(StageTest, EntryZeroOfPalettesIsResetPlacedObjectsAreNot) {
  cStageData s = MakeStage();
  s.charaPalette[0].maxHp = 55;
  s.placedCharas[0].maxHp = 55;
  cStageData loaded;
  ASSERT_TRUE(LoadImage(loaded, ImageAt(s)));
  // 55 was saved for both, but the palette's entry 0 is reset to the default 10 on load; the
  // placed character keeps 55.
  EXPECT_EQ(loaded.charaPalette[0].maxHp, 10);
  EXPECT_EQ(loaded.placedCharas[0].maxHp, 55);

  s.blockPalette.clear();
  // Saving fills a short list up: write the empty lists by hand.
  std::vector<std::uint8_t> image = ImageAt(s);
  const std::vector<std::uint8_t> twoBlocks = {2, 0, 0, 0, 18, 0, 0, 0};
  auto at = std::search(image.begin(), image.end(), twoBlocks.begin(), twoBlocks.end());
  ASSERT_NE(at, image.end());
  // The block palette: count 2 and two default bodies; make it empty.
  cEdBlock defaultBlock;
  // The size of one stored block body is taken from a default block's image minus its four-byte
  // extra word.
  const std::size_t body = ImageAt(defaultBlock).size() - 4;
  const auto from = static_cast<std::size_t>(at - image.begin());
  // With the count set to 0 and both bodies removed, the image now holds an empty block palette.
  PutU32(image, from, 0);
  image.erase(image.begin() + static_cast<std::ptrdiff_t>(from + 4),
              image.begin() + static_cast<std::ptrdiff_t>(from + 4 + 2 * body));
  ASSERT_TRUE(LoadImage(loaded, image));
  // An empty stored palette loads as two unnamed entries, not zero.
  EXPECT_EQ(loaded.blockPalette.size(), 2u);
  EXPECT_EQ(loaded.blockPalette[0].name, "");
  EXPECT_EQ(loaded.blockPalette[1].name, "");
}

// Each placed element follows a u32 that the reader skips, whatever it holds.
TEST_F(StageTest, WordBeforeEachPlacedElementIsIgnored) {
  cStageData s = MakeStage();
  s.placedBlocks.resize(1);
  s.placedBlocks[0].graphic = 3;
  std::vector<std::uint8_t> image = ImageAt(s);
  // count 1, the word 0, then the block's array count 18.
  const std::vector<std::uint8_t> pattern = {1, 0, 0, 0, 0, 0, 0, 0, 18, 0, 0, 0};
  auto at = std::search(image.begin(), image.end(), pattern.begin(), pattern.end());
  ASSERT_NE(at, image.end());
  // The block's graphic 3 still loads after a nonzero value is written over the word after the
  // count.
  PutU32(image, static_cast<std::size_t>(at - image.begin()) + 4, 0xDEADBEEF);
  cStageData loaded;
  ASSERT_TRUE(LoadImage(loaded, image));
  ASSERT_EQ(loaded.placedBlocks.size(), 1u);
  EXPECT_EQ(loaded.placedBlocks[0].graphic, 3);
}

TEST_F(StageTest, ValidationClampsScrollLimitsAndFrameRate) {
  cStageData s = MakeStage();
  s.xMax = 40;
  s.xMin = 12;
  s.yMin = 3;
  s.yMax = 20;
  s.frameRate = 0;
  s.music = static_cast<std::int32_t>(evtest::kBgms);
  ASSERT_TRUE(LoadImage(live, ImageAt(s)));
  // With width 30 and height 15, xMax 40 becomes 29 and yMax 20 becomes 14. Zero frame rate falls
  // back to 60, and music equal to kBgms, one past the last entry, reads as 0.
  EXPECT_EQ(live.xMax, 29);
  EXPECT_EQ(live.xMin, 10);
  EXPECT_EQ(live.yMin, 0);
  EXPECT_EQ(live.yMax, 14);
  EXPECT_EQ(live.frameRate, 60);
  EXPECT_EQ(live.music, 0);
}

// Sizes from a damaged file: the limits are lowered toward the extreme
// size without wrapping (the set-up then refuses such a stage).
TEST_F(StageTest, ValidationOfExtremeSizesDoesNotWrap) {
  struct Case {
    std::int32_t width, height, xMin, xMax, yMin, yMax;
  } cases[] = {
      {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
      {INT32_MIN + 5, INT32_MIN + 5, INT32_MIN, INT32_MIN + 4, INT32_MIN, INT32_MIN + 4},
      {INT32_MAX, INT32_MAX, 7, 7, 7, 7},
  };
  for (const Case& c : cases) {
    cStageData s;
    s.width = c.width;
    s.height = c.height;
    s.xMin = s.xMax = s.yMin = s.yMax = 7;
    s.Validate();
    EXPECT_EQ(s.xMin, c.xMin) << c.width;
    EXPECT_EQ(s.xMax, c.xMax) << c.width;
    EXPECT_EQ(s.yMin, c.yMin) << c.height;
    EXPECT_EQ(s.yMax, c.yMax) << c.height;
  }
}

TEST_F(StageTest, HitCheckLevels) {
  struct Case {
    int level, storedLevel, subSteps;
    double limit, perStep;
  } cases[] = {
      {15, 15, 5, 60, 12}, {5, 5, 5, 30, 6},  {1, 1, 1, 6, 6},     {10, 10, 10, 60, 6},
      {11, 11, 1, 60, 60}, {19, 19, 9, 60, 60.0 / 9},
      {0, 1, 1, 6, 6},     {-4, 1, 1, 6, 6},  {25, 19, 9, 60, 60.0 / 9},  // kept within 1..19
  };
  for (const Case& c : cases) {
    cStageData s;
    s.gravity = 0.5;
    s.SetHitCheckLevel(c.level);
    EXPECT_EQ(s.hitCheckLevel, c.storedLevel) << c.level;
    EXPECT_EQ(s.subSteps, c.subSteps) << c.level;
    // speedLimit and derivedCount scale with sub-steps (6× and 8×). Gravity per sub-step divides
    // by their square: for level 15, 0.5/25 = 0.02.
    EXPECT_EQ(s.speedLimit, 6 * c.subSteps);
    EXPECT_EQ(s.derivedCount, 8 * c.subSteps);
    EXPECT_EQ(s.speedLimitD, c.limit) << c.level;
    EXPECT_DOUBLE_EQ(s.limitPerSubStep, c.perStep) << c.level;
    EXPECT_DOUBLE_EQ(s.gravityPerSubStep, 0.5 / (c.subSteps * c.subSteps));
  }
  // Validation applies the live stage's own level to the live stage only.
  live.hitCheckLevel = 3;
  cStageData other;
  other.hitCheckLevel = 7;
  other.Validate();
  EXPECT_EQ(live.subSteps, 3);
  // A fresh stage starts with subSteps 0. Validating `other` leaves its own derived members
  // untouched yet updates `live` from level 3.
  EXPECT_EQ(other.subSteps, 0);
}

TEST_F(StageTest, FindHero) {
  cStageData s;
  EXPECT_EQ(s.FindHeroIndex(), -1);
  s.placedCharas.resize(4);
  // Neither op 0 without a graphic nor a graphic with the default op counts as a hero.
  s.placedCharas[0].op = 0;  // no graphic
  s.placedCharas[1].graphic = 1;  // computer
  EXPECT_FALSE(s.HasHero());
  s.placedCharas[3].op = 0;
  s.placedCharas[3].graphic = 2;
  EXPECT_EQ(s.FindHeroIndex(), 3);
  s.placedCharas[2] = s.placedCharas[3];
  // Two heroes: the lower index wins.
  EXPECT_EQ(s.FindHeroIndex(), 2);
}

// The replay's stage part: settings as loaded, palettes and placed objects
// of the live stage; read back with the stage loader.
TEST_F(StageTest, SaveForReplayReadsBack) {
  cStageData snapshot = MakeStage();
  snapshot.timeLimit = 99;
  snapshot.varNames[1].name = "snap";
  live = MakeStage();
  live.timeLimit = 5;
  live.varNames[1].name = "live";
  live.placedItems.resize(3);
  live.placedItems[2].graphic = 8;
  auto file = cRecordFile::ForWriting(kDataVersion);
  // Settings such as timeLimit and varNames come from the snapshot given, lists such as
  // placedItems from the stage called on.
  ASSERT_TRUE(live.SaveForReplay(*file, snapshot));
  std::vector<std::uint8_t> bytes = file->Bytes();
  EXPECT_EQ(U32At(bytes, bytes.size() - 4), kStageTrailer);
  cStageData replayed;
  ASSERT_TRUE(LoadImage(replayed, bytes));
  EXPECT_EQ(replayed.timeLimit, 99);
  EXPECT_EQ(replayed.varNames[1].name, "snap");
  ASSERT_EQ(replayed.placedItems.size(), 3u);
  EXPECT_EQ(replayed.placedItems[2].graphic, 8);
  // The whole image must equal the snapshot with the live placed items. The palettes match because
  // both stages come from MakeStage.
  EXPECT_EQ(ImageAt(replayed), [&] {
    cStageData expected = snapshot;
    expected.placedItems = live.placedItems;
    return ImageAt(expected);
  }());
}

TEST_F(StageTest, DamagedFilesFailCleanly) {
  cStageData made = MakeStage();
  std::vector<std::uint8_t> image = ImageAt(made);
  cStageData s;
  // The cuts fall in the header, a third, half, and just before the trailer. The same `s` is
  // reused, so each failure starts from the last partial state.
  for (std::size_t cut : {std::size_t{5}, image.size() / 3, image.size() / 2, image.size() - 5}) {
    std::vector<std::uint8_t> shortImage(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_FALSE(LoadImage(s, shortImage)) << cut;
    s.Validate();  // a partly read stage stays safe to validate and save
    EXPECT_FALSE(ImageAt(s).empty());
  }
}

}  // namespace
