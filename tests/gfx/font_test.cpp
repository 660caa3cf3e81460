// Fonts on each pixel personality: cache sizes, cells of half- and
// full-width characters, letter icons, measuring, boxes, fallbacks and the
// glyph edges of each back end.
#include "kit/text_lines.h"
#include "data/system/system_data.h"
#include <set>

#include "fx_fixture.h"
#include "media/font/font.h"
#include "platform/dialog/glyphs.h"
#include "platform/os/text.h"

using namespace fxtest;
using gfxtest::PalNumAt;
using gfxtest::RawAt;

namespace {

constexpr int kText = 241;
constexpr int kBackground = 26;

class FontTest : public FxTest {
 protected:
  void SetUp() override {
    FxTest::SetUp();
    if (HasFatalFailure()) return;
    // Letter icons: cell k of 16 x 16 filled with palette number 100 + k.
    std::vector<std::uint8_t> icons(26 * 16 * 16);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 26 * 16; ++x) icons[static_cast<size_t>(y) * 26 * 16 + x] = 100 + x / 16;
    }
    letters_ = SheetFromNumbers(26 * 16, 16, icons);
    skin_ = SheetFromNumbers(640, 480, std::vector<std::uint8_t>(640 * 480, 60));
  }
  void TearDown() override {
    for (auto& f : fonts_) f->Release();
    fonts_.clear();
    FxTest::TearDown();
  }
  Font* Make(int height, int spacing, int lineHeight, int cacheMode, bool letters = true,
             const char* face = nullptr) {
    fonts_.push_back(std::make_unique<Font>());
    Font* f = fonts_.back().get();
    face_ = face != nullptr ? face : Sjis("ＭＳ ゴシック");
    f->Create(face_.c_str(), 0, height, spacing, lineHeight, kText, skin_, 1, 240, letters ? letters_ : nullptr,
              cacheMode);
    return f;
  }
  // Palette numbers present in a cell (-1 for colours in no entry: glyph edges).
  std::set<int> CellNumbers(int x, int y, int w, int h) {
    std::set<int> found;
    for (int j = 0; j < h; ++j) {
      for (int i = 0; i < w; ++i) found.insert(PalNumAt(&BackBuffer, x + i, y + j));
    }
    return found;
  }
  bool HasInk(int x, int y, int w, int h) {
    auto n = CellNumbers(x, y, w, h);
    return n.size() > 1 || *n.begin() != kBackground;
  }

  DDSURFACEDATA* letters_ = nullptr;
  DDSURFACEDATA* skin_ = nullptr;
  std::string face_;
  std::vector<std::unique_ptr<Font>> fonts_;
};

TEST_P(FontTest, CacheSizesFollowTheBackEnd) {
  Font* small = Make(9, 10, 10, 1);
  ASSERT_NE(small->m_lpFastFont_Half, nullptr);
  ASSERT_NE(small->m_lpFastFont_FullAdd, nullptr);
  EXPECT_EQ(small->m_lpFastFont_Half->m_Surface.nWidth, 160);
  EXPECT_EQ(small->m_lpFastFont_Half->m_Surface.nHeight, 160);
  const int rows = D3D() ? 32 : 30;
  EXPECT_EQ(small->m_lpFastFont_FullAdd->m_nColumns, 32);
  EXPECT_EQ(small->m_lpFastFont_FullAdd->m_nRows, rows);
  // The built-in table fills the first 256 cells in its order.
  EXPECT_EQ(small->CachedFullCount(), 256);
  EXPECT_EQ(small->m_lpFastFont_FullAdd->Find(Sjis("０").c_str())->cell, 0);
  EXPECT_EQ(small->m_lpFastFont_FullAdd->Find(Sjis("：").c_str())->cell, 255);
  Font* medium = Make(16, 16, 16, 1);
  EXPECT_EQ(medium->m_lpFastFont_FullAdd->m_nColumns, 32);
  EXPECT_EQ(medium->m_lpFastFont_FullAdd->m_nRows, rows);
  Font* large = Make(30, 32, 32, 0);
  EXPECT_EQ(large->m_lpFastFont_Half, nullptr);
  EXPECT_EQ(large->m_lpFastFont_FullAdd, nullptr);
  // Caching without a cell size: no caches (and a warning).
  Font* proportional = Make(16, 0, 16, 1);
  EXPECT_EQ(proportional->m_lpFastFont_Half, nullptr);
}

