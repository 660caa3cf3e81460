/*
 * Checks the ranking tables: five tables of twenty entries each, where a table's order flag
 * decides whether higher or lower scores rank first. A new score goes below any equal ones, and a
 * table that is full drops its last entry. The version-829 bytes are checked word by word, and
 * older or shorter files load as five tables of twenty. Ranking paths depend on the play mode, and
 * a damaged file falls back to defaults with a single message and is kept aside as .bak.
 */
#include "records/ranking.h"

#include <gtest/gtest.h>

#include "base/path_helpers.h"
#include "records/records_fixture.h"
#include "platform/os/text.h"
#include "support/record_bytes.h"

namespace {

using RankingTest = FrontTest;

// Marks the first entries used, in list order, with the names p0, p1 and so on; later entries stay
// unused.
cRankTable Filled(int order, std::initializer_list<int> scores) {
  cRankTable t;
  t.m_bHigherBetter = order;
  size_t i = 0;
  for (int s : scores) {
    t.m_vecEntry[i].m_bUsed = 1;
    t.m_vecEntry[i].m_nScore = s;
    t.m_vecEntry[i].m_strName = "p" + std::to_string(i);
    ++i;
  }
  return t;
}

TEST_F(RankingTest, Defaults) {
  cRanking r;
  ASSERT_EQ(r.m_vecTable.size(), 5u);
  // Only the third table ranks lower scores first.
  const int orders[] = {1, 1, 0, 1, 1};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(r.m_vecTable[k].m_bHigherBetter, orders[k]);
    EXPECT_EQ(r.m_vecTable[k].m_vecEntry.size(), 20u);
  }
}

TEST_F(RankingTest, InsertPositions) {
  cRankTable full = Filled(1, {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100,
                               100, 100, 100, 100});
  EXPECT_EQ(full.FindInsertPos(100), -1);  // a tie goes below the last
  // A score that only ties the last entry of a full table is refused, so p19 stays.
  full.Insert("new", 100);
  EXPECT_EQ(full.m_vecEntry[19].m_strName, "p19");
  EXPECT_EQ(full.FindInsertPos(101), 0);
  // 101 takes the top and pushes the old p19 down and out, so the table keeps twenty entries.
  full.Insert("top", 101);
  EXPECT_EQ(full.m_vecEntry[0].m_strName, "top");
  EXPECT_EQ(full.m_vecEntry[19].m_strName, "p18");
  EXPECT_EQ(full.m_vecEntry.size(), 20u);

  cRankTable times = Filled(0, {4500, 4600});
  EXPECT_EQ(times.FindInsertPos(4500), 1);  // below the equal time, above the slower one
  // An empty name is still stored and its entry marked used.
  times.Insert("", 4500);
  EXPECT_EQ(times.m_vecEntry[1].m_strName, "");
  EXPECT_EQ(times.m_vecEntry[1].m_bUsed, 1);
  EXPECT_EQ(times.m_vecEntry[2].m_nScore, 4600);

  cRankTable empty;
  empty.m_bHigherBetter = 1;
  empty.Insert("a", 50);
  // After one insert, a lower score goes to the next slot.
  EXPECT_EQ(empty.FindInsertPos(40), 1);
  empty.Insert("b", 40);
  EXPECT_EQ(empty.m_vecEntry[1].m_nScore, 40);
}

TEST_F(RankingTest, GoldenBytesAndRoundTrip) {
  cRanking r;
  r.m_vecTable[2].Insert(Sjis("あいう"), 4512);
  std::vector<std::uint8_t> image = qmtest::ImageOf(r, 829);
  // The image starts with 829, two zero words and the table count 5.
  std::vector<std::uint8_t> expect = qmtest::Le32({829, 0, 0, 5});
  auto add = [&](std::initializer_list<std::uint32_t> w) {
    auto b = qmtest::Le32(w);
    expect.insert(expect.end(), b.begin(), b.end());
  };
  const std::uint32_t orders[] = {1, 1, 0, 1, 1};
  for (int k = 0; k < 5; ++k) {
    // Each table is 1, its order flag, 0, then its 20 entries.
    add({1, orders[k], 0, 20});
    for (int i = 0; i < 20; ++i) {
      if (k == 2 && i == 0) {
        // An entry is 2, the used flag, the score, 1, then the name's length plus the terminator
        // (7 for six bytes) and the bytes.
        add({2, 1, 4512, 1, 7});
        const std::string name = Sjis("あいう");
        expect.insert(expect.end(), name.begin(), name.end());
        expect.push_back(0);
      } else {
        // An unused entry's empty name is the count 1 with no bytes.
        add({2, 0, 0, 1, 1});
      }
    }
  }
  EXPECT_EQ(image, expect);
  cRanking back;
  // With its tables cleared first, the copy must rebuild every table from the file.
  back.m_vecTable.clear();
  ASSERT_TRUE(qmtest::LoadImage(back, image));
  EXPECT_EQ(qmtest::ImageOf(back, 829), image);
}

// Three stored tables load as five: the missing ones take their default order, 25 entries are cut
// to 20 and 4 are padded to 20, at every version tried.
TEST_F(RankingTest, OldAndShortFilesGetFiveTablesOfTwenty) {
  cRanking three;
  three.m_vecTable.resize(3);
  three.m_vecTable[0].m_bHigherBetter = 0;  // kept as read
  three.m_vecTable[1].m_vecEntry.resize(25);
  three.m_vecTable[2].m_vecEntry.resize(4);
  for (std::uint32_t version : {180u, 181u, 829u}) {
    cRanking back;
    ASSERT_TRUE(qmtest::LoadImage(back, qmtest::ImageOf(three, version)));
    ASSERT_EQ(back.m_vecTable.size(), 5u);
    EXPECT_EQ(back.m_vecTable[0].m_bHigherBetter, 0);
    EXPECT_EQ(back.m_vecTable[3].m_bHigherBetter, 1);
    EXPECT_EQ(back.m_vecTable[4].m_bHigherBetter, 1);
    for (const cRankTable& t : back.m_vecTable) EXPECT_EQ(t.m_vecEntry.size(), 20u);
  }
}

