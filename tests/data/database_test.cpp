/*
 * Tests cDatabase: saving its list files at a chosen version, loading them back, and the upgrades,
 * failures and clamps applied during Load. Most tests run Write, which calls SaveFiles, into
 * data/database under a TempDir, then call Load on a fresh database and compare lists. The files
 * on disk and the global FileTooNew are shared between steps inside a test. DatabaseRecords covers
 * single records through ImageOf and LoadImage, with no files involved.
 */
#include "data/database/database.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "data/data_context.h"
#include "platform/os/text.h"
#include "support/record_bytes.h"
#include "support/temp_dir.h"

namespace {

using qmtest::ImageOf;
using qmtest::Le32;
using qmtest::LoadImage;

// A small database with something in every list.
cDatabase SampleDatabase() {
  // The values differ from the upgrade defaults (volume 80, reserved 6, zero roughness params), so
  // old-version loads show which upgrades ran.
  cDatabase db;
  db.animeSets[0].name = Sjis("勇者");
  db.animeSets[0].offset3 = 12;
  db.animes.resize(3);
  db.animes[2].name = "jump";
  db.animes[2].frames = {cEdAnimeFrame(), cEdAnimeFrame()};
  db.animes[2].frames[1].cell = 9;
  db.animes[2].kept1 = 7;
  db.bmpCharaExc[1].file = "bmp\\boss.bmp";
  db.bmpCharaExc[1].largeCells = 1;
  db.bmpCharaExc[1].cellWidth = 4;
  db.swordTypes.resize(3);
  db.swordTypes[2].parts.resize(2);
  db.swordTypes[2].parts[1].mirrorY = 1;
  db.swordTypes[2].reserved = 5;
  db.effects[1].frames = {cEdEffectFrame(), cEdEffectFrame()};
  db.effects[1].frames[0].cell = 3;
  db.effects[1].frames[0].duration = 2;
  db.effects[1].frames[1].cell = 4;
  db.effects[1].reserved = 6;
  db.charaEffects[1].kind = 4;
  db.charaEffects[1].param[0] = 10;
  db.charaEffects[1].param[1] = 0;
  db.charaEffects[1].param[2] = 30;
  db.charaEffects[1].param[4] = 0;
  db.scrEffects[1].kind = 10;
  db.scrEffects[1].param[0] = 5;
  db.scrEffects[1].param[3] = 0;
  db.pictures[1].name = Sjis("看板");
  db.sounds[1].file = "wave\\jump.wav";
  db.bgms[1].volume = 80;
  db.bgms[1].file = "bgm\\field.mid";
  return db;
}

struct DatabaseFiles : ::testing::Test {
  qmtest::TempDir dir;
  // SaveFiles and Load use the relative folder data/database, so it is made before each test.
  void SetUp() override { std::filesystem::create_directories("data/database"); }
  void Write(cDatabase db, std::uint32_t version) {
    // The ASSERT only returns from Write, so a failed save lets the calling test carry on.
    ASSERT_TRUE(db.SaveFiles(DataFolder::kData, version));
  }
};

TEST_F(DatabaseFiles, RoundTripAtCurrentVersion) {
  Write(SampleDatabase(), CurrentVersion);
  cDatabase db;
  ASSERT_TRUE(db.Load());
  ASSERT_EQ(db.animes.size(), 3u);
  EXPECT_EQ(db.animeSets[0].name, Sjis("勇者"));
  EXPECT_EQ(db.animeSets[0].animations.size(), 4u);
  EXPECT_EQ(db.animeSets[0].offset3, 12);
  EXPECT_EQ(db.animes[0].name, Sjis("なし"));
  EXPECT_EQ(db.animes[2].frames[1].cell, 9);
  EXPECT_EQ(db.animes[2].kept1, 7);
  // CellsPerRow is 16 / cellWidth, so a width of 4 gives 4.
  EXPECT_EQ(db.bmpCharaExc[1].CellsPerRow(), 4);
  EXPECT_EQ(db.swordTypes.size(), 3u);
  EXPECT_EQ(db.swordTypes[2].parts[1].mirrorY, 1);
  EXPECT_EQ(db.swordTypes[2].reserved, 5);
  EXPECT_EQ(db.effects[1].frames.size(), 2u);
  EXPECT_EQ(db.effects[1].reserved, 6);
  // The cases show the roughness params staying 0 at 813 and above, but set to 2 and 8 at 510 and
  // below.
  EXPECT_EQ(db.charaEffects[1].param[4], 0);  // no roughness upgrade at 829
  EXPECT_EQ(db.pictures[1].name, Sjis("看板"));
  EXPECT_EQ(db.sounds[1].file, "wave\\jump.wav");
  EXPECT_EQ(db.bgms[1].volume, 80);
  EXPECT_EQ(db.charaEffects[0].kind, 0);
  EXPECT_EQ(db.scrEffects[0].kind, 0);
}

TEST_F(DatabaseFiles, OldVersionsTakeTheirUpgrades) {
  struct Case {
    std::uint32_t version;
    size_t swordTypes;
    int volume, effectReserved, waveRoughness, circleRoughness, offset3;
  } cases[] = {
      {827, 128, 80, 6, 0, 0, 12},  {813, 128, 100, 6, 0, 0, 12}, {510, 128, 100, 6, 2, 8, 12},
      {153, 128, 100, 6, 2, 8, 12}, {152, 128, 100, 0, 2, 8, 12}, {150, 128, 100, 0, 2, 8, 12},
      {118, 128, 100, 0, 2, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    Write(SampleDatabase(), c.version);
    cDatabase db;
    ASSERT_TRUE(db.Load());
    // Every version here is below 828, so the three stored types come back as 128.
    EXPECT_EQ(db.swordTypes.size(), c.swordTypes);
    EXPECT_EQ(db.swordTypes[2].parts.size(), 2u);
    // The padded entries each hold one part with duration 1 and mirrorX 1.
    EXPECT_EQ(db.swordTypes[127].parts.size(), 1u);
    EXPECT_EQ(db.swordTypes[127].parts[0].duration, 1);
    EXPECT_EQ(db.swordTypes[127].parts[0].mirrorX, 1);
    // At 813 and below no volume is stored (see GoldenImages), and 100 comes back. Effect reserved
    // is lost at 152 and below, and offset3 at 118.
    EXPECT_EQ(db.bgms[1].volume, c.volume);
    EXPECT_EQ(db.effects[1].reserved, c.effectReserved);
    EXPECT_EQ(db.charaEffects[1].param[4], c.waveRoughness);
    EXPECT_EQ(db.scrEffects[1].param[3], c.circleRoughness);
    EXPECT_EQ(db.animeSets[0].offset3, c.offset3);
  }
}

TEST_F(DatabaseFiles, SwordTypesAreCutTo128BeforeVersion828) {
  cDatabase many = SampleDatabase();
  many.swordTypes.resize(200);
  many.swordTypes[127].name = "last";
  Write(many, 827);
  cDatabase db;
  ASSERT_TRUE(db.Load());
  // Before 828 the first 128 of the 200 types survive, including the one at index 127.
  EXPECT_EQ(db.swordTypes.size(), 128u);
  EXPECT_EQ(db.swordTypes[127].name, "last");
  Write(many, 828);
  ASSERT_TRUE(db.Load());
  EXPECT_EQ(db.swordTypes.size(), 200u);
}

TEST_F(DatabaseFiles, AnimationSetsBefore128GetFourAnimations) {
  for (size_t stored : {2u, 6u}) {
    cDatabase sample = SampleDatabase();
    sample.animeSets[0].animations.resize(stored);
    for (size_t i = 0; i < stored; ++i) sample.animeSets[0].animations[i].name = "a" + std::to_string(i);
    for (std::uint32_t version : {127u, 128u}) {
      SCOPED_TRACE(std::to_string(stored) + " at " + std::to_string(version));
      Write(sample, version);
      cDatabase db;
      ASSERT_TRUE(db.Load());
      const auto& anims = db.animeSets[0].animations;
      if (version == 128) {
        ASSERT_EQ(anims.size(), stored);
        EXPECT_EQ(anims.back().name, "a" + std::to_string(stored - 1));
        continue;
      }
      // Before 128 both 2 and 6 stored animations become 4: stored entry 1 is kept and entries 2
      // and 3 get fixed names.
      ASSERT_EQ(anims.size(), 4u);
      EXPECT_EQ(anims[1].name, "a1");
      EXPECT_EQ(anims[2].name, Sjis("飛行"));
      EXPECT_EQ(anims[3].name, Sjis("飛行移動"));
    }
  }
}

TEST_F(DatabaseFiles, AnimeBefore55KeepsTheSmallFieldDefaults) {
  Write(SampleDatabase(), 54);
  cDatabase db;
  ASSERT_TRUE(db.Load());
  // At 54 the stored kept1 of 7 is not read, and all three fields keep their defaults.
  EXPECT_EQ(db.animes[2].kept1, 0);
  EXPECT_EQ(db.animes[2].kept2, 1);
  EXPECT_EQ(db.animes[2].kept3, 0);
}

TEST_F(DatabaseFiles, FailuresStopTheLoadAndKeepWhatWasRead) {
  cDatabase sample = SampleDatabase();
  Write(sample, CurrentVersion);
  std::filesystem::remove("data/database/Anime.dat");
  cDatabase db;
  db.bmpCharaExc.resize(5);
  // Load stops at the missing Anime file. Animation sets read earlier are kept, and bmpCharaExc,
  // never opened, keeps its size of 5.
  EXPECT_FALSE(db.Load());
  EXPECT_EQ(db.animeSets[0].name, Sjis("勇者"));  // read before the failure
  EXPECT_EQ(db.bmpCharaExc.size(), 5u);            // never opened
  EXPECT_EQ(FileTooNew, 0);

  Write(sample, CurrentVersion);
  // The header version is above what Load accepts, so Load fails and sets FileTooNew to 1.
  dir.Write("data/database/Effect.dat", std::string("\x3E\x03\0\0\0\0\0\0", 8));  // 830
  EXPECT_FALSE(db.Load());
  EXPECT_EQ(FileTooNew, 1);
}

TEST_F(DatabaseFiles, DamagedFilesFailCleanly) {
  Write(SampleDatabase(), CurrentVersion);
  const std::string good = dir.Read("data/database/SwordType.dat");
  auto patch = [&](size_t at, std::uint32_t value) {
    std::string bytes = good;
    std::memcpy(&bytes[at], &value, 4);
    return bytes;
  };
  // Version, element count, then the first element: N, reserved, M, 3 strings, parts count.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"version only", good.substr(0, 4)},
      {"huge element count", patch(4, 0xFFFFFFFF)},
      {"too many arrays", patch(8, 2)},
      {"too many strings", patch(16, 4)},
      {"huge string", patch(20, 0x7FFFFFFF)},
      {"huge part count", patch(32, 0x40000000)},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    dir.Write("data/database/SwordType.dat", bytes);
    cDatabase db;
    EXPECT_FALSE(db.Load());
  }
  // Every truncation in steps of 7 bytes must fail rather than load partially.
  for (size_t size = 0; size < good.size(); size += 7) {
    dir.Write("data/database/SwordType.dat", good.substr(0, size));
    cDatabase db;
    EXPECT_FALSE(db.Load()) << size;
  }
}

TEST_F(DatabaseFiles, EmptyEffectListsGetANoneEntry) {
  cDatabase sample = SampleDatabase();
  sample.charaEffects.clear();
  sample.scrEffects.clear();
  Write(sample, CurrentVersion);
  cDatabase db;
  ASSERT_TRUE(db.Load());
  // An empty list comes back as a single entry of kind 0.
  ASSERT_EQ(db.charaEffects.size(), 1u);
  EXPECT_EQ(db.charaEffects[0].kind, 0);
  ASSERT_EQ(db.scrEffects.size(), 1u);
  EXPECT_EQ(db.scrEffects[0].kind, 0);
}

TEST(DatabaseRecords, GoldenImages) {
  cEdBgm bgm;
  bgm.reserved = 3;
  bgm.volume = 90;
  bgm.name = "b";
  auto expected = Le32({829, 2, 3, 90, 2, 2});
  expected.insert(expected.end(), {'b', 0});
  expected.insert(expected.end(), {1, 0, 0, 0});
  // Below 814 the volume disappears from the image and the integer count word falls from 2 to 1.
  // At 150 the image is 4 + 4 + 4 + 6 + 4 = 22 bytes.
  EXPECT_EQ(ImageOf(bgm, 829), expected);
  // Before 814 there is no volume, before 151 no reserved integer.
  EXPECT_EQ(ImageOf(bgm, 813), [] {
    auto e = Le32({813, 1, 3, 2, 2});
    e.insert(e.end(), {'b', 0, 1, 0, 0, 0});
    return e;
  }());
  EXPECT_EQ(ImageOf(bgm, 150).size(), 4u + 4 + 4 + (4 + 2) + 4);

  cEdEffect effect;
  effect.frames[0].cell = 5;
  auto e = Le32({829, 4, 0, 32, 32, 0, 2, 1, 1, 1, 2, 5, 1, 0});
  EXPECT_EQ(ImageOf(effect, 829), e);
}

TEST(DatabaseRecords, LargeCellWidthIsClampedOnLoad) {
  // With largeCells set, widths are clamped to 1..16 on load. A width of 3 gives 16 / 3 = 5 cells
  // per row.
  for (auto [stored, expected] : {std::pair{0, 1}, {-5, 1}, {17, 16}, {3, 3}}) {
    cEdBmpCharaExc pic;
    pic.largeCells = 1;
    pic.cellWidth = stored;
    cEdBmpCharaExc back;
    ASSERT_TRUE(LoadImage(back, ImageOf(pic, 829)));
    EXPECT_EQ(back.cellWidth, expected);
    EXPECT_EQ(back.CellsPerRow(), 16 / expected);
  }
}

}  // namespace