TEST_P(FontTest, LettersAreIconsAndTextTakesTheOtherCells) {
  for (int cache : {0, 1}) {
    Font* f = Make(16, 16, 16, cache);
    DDClear(&BackBuffer, kBackground);
    f->Draw(&BackBuffer, 32, 32, "aHb");
    EXPECT_EQ(CellNumbers(32, 32, 16, 16), std::set<int>{100}) << cache;
    EXPECT_EQ(CellNumbers(64, 32, 16, 16), std::set<int>{101}) << cache;
    auto h = CellNumbers(48, 32, 16, 16);
    EXPECT_TRUE(h.count(kText) || h.count(-1)) << cache;
    EXPECT_FALSE(h.count(100) || h.count(101)) << cache;
    // Letters off: the text pass draws the letters as text, the icons still
    // come over them.
    DDClear(&BackBuffer, kBackground);
    f->Draw(&BackBuffer, 32, 64, "a", 1);
    EXPECT_EQ(CellNumbers(32, 64, 16, 16), std::set<int>{100});
  }
}

TEST_P(FontTest, HalfAndFullWidthCharactersSitInTheirCells) {
  for (int cache : {0, 1}) {
    Font* f = Make(16, 16, 16, cache, false);
    DDClear(&BackBuffer, kBackground);
    // Half-width, full-width, a full-width space, an unconvertible byte, half-width again.
    const std::string text = "A" + Sjis("漢") + Sjis("　") + "\x80" + "B";
    f->Draw(&BackBuffer, 16, 16, text.c_str());
    EXPECT_TRUE(HasInk(16, 16, 16, 16)) << cache;
    EXPECT_TRUE(HasInk(32, 16, 16, 16)) << cache;
    EXPECT_FALSE(HasInk(48, 16, 16, 16)) << cache;  // the full-width space
    EXPECT_FALSE(HasInk(64, 16, 16, 16)) << cache;  // the byte that has no character
    EXPECT_TRUE(HasInk(80, 16, 16, 16)) << cache;
    EXPECT_FALSE(HasInk(96, 16, 16, 16)) << cache;
    // A single-byte glyph sits at spacing / 8 to the right: column 16 + 2 is its first possible ink.
    EXPECT_FALSE(HasInk(16, 16, 2, 16)) << cache;
  }
}

TEST_P(FontTest, ACharacterOutsideTheTableIsCachedOnFirstUse) {
  Font* f = Make(16, 16, 16, 1);
  const std::string kanji = Sjis("漢");
  EXPECT_EQ(f->m_lpFastFont_FullAdd->Find(kanji.c_str()), nullptr);
  DDClear(&BackBuffer, kBackground);
  f->Draw(&BackBuffer, 0, 0, kanji.c_str());
  ASSERT_NE(f->m_lpFastFont_FullAdd->Find(kanji.c_str()), nullptr);
  EXPECT_EQ(f->CachedFullCount(), 257);
  const auto first = ShownArgb(&BackBuffer, 0, 0, 16, 16);
  DDClear(&BackBuffer, kBackground);
  f->Draw(&BackBuffer, 0, 0, kanji.c_str());
  EXPECT_EQ(f->CachedFullCount(), 257);
  EXPECT_EQ(ShownArgb(&BackBuffer, 0, 0, 16, 16), first);
  // Cached and uncached drawing look the same.
  Font* plain = Make(16, 16, 16, 0);
  DDClear(&BackBuffer, kBackground);
  plain->Draw(&BackBuffer, 0, 0, kanji.c_str());
  EXPECT_EQ(ShownArgb(&BackBuffer, 0, 0, 16, 16), first);
}

