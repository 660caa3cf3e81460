/*
 * Tests the shot record's file layout of 64 fields in 97 data bytes, its defaults and its round
 * trips. It also checks upgrades from older file versions, where fields are absent or derived,
 * validation of scale and hit effect, and the arithmetic of launch offsets. The pattern and motion
 * descriptor tables, and the move record's defaults and upgrades, are checked too. Offsets come
 * from kShotFieldBytes through ShotFieldOffset, so a change to the layout must change that table
 * as well.
 */
#include "data/event/shot.h"

#include <gtest/gtest.h>

#include <string>

#include "data/event/move.h"
#include "data/event/shot_tables.h"
#include "event_fixture.h"
#include "platform/os/text.h"

namespace {

using evtest::EventTest;
using evtest::ImageAt;
using evtest::ThroughVersion;

using ShotTest = EventTest;

// Bytes of the 64 fields in file order (three-value fields count 6).
constexpr int kShotFieldBytes[64] = {1, 1, 6, 1, 1, 1, 1, 2, 2, 1, 2, 1, 1, 2, 2, 2, 2, 1, 1, 2, 1, 1,
                                     1, 1, 1, 1, 1, 1, 6, 1, 1, 2, 2, 1, 2, 2, 2, 1, 2, 1, 1, 2, 2, 1,
                                     1, 1, 1, 1, 4, 2, 1, 2, 1, 2, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1};

// Adds the widths of all earlier fields, so field 3 starts at 1 + 1 = 2 and field 65 gives the
// total of 97.
std::size_t ShotFieldOffset(int field) {  // field numbered from 1
  std::size_t offset = 0;
  for (int i = 0; i < field - 1; ++i) offset += static_cast<std::size_t>(kShotFieldBytes[i]);
  return offset;
}

// The image is a 4-byte header, a 4-byte field count of 64, the 97 data bytes and a trailing
// 4-byte count of 0.
TEST_F(ShotTest, NewRecordDefaultsAndGoldenLayout) {
  ASSERT_EQ(ShotFieldOffset(65), 97u);
  cEdShot shot;
  std::vector<std::uint8_t> image = ImageAt(shot);
  // 64 arrays and 97 data bytes, no strings.
  ASSERT_EQ(image.size(), 4u + 4 + 97 + 4);
  EXPECT_EQ(evtest::U32At(image, 4), 64u);
  EXPECT_EQ(evtest::U32At(image, 4 + 4 + 97), 0u);
  // Every byte zero except the four defaults of 1: bMirrorAngle, bFlipOffsetX,
  // bUserGroup and nScale.
  std::vector<std::uint8_t> body(image.begin() + 8, image.begin() + 8 + 97);
  std::vector<std::size_t> ones;
  for (std::size_t i = 0; i < body.size(); ++i)
    if (body[i] != 0) ones.push_back(i);
  EXPECT_EQ(ones, (std::vector<std::size_t>{ShotFieldOffset(10), ShotFieldOffset(18), ShotFieldOffset(23),
                                            ShotFieldOffset(26)}));
  for (std::size_t i : ones) EXPECT_EQ(body[i], 1);
  // The power (field 49) lies little-endian at its offset.
  shot.nPower = 0x01020304;
  image = ImageAt(shot);
  EXPECT_EQ(evtest::U32At(image, 8 + ShotFieldOffset(49)), 0x01020304u);
  // Older layouts leave out the gated fields: 52 fields at version 157.
  EXPECT_EQ(evtest::U32At(ImageAt(shot, 157), 4), 52u);
}

// The image comparison also covers fields not checked one by one, such as nAimSlot.
TEST_F(ShotTest, FieldsSurviveARoundTrip) {
  cEdShot shot;
  shot.nFormation[2] = -7;
  shot.nMotionParam[1] = 999;
  shot.nPower = -999999;
  shot.nHitEffect = 11;
  shot.nHitTriggerKey = 3;
  shot.nAimSlot = 2;
  std::vector<std::uint8_t> image = ImageAt(shot);
  cEdShot loaded = ThroughVersion(shot, kDataVersion);
  EXPECT_EQ(loaded.nFormation[2], -7);
  EXPECT_EQ(loaded.nMotionParam[1], 999);
  EXPECT_EQ(loaded.nPower, -999999);
  EXPECT_EQ(loaded.nHitEffect, 11);
  EXPECT_EQ(loaded.nHitTriggerKey, 3);
  EXPECT_EQ(ImageAt(loaded), image);
}

// Each case writes the same record at an older version and reads it back. Below 158 bMirrorAngle
// reads 0. Below 212 bFollowScroll is taken from nMotion being nonzero, not from what is stored.
// Below 197 bCrushStopChara reads 1. Below 213 nAccel, and below 671 nRefKind, read 0 even though
// the record held 9 and 2. Below 636 bPierceBlockChara reads 1.
TEST_F(ShotTest, UpgradesOfOlderFiles) {
  struct Case {
    std::uint32_t version;
    int motion, followScroll;  // stored
    int wantMirror, wantFollow, wantCrushChara, wantAccel, wantPierceBlock, wantRefKind;
  } cases[] = {
      {157, 0, 1, 0, 0, 1, 0, 1, 0}, {158, 5, 0, 1, 1, 1, 0, 1, 0}, {196, 4, 0, 1, 1, 1, 0, 1, 0},
      {197, 0, 1, 1, 0, 0, 0, 1, 0}, {211, 0, 1, 1, 0, 0, 0, 1, 0}, {211, 5, 0, 1, 1, 0, 0, 1, 0},
      {212, 0, 1, 1, 1, 0, 0, 1, 0}, {213, 0, 1, 1, 1, 0, 9, 1, 0}, {635, 0, 1, 1, 1, 0, 9, 1, 0},
      {636, 0, 1, 1, 1, 0, 9, 0, 0}, {670, 0, 1, 1, 1, 0, 9, 0, 0}, {671, 0, 1, 1, 1, 0, 9, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    cEdShot stored;
    stored.nMotion = static_cast<std::int8_t>(c.motion);
    stored.bFollowScroll = static_cast<std::int8_t>(c.followScroll);
    stored.bMirrorAngle = 1;
    stored.bCrushStopHero = 1;
    stored.bCrushStopChara = 0;
    stored.nAccel = 9;
    stored.bPierceChara = 1;
    stored.bPierceBlockChara = 0;
    stored.nRefKind = 2;
    std::vector<std::uint8_t> bytes = ImageAt(stored, c.version);
    // Fields the file does not hold keep what the record held before.
    cEdShot loaded;
    loaded.nRefKind = 2;
    loaded.nAccel = 9;
    ASSERT_TRUE(evtest::LoadImage(loaded, bytes));
    EXPECT_EQ(loaded.bMirrorAngle, c.wantMirror);
    EXPECT_EQ(loaded.bFollowScroll, c.wantFollow);
    EXPECT_EQ(loaded.bCrushStopChara, c.wantCrushChara);
    EXPECT_EQ(loaded.nAccel, c.wantAccel);
    EXPECT_EQ(loaded.bPierceBlockChara, c.wantPierceBlock);
    EXPECT_EQ(loaded.nRefKind, c.wantRefKind);
  }
}

// The database has 12 effects, so hit effects 0 to 11 are kept and 12 or -1 become 0. A scale of 0
// or below becomes 1.
TEST_F(ShotTest, ValidationOfScaleAndHitEffect) {
  ASSERT_EQ(data.database.effects.size(), 12u);
  struct Case {
    int scale, effect, wantScale, wantEffect;
  } cases[] = {{0, 11, 1, 11}, {-128, 12, 1, 0}, {-1, -1, 1, 0}, {5, 0, 5, 0}, {127, 3, 127, 3}};
  for (const Case& c : cases) {
    cEdShot shot;
    shot.nScale = static_cast<std::int8_t>(c.scale);
    shot.nHitEffect = static_cast<std::int16_t>(c.effect);
    cEdShot loaded = ThroughVersion(shot, kDataVersion);
    EXPECT_EQ(loaded.nScale, c.wantScale) << c.scale;
    EXPECT_EQ(loaded.nHitEffect, c.wantEffect) << c.effect;
  }
}

// The offset is base plus index times step: 10 + 2 * 4 = 18, negated when the second argument is
// 1. X flips by default because bFlipOffsetX starts at 1, while Y flips only once bFlipOffsetY is
// set: 3 + 2 * 1 = 5 becomes -5.
TEST_F(ShotTest, LaunchOffsets) {
  cEdShot shot;
  shot.nOffsetX = 10;
  shot.nOffsetXStep = 4;
  shot.nOffsetY = 3;
  shot.nOffsetYStep = 1;
  EXPECT_EQ(shot.LaunchOffsetX(2, 1), -18);
  EXPECT_EQ(shot.LaunchOffsetX(2, 0), 18);
  EXPECT_EQ(shot.LaunchOffsetY(2, 1), 5);  // no Y flip by default
  shot.bFlipOffsetY = 1;
  EXPECT_EQ(shot.LaunchOffsetY(2, 1), -5);
}

// Both tables hold three descriptors per pattern or motion, at index kind * 3 + parameter. Unused
// slots have an empty label, and MotionKindNames ends with an empty entry at kMotionKinds.
TEST(ShotTables, DescriptorsOfPatternsAndMotions) {
  const cParamInfo& spread = FormationParamTable[2 * 3];
  EXPECT_EQ(std::string(spread.label), "角度");
  EXPECT_EQ(spread.minimum, 0);
  EXPECT_EQ(spread.maximum, 180);
  EXPECT_EQ(spread.defaultValue, 30);
  const cParamInfo& lines = FormationParamTable[3 * 3 + 1];
  EXPECT_EQ(std::string(lines.label), "列の数");
  EXPECT_EQ(lines.minimum, 1);
  EXPECT_EQ(lines.maximum, 50);
  EXPECT_EQ(FormationParamTable[5 * 3].defaultValue, 6);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(std::string(FormationParamTable[4 * 3 + i].label), "");
  EXPECT_EQ(MoveTypeParamTable[4 * 3 + 1].maximum, 999);
  EXPECT_EQ(MoveTypeParamTable[4 * 3 + 1].defaultValue, 999);
  EXPECT_EQ(std::string(MoveTypeParamTable[7 * 3 + 2].label), "対象勢力");
  EXPECT_EQ(MoveTypeParamTable[8 * 3 + 2].maximum, 359);
  EXPECT_EQ(std::string(MoveTypeParamTable[9 * 3].label), "軌道変更(hbl)");
  EXPECT_EQ(std::string(MoveTypeParamTable[9 * 3 + 1].label), "");
  EXPECT_EQ(std::string(MotionKindNames[kMotionKinds]), "");
  EXPECT_EQ(std::string(LaunchKindNames[5]), "包囲");
}

// A fresh move record has 33 fields. Older versions drop fields in steps: mirrorAngle is read from
// 158, distanceUnit from 159, keepFacing and commandAnime from 162, and targetSlot from 767.
// inertialTurn survives at every version.
TEST(Move, DefaultsAndUpgrades) {
  cEdMove fresh;
  EXPECT_EQ(fresh.inertialTurn, 1.0);
  EXPECT_EQ(fresh.speed, 10);
  EXPECT_EQ(fresh.mirrorAngle, 1);
  EXPECT_EQ(fresh.mirrorTargetX, 1);
  EXPECT_EQ(fresh.targetSlot, 0);
  EXPECT_EQ(evtest::U32At(ImageAt(fresh), 4), 33u);

  cEdMove stored;
  stored.mirrorAngle = 1;
  stored.keepFacing = 1;
  stored.commandAnime = 1;
  stored.distanceUnit = 1;
  stored.targetSlot = 3;
  stored.inertialTurn = 0.5;
  struct Case {
    std::uint32_t version;
    int mirror, unit, keepFacing, anime, slot;
  } cases[] = {{157, 0, 0, 0, 0, 0}, {158, 1, 0, 0, 0, 0}, {159, 1, 1, 0, 0, 0},
               {161, 1, 1, 0, 0, 0}, {162, 1, 1, 1, 1, 0}, {766, 1, 1, 1, 1, 0},
               {767, 1, 1, 1, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    cEdMove loaded = ThroughVersion(stored, c.version);
    EXPECT_EQ(loaded.mirrorAngle, c.mirror);
    EXPECT_EQ(loaded.distanceUnit, c.unit);
    EXPECT_EQ(loaded.keepFacing, c.keepFacing);
    EXPECT_EQ(loaded.commandAnime, c.anime);
    EXPECT_EQ(loaded.targetSlot, c.slot);
    EXPECT_EQ(loaded.inertialTurn, 0.5);
  }
}

}  // namespace
