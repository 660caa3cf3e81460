// The slot list, a ranking window with Japanese names and clear times, and
// the result panel drawn into a headless DirectDraw 32-bit frame.
// QM_FRONT_FRAME_DIR=DIR also writes the shown frame as DIR/records.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "data/stage/stage_data.h"
#include "records/records_fixture.h"
#include "records/ranking.h"
#include "records/ranking_draw.h"
#include "front/save_slot_draw.h"
#include "media/font/font.h"
#include "media/gfx/dd_lock.h"
#include "media/gfx/fill.h"
#include "media/gfx/gfx.h"
#include "media/gfx/palette.h"
#include "media/gfx/surface.h"
#include "media/gfx/surface_table.h"
#include "platform/window/png_file.h"
#include "platform/os/text.h"
#include "support/bmp_writer.h"

namespace {

// Builds a palette picture whose rows 8..23 hold the 256 indices in a 16 x 16 grid, then starts
// headless DirectDraw at 640 x 480 in 32 bits. started makes TearDown release only when that start
// succeeded.
struct RecordDrawTest : FrontTest {
  DDSURFACEDATA skin{};
  cStageData stage;
  bool started = false;

  void SetUp() override {
    FrontTest::SetUp();
    std::vector<std::uint8_t> pix(32 * 32, 0);
    for (int j = 0; j < 16; ++j)
      for (int i = 0; i < 16; ++i) pix[static_cast<size_t>(8 + j) * 32 + i] = static_cast<std::uint8_t>(16 * j + i);
    dir.Write("bmp/plt/Palette.bmp", qmtest::Bmp8(32, 32, pix, qmtest::TestPalette()));
    std::memset(Palette, 0, sizeof(Palette));
    ASSERT_TRUE(DDInit(0, nullptr, 640, 480, 32, 0, 0, 1, 60, 0, SurfaceTable, SurfaceInfoTable, SURFACE_COUNT));
    ASSERT_TRUE(DDLoadPaletteFromFile(Palette, "bmp\\plt\\Palette.bmp", 0));
    std::memcpy(PaletteBase, Palette, sizeof(Palette));
    ASSERT_TRUE(DDSetTransmit("bmp\\plt\\Palette.bmp"));
    started = true;
    // The box picture and the accessory sheet with its 16 x 16 cursor at (16, 48).
    dir.Write("skin.bmp", qmtest::Bmp8(640, 480, std::vector<std::uint8_t>(640 * 480, 5), qmtest::TestPalette()));
    ASSERT_EQ(0, DDCreateSurfaceFromFile(&skin, "skin.bmp", 1, 32, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0));
    std::vector<std::uint8_t> acc(64 * 64, 0);
    // The cursor is a triangle of index 200 that narrows downward: row 0 spans x 0..15, and row 15
    // spans 7..8.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (x >= y / 2 && x <= 15 - y / 2) acc[static_cast<size_t>(48 + y) * 64 + 16 + x] = 200;
    dir.Write("acc.bmp", qmtest::Bmp8(64, 64, acc, qmtest::TestPalette()));
    ASSERT_EQ(0, DDCreateSurfaceFromFile(&SurfaceTable[49], "acc.bmp", 1, 32, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0));
    // The checks below read index 241 as the text colour and 240 as the row separator.
    FontTable[1].Create(Sjis("ＭＳ Ｐゴシック").c_str(), 0, 16, 16, 16, 241, &skin, 1, 240, nullptr, 1);
    context.liveStage = &stage;
  }
  void TearDown() override {
    FontTable[1].Release();
    if (started) {
      DDReleaseSurface(&skin);
      DDReleaseAll();
      // Emptying the surface table and the configuration lets the next test start DirectDraw from
      // a blank state.
      for (DDSURFACEDATA& sd : SurfaceTable) sd = DDSURFACEDATA{};
      DDConfig = DDCONFIG{};
    }
    FrontTest::TearDown();
  }
  // Locks the back buffer, drops the top byte of the 32-bit pixel, and returns the first palette
  // index whose test colour matches, or -1 if none does.
  static int PalNumAt(int x, int y) {
    cDDLock lock;
    lock.Lock(&BackBuffer);
    const std::uint32_t p = lock.Pixels32()[static_cast<size_t>(y) * lock.m_nPitch + x] & 0xFFFFFF;
    for (int i = 0; i < 256; ++i)
      if (qmtest::TestColour(i) == p) return i;
    return -1;
  }
  // Pixels of the text colour in a rectangle.
  static int TextPixels(int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) n += PalNumAt(x, y) == 241;
    return n;
  }
};

