/*
 * Tests cWorldMapData saving and loading through an in-memory record image, at the current version
 * and at older versions whose layouts drop chip and event fields. Loading repairs what it reads:
 * the start position is clamped, cells that name a missing chip become 0, events off the map are
 * dropped, and stored width, height, pitch and shift are reconciled before any cell is indexed.
 * SetSize regrows the power-of-two row pitch and keeps cell contents. FindEventAt and IsStageOnMap
 * are checked on small hand-built maps.
 */
#include "data/worldmap/world_map.h"

#include <gtest/gtest.h>

#include "base/log.h"
#include "platform/os/text.h"
#include "support/record_bytes.h"
#include "support/temp_dir.h"

namespace {

using qmtest::ImageOf;
using qmtest::LoadImage;

// Builds a 12-chip map with two non-zero cells and one event at (3, 4) with two entries. Chip i
// gets picture i and kept 100 + i, so per-chip values can be traced through a load.
cWorldMapData SmallMap() {
  cWorldMapData map;
  map.chips.assign(12, cWorldChip());
  for (int i = 0; i < 12; ++i) {
    map.chips[i].picture = i;
    map.chips[i].kept = 100 + i;
    map.chips[i].name = "chip";
  }
  // (19, 14) is the bottom-right cell of the default 20-by-15 map.
  map.Cell(3, 4) = 7;
  map.Cell(19, 14) = 11;
  cWorldEvent e;
  e.x = 3;
  e.y = 4;
  e.name = Sjis("村");
  e.entries[0].stageFile = "stage1.stg4_001";
  e.entries[0].requiredTotal = 500;
  e.entries[0].numbered = 1;
  e.entries[0].number2 = 4;
  // entries[0] is written without being added, so a new event already holds one entry; a second,
  // of kind 1, is appended.
  e.entries.push_back(cWorldEventEntry());
  e.entries[1].kind = 1;
  map.events.push_back(e);
  return map;
}

TEST(WorldMap, DefaultsAndRoundTripAtCurrentVersion) {
  cWorldMapData fresh;
  // The default map is 20 by 15 with rows padded to a pitch of 32 = 1 << 5, so the cell list holds
  // 15 * 32 = 480 entries.
  EXPECT_EQ(fresh.width, 20);
  EXPECT_EQ(fresh.pitch, 32);
  EXPECT_EQ(fresh.shift, 5);
  EXPECT_EQ(fresh.cells.size(), 15u * 32u);
  EXPECT_EQ(fresh.name, Sjis("ワールド"));
  ASSERT_EQ(fresh.secondEvents.size(), 1u);
  EXPECT_EQ(fresh.secondEvents[0].name, Sjis("デフォルト"));
  EXPECT_EQ(fresh.secondEvents[0].entries.size(), 1u);

  cWorldMapData map = SmallMap();
  // Saving the loaded map again and comparing it with the first image shows the round trip keeps
  // every stored field.
  auto image = ImageOf(map, CurrentVersion);
  cWorldMapData loaded;
  ASSERT_TRUE(LoadImage(loaded, image));
  EXPECT_EQ(loaded.chips.size(), 12u);
  EXPECT_EQ(loaded.Cell(3, 4), 7u);
  EXPECT_EQ(loaded.Cell(19, 14), 11u);
  ASSERT_EQ(loaded.events.size(), 1u);
  EXPECT_EQ(loaded.events[0].entries[0].requiredTotal, 500);
  EXPECT_EQ(loaded.events[0].entries[0].number2, 4);
  EXPECT_EQ(loaded.events[0].entries[1].number1, 1);
  EXPECT_EQ(ImageOf(loaded, CurrentVersion), image);
}

TEST(WorldMap, OldVersionsGetTenChipsAndLoseNewerEntryFields) {
  cWorldMapData map = SmallMap();
  // Only three chips remain, so the cell values 9 and 7 name no chip.
  map.chips.resize(3);
  map.Cell(3, 4) = 2;
  map.Cell(5, 5) = 9;  // beyond 3 chips: saving validates it away
  map.chips[1].blocked = 0;
  map.chips[1].name = "kept?";
  map.chips[1].second = "x";
  // At version 208 the loaded map has ten fixed chips, the first five blocked, and no saved names
  // or second strings. kept survives only for chips that existed in the map.
  auto image = ImageOf(map, 208);
  cWorldMapData loaded;
  ASSERT_TRUE(LoadImage(loaded, image));
  ASSERT_EQ(loaded.chips.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(loaded.chips[i].picture, i);
    EXPECT_EQ(loaded.chips[i].blocked, i < 5 ? 1 : 0);
    EXPECT_EQ(loaded.chips[i].name, Sjis(i < 5 ? "移動不可" : "移動可"));
    EXPECT_TRUE(loaded.chips[i].second.empty());
  }
  EXPECT_EQ(loaded.chips[1].kept, 101);  // the kept value stays
  EXPECT_EQ(loaded.chips[5].kept, 0);
  // Value 2 names one of the ten chips and survives, while 9 was zeroed when saved.
  EXPECT_EQ(loaded.Cell(3, 4), 2u);
  EXPECT_EQ(loaded.Cell(5, 5), 0u);
  const cWorldEventEntry& entry = loaded.events[0].entries[0];
  EXPECT_EQ(entry.requiredTotal, 0);  // not stored before 209
  EXPECT_EQ(entry.numbered, 0);       // nor these before 758
  EXPECT_EQ(entry.number1, 1);

  // Version 811 still loads ten chips but keeps requiredTotal. 812 keeps the saved twelve chips
  // and their names.
  cWorldMapData at811;
  map = SmallMap();
  ASSERT_TRUE(LoadImage(at811, ImageOf(map, 811)));
  EXPECT_EQ(at811.chips.size(), 10u);
  EXPECT_EQ(at811.events[0].entries[0].requiredTotal, 500);
  cWorldMapData at812;
  ASSERT_TRUE(LoadImage(at812, ImageOf(map, 812)));
  EXPECT_EQ(at812.chips.size(), 12u);
  EXPECT_EQ(at812.chips[3].name, "chip");
}

TEST(WorldMap, ValidationMendsStartCellsAndEvents) {
  cWorldMapData map = SmallMap();
  // With five chips, value 7 at (1, 1) is out of range and reads back as 0.
  map.chips.resize(5);
  map.Cell(1, 1) = 7;
  // 25 lies beyond width 20 and is clamped to the last column, 19.
  map.startX = 25;
  map.startY = 3;
  cWorldEvent outside;
  // x = 20 is one past the last column and y = 15 one past the last row. Three events are dropped,
  // and the one at (2, 14) joins the original, leaving two.
  outside.x = 20;
  map.events.push_back(outside);
  map.events.push_back(outside);
  outside.x = 2;
  outside.y = 15;
  map.events.push_back(outside);
  outside.y = 14;
  map.events.push_back(outside);
  auto image = ImageOf(map, CurrentVersion);
  cWorldMapData loaded;
  ASSERT_TRUE(LoadImage(loaded, image));
  EXPECT_EQ(loaded.startX, 19);
  EXPECT_EQ(loaded.startY, 3);
  EXPECT_EQ(loaded.Cell(1, 1), 0u);
  ASSERT_EQ(loaded.events.size(), 2u);
  EXPECT_EQ(loaded.events[1].x, 2);
  EXPECT_EQ(loaded.events[1].y, 14);
}

TEST(WorldMap, SetSizeKeepsCellsAndRefusesZero) {
  cWorldMapData map;
  map.Cell(19, 14) = 3;
  map.Cell(0, 1) = 4;
  // Width 40 needs 64 columns, so shift grows to 6 and cells keep their (x, y) under the new
  // pitch.
  ASSERT_EQ(map.SetSize(40, 15), 1);
  EXPECT_EQ(map.pitch, 64);
  EXPECT_EQ(map.shift, 6);
  EXPECT_EQ(map.Cell(19, 14), 3u);
  EXPECT_EQ(map.Cell(0, 1), 4u);
  // Zero width is refused with 0 and leaves the size as it was.
  EXPECT_EQ(map.SetSize(0, 5), 0);
  EXPECT_EQ(map.width, 40);
  // A one-column map gets shift 0 and pitch 1, and cell (0, 1) still holds 4 after both resizes.
  ASSERT_EQ(map.SetSize(1, 2), 1);
  EXPECT_EQ(map.shift, 0);
  EXPECT_EQ(map.pitch, 1);
  EXPECT_EQ(map.Cell(0, 1), 4u);
  // 33 columns need the next power of two, 64, hence shift 6.
  ASSERT_EQ(map.SetSize(33, 2), 1);
  EXPECT_EQ(map.shift, 6);
}

// Every stored size from which x + (y << shift) could leave the cell list
// fails the load; a short cell list is padded.
// The debug box (shown with the error log on) says it in readable Japanese.
TEST(WorldMap, ZeroSizeDebugBoxTextIsCp932) {
  qmtest::TempDir dir;
  // With the error log on, the refused SetSize writes its message to stderr, which is captured and
  // searched for the literal.
  SetErrorLog(1, "EC_Game.txt");
  cWorldMapData map;
  testing::internal::CaptureStderr();
  EXPECT_EQ(map.SetSize(0, 5), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  // Logging is turned off again before the check, so later tests run without it.
  SetErrorLog(0, "EC_Game.txt");
  EXPECT_NE(err.find("SetSize()で 0 を指定しました！"), std::string::npos) << err;
}

// Each case writes a raw map with the given size fields and cell count; loads says whether
// LoadImage must accept it.
TEST(WorldMap, StoredSizeIsReconciledBeforeCellsAreIndexed) {
  struct Case {
    std::int32_t width, height, pitch, shift;
    std::size_t cells;
    bool loads;
  } cases[] = {
      {20, 15, 32, 5, 480, true},
      {20, 15, 32, 5, 3, true},       // padded
      {20, 15, 99, 5, 480, true},     // pitch follows the shift
      {20, 15, 32, 6, 0, true},       // a wider row than needed is fine
      {20, 15, 16, 4, 480, false},    // 16 columns for 20
      {20, 15, 32, -1, 480, false},
      {20, 15, 32, 31, 480, false},
      {0, 15, 1, 0, 0, false},
      {20, 0, 32, 5, 0, false},
      {-5, 15, 32, 5, 480, false},
      {20, 1 << 20, 32, 5, 0, false},  // far more cells than any map
      {INT32_MIN, 15, 32, 5, 480, false},
      {20, INT32_MIN, 32, 5, 480, false},
  };
  for (const Case& c : cases) {
    cWorldMapData map;
    // Two chips make cell value 1 valid, so supplied cells survive the load.
    map.chips.assign(2, cWorldChip());
    auto file = cRecordFile::ForWriting(CurrentVersion);
    map.width = c.width;
    map.height = c.height;
    map.pitch = c.pitch;
    map.shift = c.shift;
    map.cells.assign(c.cells, 1);
    // The raw layout, bypassing Save's validation.
    map.cRecord::Save(*file);
    // After the base record come the chip count, the chips, the cell count and values, then two
    // zero counts.
    file->WriteU32(2);
    for (auto& chip : map.chips) chip.Save(*file);
    file->WriteU32(static_cast<std::uint32_t>(map.cells.size()));
    for (auto v : map.cells) file->WriteU32(v);
    file->WriteU32(0);
    file->WriteU32(0);
    cWorldMapData loaded;
    bool ok = LoadImage(loaded, file->Bytes());
    EXPECT_EQ(ok, c.loads) << c.width << "x" << c.height << " shift " << c.shift;
    if (ok) {
      // A successful load has pitch 1 << shift and enough cells for height rows, so the
      // bottom-right cell is in bounds. It holds 1 only when all 480 cells were supplied; padding
      // gives 0.
      EXPECT_EQ(loaded.pitch, 1 << loaded.shift);
      EXPECT_GE(loaded.cells.size(), static_cast<std::size_t>(loaded.height) << loaded.shift);
      EXPECT_EQ(loaded.Cell(loaded.width - 1, loaded.height - 1), c.cells >= 480 ? 1u : 0u);
    } else {
      ImageOf(loaded, CurrentVersion);  // what a failed load left still saves
    }
  }
}

TEST(WorldMap, FindEventAndStageOnMap) {
  cWorldMapData map = SmallMap();
  // Lookup needs the exact (x, y), so swapped coordinates find nothing.
  EXPECT_EQ(map.FindEventAt(3, 4), &map.events[0]);
  EXPECT_EQ(map.FindEventAt(4, 3), nullptr);
  cWorldEvent e;
  e.entries.assign(3, cWorldEventEntry());
  e.entries[0].stageFile = "forest-1.stg4_000";
  e.entries[1].stageFile = "cave.stg4_002";
  e.entries[2].stageFile = "road.stg4_000";
  e.entries[2].kind = 1;
  map.events = {e};
  // forest. matches forest-1.stg4_000 but forest-1. does not, and the match is case-sensitive. The
  // kind 1 entry never matches.
  EXPECT_TRUE(map.IsStageOnMap("forest.", false, 0, 0));
  EXPECT_TRUE(map.IsStageOnMap("cave.", false, 0, 0));
  EXPECT_FALSE(map.IsStageOnMap("forest-1.", false, 0, 0));
  EXPECT_FALSE(map.IsStageOnMap("road.", false, 0, 0));  // a road is no stage point
  EXPECT_FALSE(map.IsStageOnMap("Cave.", false, 0, 0));
  // A numbered entry matches only when the call asks for numbers and both number1 and number2
  // agree.
  map.events[0].entries[1].numbered = 1;
  map.events[0].entries[1].number1 = 2;
  map.events[0].entries[1].number2 = 3;
  EXPECT_FALSE(map.IsStageOnMap("cave.", false, 0, 0));
  EXPECT_TRUE(map.IsStageOnMap("cave.", true, 2, 3));
  EXPECT_FALSE(map.IsStageOnMap("cave.", true, 2, 4));
}

}  // namespace