TEST_P(FontTest, MeasuringAndDrawingAgree) {
  Font* f = Make(16, 16, 16, 0, false);
  const TEXTSIZE two = f->GetTextSize("ab\ncd");
  EXPECT_EQ(two.cx, 32);
  EXPECT_EQ(two.cy, 32);
  const std::string mixed = "x" + Sjis("あア") + "\nyy" + Sjis("漢");
  const TEXTSIZE size = f->GetTextSize(mixed.c_str());
  EXPECT_EQ(size.cx, 3 * 16);
  EXPECT_EQ(size.cy, 2 * 16);
  EXPECT_EQ(FontLineLength(mixed.c_str()), 5);
  DDClear(&BackBuffer, kBackground);
  f->Draw(&BackBuffer, 100, 100, mixed.c_str());
  EXPECT_FALSE(HasInk(90, 90, 10, 60));
  EXPECT_FALSE(HasInk(100 + size.cx, 90, 10, 60));
  EXPECT_FALSE(HasInk(90, 100 + size.cy, 100, 10));
  EXPECT_TRUE(HasInk(100, 100, size.cx, size.cy));
  // A line longer than the measuring buffer is measured up to 511 bytes, cut
  // at a character boundary.
  const std::string longLine = "A" + [] {
    std::string s;
    for (int i = 0; i < 300; ++i) s += Sjis("あ");
    return s;
  }();
  EXPECT_EQ(f->GetTextSize(longLine.c_str()).cx, (1 + 255) * 16);
  // Proportional text is measured by its glyphs; empty lines do not count.
  Font* p = Make(16, 0, 16, 0, false);
  const TEXTSIZE extent = p->GetTextExtent("iii\n\nWWW");
  EXPECT_EQ(extent.cy, 48);
  EXPECT_EQ(extent.cx, 3 * p->Glyphs()->Advance("W"));
}

TEST_P(FontTest, BoxesCentreOnTheFrameSkin) {
  Font* f = Make(16, 16, 16, 0, false);
  DDClear(&BackBuffer, kBackground);
  f->DrawBox(&BackBuffer, 10000, 100, 200, 40);
  // The frame (number 240) lies outside the box: x = 220 - 1.
  EXPECT_EQ(PalNumAt(&BackBuffer, 219, 120), 240);
  EXPECT_EQ(PalNumAt(&BackBuffer, 220, 120), 60);
  EXPECT_EQ(PalNumAt(&BackBuffer, 420, 120), 240);
  // A box sized to its text: width = margin + text width.
  DDClear(&BackBuffer, kBackground);
  f->DrawBoxText(&BackBuffer, 50, 300, 0, 0, "AB", 8, 0);
  EXPECT_EQ(PalNumAt(&BackBuffer, 49, 310), 240);
  EXPECT_EQ(PalNumAt(&BackBuffer, 50 + 8 + 32, 310), 240);
  EXPECT_EQ(PalNumAt(&BackBuffer, 60, 300 + 16), 240);
  FontPrintfBox(f, &BackBuffer, 10000, 10000, 0, 0, "%d", 42);
  EXPECT_EQ(PalNumAt(&BackBuffer, 320 - 16 - 1, 240), 240);
}

TEST_P(FontTest, GlyphEdgesAreCoverageUnderDirect3DAndBinaryUnderDirectDraw) {
  Font* f = Make(30, 32, 32, 0, false);
  DDClear(&BackBuffer, kBackground);
  f->Draw(&BackBuffer, 0, 0, Sjis("漢字").c_str());
  const auto numbers = CellNumbers(0, 0, 64, 32);
  EXPECT_TRUE(numbers.count(kText));
  if (D3D()) {
    EXPECT_TRUE(numbers.count(-1));  // blended edges
  } else {
    EXPECT_EQ(numbers, (std::set<int>{kBackground, kText}));
  }
}

TEST_P(FontTest, AnUnknownFaceStillDrawsJapanese) {
  Font* f = Make(16, 16, 16, 0, false, "No Such Face");
  ASSERT_NE(f->Glyphs(), nullptr);
  EXPECT_EQ(f->Glyphs()->Family(), "IPAPGothic");
  DDClear(&BackBuffer, kBackground);
  f->Draw(&BackBuffer, 0, 0, Sjis("あ").c_str());
  EXPECT_TRUE(HasInk(0, 0, 16, 16));
}