TEST_F(RankingTest, RankingPaths) {
  struct Case {
    int mode;
    std::string name;
    int flag;
    bool ok;
    std::string path;
  } cases[] = {
      {2, "data\\stg4\\forest.", 0, true, "user_data\\free\\forest.rkg"},
      {0, "forest.", 1, true, "user_data\\story\\forest_c005_2.rkg"},
      {1, "forest.", 1, true, "user_data\\challenge\\forest.rkg"},  // the suffix in story only
      {3, "forest.", 0, false, ""},
      {2, "data/stg4/forest.", 0, true, "user_data\\free\\forest.rkg"},
      {2, "..\\..\\x.", 0, true, "user_data\\free\\x.rkg"},
      {2, Sjis("表."), 0, true, "user_data\\free\\" + Sjis("表.") + "rkg"},  // 0x5C trail byte
      {2, "..", 0, true, "user_data\\free\\..rkg"},
      {2, "", 0, true, "user_data\\free\\rkg"},  // a stage path without a '.'
      {0, "", 1, true, "user_data\\story\\_c005_2rkg"},
  };
  // Story mode with flag 1 adds the course suffix; mode 3 fails and leaves out as it was.
  // Directories in the name, with either separator or "..", are stripped down to the base name,
  // and a trail byte equal to '\\' is not taken as a separator.
  for (const Case& c : cases) {
    std::string out = "unchanged";
    EXPECT_EQ(MakeRankingPath(out, c.mode, c.name, c.flag, 5, 2), c.ok) << c.name;
    if (!c.ok) continue;
    EXPECT_EQ(out, c.path);
    // The start's clean-up knows the name as a ranking's.
    StripDirectory(out);
    EXPECT_TRUE(IsRankingFileName(out)) << out;
  }
  // Only a name ending in .rkg, or a well-formed course suffix with a three-digit number just
  // before rkg, is taken as a ranking file.
  for (const char* other : {"forest.rkgs", "forest.dat", "forestrkg", "_c5_2rkg", "_c005_2xrkg", "rk"})
    EXPECT_FALSE(IsRankingFileName(other)) << other;
  EXPECT_TRUE(IsRankingFileName("Forest.RKG")) << "a folder copied from Windows keeps its names' case";
}

TEST_F(RankingTest, LoadAndSaveFiles) {
  cRanking r;
  r.m_vecTable[0].Insert("abc", 900);
  ASSERT_TRUE(SaveRankingFile(r, 2, "forest.", 0, 0, 0));
  cRanking loaded;
  loaded.m_vecTable[0].Insert("zzz", 1);
  // Loading replaces the table that held zzz with the saved one.
  ASSERT_TRUE(LoadRankingFile(loaded, 2, "forest.", 0, 0, 0));
  EXPECT_EQ(loaded.m_vecTable[0].m_vecEntry[0].m_strName, "abc");
  EXPECT_FALSE(LoadRankingFile(loaded, 2, "other.", 0, 0, 0));  // missing: defaults, silently
  EXPECT_EQ(loaded.m_vecTable[0].m_vecEntry[0].m_bUsed, 0);
  EXPECT_FALSE(SaveRankingFile(r, 3, "forest.", 0, 0, 0));  // playback keeps no rankings
}

TEST_F(RankingTest, DamagedAtEveryByte) {
  cRanking r;
  r.m_vecTable[1].Insert("abc", 5);
  const std::vector<std::uint8_t> image = qmtest::ImageOf(r, 829);
  cRanking target;
  // Every cut must fail: the first 460 bytes are cut one by one, the rest at every third byte.
  for (size_t cut = 0; cut < image.size(); cut += cut < 460 ? 1 : 3) {
    ASSERT_FALSE(qmtest::LoadImage(target, std::vector<std::uint8_t>(image.begin(), image.begin() + cut))) << cut;
  }
  // Past the first table every table has the same form: a sample there.
  for (size_t at = 0; at < image.size(); at += at < 460 ? 1 : 7) {
    std::vector<std::uint8_t> bad = image;
    bad[at] = 0xFF;
    // A byte forced to 0xFF may still load, but then always as five tables.
    if (qmtest::LoadImage(target, bad)) EXPECT_EQ(target.m_vecTable.size(), 5u);
  }
  // A damaged ranking file gives the defaults, one message, and is kept aside.
  dir.Write("user_data/free/forest.rkg", std::string(image.begin(), image.end() - 2));
  cRanking loaded;
  // The second load of the same damaged file shows no message.
  int boxes = BoxesDuring([&] {
    EXPECT_FALSE(LoadRankingFile(loaded, 2, "forest.", 0, 0, 0));
    EXPECT_FALSE(LoadRankingFile(loaded, 2, "forest.", 0, 0, 0));
  });
  EXPECT_EQ(boxes, 1);
  cRanking defaults;
  EXPECT_EQ(qmtest::ImageOf(loaded, 829), qmtest::ImageOf(defaults, 829));
  // After the save, the damaged copy exists as forest.rkg.bak.
  ASSERT_TRUE(SaveRankingFile(r, 2, "forest.", 0, 0, 0));
  EXPECT_TRUE(platform::FileExists("user_data\\free\\forest.rkg.bak"));
}

}  // namespace