// Slots 1 and 3 (indices 0 and 2) are used. The ranking table gets five names with clear times,
// sorted so that the 99 comes first, and the result panel shows score, clear time and tally.
TEST_F(RecordDrawTest, SlotListRankingWindowAndResultPanel) {
  std::vector<cSaveSlotInfo> slots(12);
  slots[0].m_bUsed = 1;
  slots[0].m_Time = SYSTEMTIME{2026, 3, 4, 5, 7, 9, 0, 0};
  slots[2].m_bUsed = 1;
  slots[2].m_Time = SYSTEMTIME{2025, 12, 0, 31, 23, 59, 0, 0};

  cRanking ranking;
  cRankTable& times = ranking.m_vecTable[2];
  const char* names[] = {"ゆき", "はると", "ＡＢＣ", "蒼", "みお"};
  const int clear[] = {4512, 6001, 12345, 99, 600000};
  for (int i = 0; i < 5; ++i) times.Insert(Sjis(names[i]), clear[i]);
  system.m_vecRankingRule[0].on = 1;
  system.m_vecRankingRule[0].kinds = {1, 0, 1, 0, 1};
  Progress.m_nStageScore = 12345;
  Progress.m_nClearTimeTally = 4512;
  Progress.m_nSpTally = 7;

  DDClear(&BackBuffer, 26);
  DrawSaveSlotList(&BackBuffer, 8, 8, slots, 10, 4);  // rows past the end stay empty
  DrawSaveSlotList(&BackBuffer, 8, 100, slots, 0, 10);
  ranking.DrawTable(&BackBuffer, 352, 8, 2, 1);
  DrawResultPanel(&BackBuffer, 8, 300, {0, -1, 3});

  // Separators under every row but the last; the list of 12 from slot 10
  // stops at its third row, after that row's separator.
  EXPECT_EQ(PalNumAt(200, 100 + 15), 240);
  EXPECT_EQ(PalNumAt(200, 100 + 16 * 9 + 15), 5);
  EXPECT_EQ(PalNumAt(200, 8 + 15), 240);
  EXPECT_EQ(PalNumAt(200, 8 + 16 * 2 + 15), 240);
  EXPECT_EQ(PalNumAt(200, 8 + 16 * 3 + 15), 5);
  EXPECT_GT(TextPixels(8 + 64, 100, 200, 16), 20);  // the time of slot 1
  EXPECT_EQ(TextPixels(8 + 64, 100 + 16, 200, 15), 0);  // slot 2 is empty
  // Rows 2 and 3 of the list from slot 10 fall past slot 11, so no text is drawn there.
  EXPECT_EQ(TextPixels(8, 8 + 32, 320, 32), 0);
  EXPECT_GT(TextPixels(352 + 64, 8 + 16, 80, 16), 20);  // a Japanese name
  // 600000 read as hundredths is 6000 seconds, which is 100 minutes.
  EXPECT_GT(TextPixels(352 + 144, 8 + 16 * 5, 120, 16), 20);  // 100:00.00
  EXPECT_EQ(PalNumAt(352 + 8, 8 + 32 + 3), 200);  // the cursor on row 1
  EXPECT_GT(TextPixels(8, 300, 200, 48), 40);

  // The frame is sent to the primary surface and read back as ARGB, so that the optional file
  // shows what was on screen.
  DDBltToPrimary();
  std::vector<std::uint32_t> shown;
  int w = 0, h = 0;
  ASSERT_TRUE(DDGetScreenArgb(shown, w, h));
  if (const char* out = std::getenv("QM_FRONT_FRAME_DIR"))
    platform::SavePngArgb(std::string(out) + "/records.png", shown.data(), w, h, w);
}

}  // namespace