TEST_P(FontTest, PrintfIsBoundedAndDigitStripsHoldTenCells) {
  Font* f = Make(16, 16, 16, 1);
  std::string huge(1000, 'W');
  DDClear(&BackBuffer, kBackground);
  FontPrintf(f, &BackBuffer, 0, 0, "%s", huge.c_str());
  // 255 characters at most: 255 x 16 pixels wrap nothing and stop at 4080.
  EXPECT_TRUE(HasInk(0, 0, 16, 16));
  DDSURFACEDATA digits;
  DDSURFACEINFO info;
  info.bColorKey = 1;
  FONTINFO fontInfo{};
  fontInfo.nSpacing = 16;
  fontInfo.nLineHeight = 16;
  ASSERT_EQ(1, CreateDigitSurfaces(&digits, &info, 1, f, &fontInfo));
  EXPECT_EQ(digits.nWidth, 160);
  EXPECT_EQ(digits.nHeight, 16);
  DDClear(&BackBuffer, kBackground);
  DDBlt(&BackBuffer, 0, 0, 160, 16, &digits, 0, 0, 1);
  for (int d = 0; d < 10; ++d) EXPECT_TRUE(HasInk(d * 16, 0, 16, 16)) << d;
  DDReleaseSurface(&digits);
}

TEST_P(FontTest, RestoreRedrawsTheCaches) {
  Font* f = Make(16, 16, 16, 1);
  DDClear(&BackBuffer, kBackground);
  f->Draw(&BackBuffer, 0, 0, "A");
  const auto before = ShownArgb(&BackBuffer, 0, 0, 16, 16);
  DDSimulateLoss();
  if (D3D()) {
    DDRestoreSurface();
  } else {
    DDRestore();
  }
  DDClear(&BackBuffer, kBackground);
  f->Draw(&BackBuffer, 0, 0, "A");
  EXPECT_EQ(ShownArgb(&BackBuffer, 0, 0, 16, 16), before);
}

TEST_P(FontTest, GoldenText) {
  Font* cached = Make(16, 16, 16, 1);
  Font* plain = Make(30, 32, 32, 0, false);
  Font* small = Make(9, 10, 10, 1, false);
  DDClear(&BackBuffer, kBackground);
  cached->Draw(&BackBuffer, 4, 4, (Sjis("アイテム") + " x12 ab " + Sjis("ＨＰ：") + "99").c_str());
  plain->Draw(&BackBuffer, 4, 24, Sjis("漢字Qg").c_str());
  small->Draw(&BackBuffer, 4, 60, (Sjis("ステージ") + " 1-2\nSCORE 0123").c_str());
  ExpectGolden(std::string("text_") + GetParam().name, ShownArgb(&BackBuffer, 0, 0, 260, 84), 260, 84);
}

TEST_P(FontTest, SystemTextLinesMakeOneBoxOfTheWidestLine) {
  Font& main = FontTable[1];
  face_ = Sjis("ＭＳ ゴシック");
  main.Create(face_.c_str(), 0, 16, 16, 16, kText, skin_, 1, 240, nullptr, 0);
  const std::vector<std::string> saved = SystemData.m_vecText;
  SystemData.m_vecText = {Sjis("はい"), "abc", Sjis("いいえ")};
  // Widest 3 characters, plus one for the leading blank: 64 x 32 at (100, 50).
  EXPECT_EQ(MeasureTextLines(320, 1, 2, 1), 320 - 64 / 2);
  DDClear(&BackBuffer, kBackground);
  DrawTextLines(&BackBuffer, 100, 50, 1, 2, 1);
  // The skin fills the box; its one-pixel frame lies outside it.
  EXPECT_EQ(PalNumAt(&BackBuffer, 100, 81), 60);
  EXPECT_EQ(PalNumAt(&BackBuffer, 163, 81), 60);
  EXPECT_EQ(PalNumAt(&BackBuffer, 164, 81), 240);
  EXPECT_EQ(PalNumAt(&BackBuffer, 163, 82), 240);
  EXPECT_EQ(PalNumAt(&BackBuffer, 99, 50), 240);
  EXPECT_EQ(PalNumAt(&BackBuffer, 165, 81), kBackground);
  EXPECT_EQ(PalNumAt(&BackBuffer, 163, 83), kBackground);
  EXPECT_EQ(PalNumAt(&BackBuffer, 98, 50), kBackground);
  // A count of 0 draws nothing.
  DDClear(&BackBuffer, kBackground);
  DrawTextLines(&BackBuffer, 100, 50, 1, 0, 1);
  EXPECT_EQ(CellNumbers(96, 46, 80, 40), std::set<int>{kBackground});
  SystemData.m_vecText = saved;
  main.Release();
}

INSTANTIATE_TEST_SUITE_P(Font, FontTest, testing::Values(gfxtest::kD3D32, gfxtest::kDD8, gfxtest::kDD32),
                         gfxtest::PersonalityName);

}  // namespace
