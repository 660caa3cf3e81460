// Frames of the front-end scenes where the layout matters, drawn into a
// headless DirectDraw 32-bit back buffer: the title's picture menu centred
// with its strips and cursor, and the world map's lives box and walking
// figure. QM_FRONT_FRAME_DIR=DIR also writes the frames as PNG files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "front/scene_fixture.h"
#include "front/title_scene.h"
#include "front/world_map_scene.h"
#include "media/font/font.h"
#include "media/gfx/dd_lock.h"
#include "media/gfx/gfx.h"
#include "media/gfx/palette.h"
#include "media/gfx/surface.h"
#include "media/gfx/surface_table.h"
#include "platform/os/text.h"
#include "platform/window/png_file.h"
#include "support/bmp_writer.h"

namespace {

// A picture of one palette number, with optional rectangles of others.
std::string Plain(int w, int h, int colour, const std::function<void(std::vector<std::uint8_t>&)>& more = {}) {
  std::vector<std::uint8_t> pixels(static_cast<size_t>(w) * h, static_cast<std::uint8_t>(colour));
  if (more) more(pixels);
  return qmtest::Bmp8(w, h, pixels, qmtest::TestPalette());
}

void Rect(std::vector<std::uint8_t>& pixels, int width, int x, int y, int w, int h, int colour) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) pixels[static_cast<size_t>(j) * width + i] = static_cast<std::uint8_t>(colour);
}

struct SceneFrameTest : SceneTest {
  bool started = false;

  void SetUp() override {
    SceneTest::SetUp();
    std::vector<std::uint8_t> pal(32 * 32, 0);
    for (int j = 0; j < 16; ++j)
      for (int i = 0; i < 16; ++i) pal[static_cast<size_t>(8 + j) * 32 + i] = static_cast<std::uint8_t>(16 * j + i);
    dir.Write("bmp/plt/Palette.bmp", qmtest::Bmp8(32, 32, pal, qmtest::TestPalette()));
    dir.Write("bmp/Title.bmp", Plain(640, 480, 30));
    dir.Write("bmp/GameMode.bmp", Plain(200, 224, 0, [](std::vector<std::uint8_t>& p) {
                for (int r = 0; r < 7; ++r) Rect(p, 200, 0, 32 * r, 200, 32, 100 + r);
              }));
    dir.Write("bmp/Window.bmp", Plain(640, 480, 5));
    dir.Write("bmp/Accessory.bmp", Plain(256, 256, 0, [](std::vector<std::uint8_t>& p) {
                Rect(p, 256, 0, 0, 32, 32, 200);     // menu cursor
                Rect(p, 256, 64, 0, 16, 16, 201);    // small cursor
                Rect(p, 256, 0, 48, 16, 16, 202);    // life icon
                Rect(p, 256, 0, 64, 32, 32, 203);    // walking down, first step
                Rect(p, 256, 64, 96, 32, 32, 204);   // walking left, first step
              }));
    dir.Write("bmp/WorldMapChip.bmp", Plain(160, 64, 40));
    dir.Write("bmp/WorldEvent.bmp", Plain(64, 320, 41));
    std::memset(Palette, 0, sizeof(Palette));
    ASSERT_TRUE(DDInit(0, nullptr, 640, 480, 32, 0, 0, 1, 60, 0, SurfaceTable, SurfaceInfoTable, SURFACE_COUNT));
    ASSERT_TRUE(DDLoadPaletteFromFile(Palette, "bmp\\plt\\Palette.bmp", 0));
    std::memcpy(PaletteBase, Palette, sizeof(Palette));
    ASSERT_TRUE(DDSetTransmit("bmp\\plt\\Palette.bmp"));
    started = true;
    FontTable[1].Create(Sjis("ＭＳ Ｐゴシック").c_str(), 0, 16, 16, 16, 241, &SurfaceTable[45], 1, 240, nullptr, 1);
    FontTable[2].Create(Sjis("ＭＳ Ｐゴシック").c_str(), 0, 32, 32, 32, 241, &SurfaceTable[45], 1, 240, nullptr, 1);
    Game.m_nFadeSpeed = 90;
  }
  void TearDown() override {
    FontTable[1].Release();
    FontTable[2].Release();
    if (started) {
      DDReleaseAll();
      for (DDSURFACEDATA& sd : SurfaceTable) sd = DDSURFACEDATA{};
      DDConfig = DDCONFIG{};
    }
    TitleMenuPos = LayoutPos{192, 240};
    SceneTest::TearDown();
  }
  static int PalNumAt(int x, int y) {
    cDDLock lock;
    lock.Lock(&BackBuffer);
    const std::uint32_t p = lock.Pixels32()[static_cast<size_t>(y) * lock.m_nPitch + x] & 0xFFFFFF;
    for (int i = 0; i < 256; ++i)
      if (qmtest::TestColour(i) == p) return i;
    return -1;
  }
  static void Save(const char* name) {
    const char* out = std::getenv("QM_FRONT_FRAME_DIR");
    if (!out) return;
    DDBltToPrimary();
    std::vector<std::uint32_t> shown;
    int w = 0, h = 0;
    if (DDGetScreenArgb(shown, w, h)) platform::SavePngArgb(std::string(out) + "/" + name, shown.data(), w, h, w);
  }
};

TEST_F(SceneFrameTest, TitlePictureMenuIsCentredWithItsStripsAndCursor) {
  system.m_bTitlePicture = 1;
  for (cCmd& c : system.m_vecTitleMenu) c.enabled = 1;
  system.m_vecTitleMenu[1].enabled = 0;  // continue not offered
  cSceneTitle title;
  RunUntil(title, 1);
  Frame(title);
  Save("title.png");
  EXPECT_EQ(TitleMenuPos.x, 188);
  EXPECT_EQ(PalNumAt(220, 245), 100);         // row 0: item 0's strip
  EXPECT_EQ(PalNumAt(419, 245 + 32), 102);    // row 1: item 2's strip, to its last column
  EXPECT_EQ(PalNumAt(420, 245), 30);          // the title picture beside it
  EXPECT_EQ(PalNumAt(219, 245 + 64), 30);     // the surface's keyed margin
  EXPECT_EQ(PalNumAt(300, 240 + 32 * 5 + 5), 106);  // row 5: item 6
  EXPECT_EQ(PalNumAt(190, 245), 200);         // the cursor at the menu's left edge
}

TEST_F(SceneFrameTest, WorldMapLivesBoxAndWalkingFigure) {
  system.m_bMapLives = 1;
  WorldMap.SetDefaults();
  WorldMap.chips.assign(1, cWorldChip());
  Progress.m_nMapX = 5;
  Progress.m_nMapY = 5;
  Progress.m_nLivesLeft = 999999;
  cSceneWorldMap map;
  RunUntil(map, 1);
  Frame(map);
  Save("world_map.png");
  EXPECT_EQ(PalNumAt(288 + 16, 224 + 16), 203);  // facing down
  EXPECT_EQ(PalNumAt(589 + 8, 17 + 10), 202);    // the life icon at the box's left
  EXPECT_EQ(PalNumAt(589 + 30, 17 + 1), 5);      // the box, 32 wide
  EXPECT_NE(PalNumAt(589 + 33, 17 + 1), 5);
  EXPECT_NE(PalNumAt(587, 17 + 10), 5);
  EXPECT_EQ(PalNumAt(140, 80), 40);              // cell (0, 0) at view (-4, -2)
  EXPECT_EQ(PalNumAt(120, 80), 16);              // left of the map: its background colour
  Press(map, kLeft);
  Frame(map);
  EXPECT_EQ(PalNumAt(288 + 16, 224 + 16), 204);  // facing left
}

}  // namespace
