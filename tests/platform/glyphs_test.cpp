/*
 * Checks the glyph layer that draws text given as CP932 bytes, with Sjis turning each UTF-8
 * literal into those bytes. A Windows face name is first mapped to an installed family; Create
 * opens that family at a cell or em height. The face then answers metrics, per-character coverage
 * bitmaps in smooth or binary form, and advances. Japanese missing from a Latin face comes from a
 * fallback family, and a byte sequence that is not a character gives an empty glyph.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "platform/dialog/glyphs.h"
#include "platform/os/text.h"

namespace {

using platform::GlyphFace;

// Adds up every coverage byte into an int, so any drawn pixel makes the total positive and an
// empty bitmap gives 0; {0, 255, 128} sums to 383.
int Ink(const platform::GlyphImage& g) {
  return std::accumulate(g.coverage.begin(), g.coverage.end(), 0);
}

// Both the empty name and a listed face with no entry of its own land on IPAPGothic, the same
// family an unknown face opens in the next test.
TEST(GlyphFaceNames, WindowsFacesMapToMetricCompatibleFamilies) {
  struct Case {
    const char* windowsName;
    const char* family;
  } cases[] = {
      {"ＭＳ ゴシック", "IPAGothic"},     {"ＭＳ Ｐゴシック", "IPAPGothic"},
      {"ＭＳ 明朝", "IPAMincho"},         {"ＭＳ Ｐ明朝", "IPAPMincho"},
      {"Arial", "Liberation Sans"},       {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"}, {"ＨＧ創英角ポップ体", "IPAPGothic"},
      {"", "IPAPGothic"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GlyphFace::MapFaceName(Sjis(c.windowsName)), c.family) << c.windowsName;
  }
}

// Create does not refuse an unknown name: it opens the default family instead of returning null.
TEST(GlyphFace, OpensTheMappedFamilyAndAnUnknownFaceFallsBackToIpaPGothic) {
  auto gothic = GlyphFace::Create(Sjis("ＭＳ ゴシック"), 16);
  ASSERT_NE(gothic, nullptr);
  EXPECT_EQ(gothic->Family(), "IPAGothic");
  auto arial = GlyphFace::Create("Arial", 16);
  ASSERT_NE(arial, nullptr);
  EXPECT_EQ(arial->Family(), "Liberation Sans");
  auto unknown = GlyphFace::Create("No Such Face At All", 16);
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(unknown->Family(), "IPAPGothic");
}

// A positive height is the whole cell, so ascent and descent add up exactly to 9, 16 or 30; a
// negative height asks for an em of 20, and the cell then comes out taller than that.
TEST(GlyphFace, PositiveHeightIsTheCellAndNegativeHeightTheEm) {
  for (int h : {9, 16, 30}) {
    auto face = GlyphFace::Create(Sjis("ＭＳ ゴシック"), h);
    ASSERT_NE(face, nullptr);
    const auto& m = face->Metrics();
    EXPECT_EQ(m.height, h);
    EXPECT_EQ(m.ascent + m.descent, h);
    EXPECT_GT(m.ascent, m.descent);
  }
  auto em = GlyphFace::Create("Arial", -20);
  ASSERT_NE(em, nullptr);
  // Liberation Sans' Windows ascent and descent exceed its em.
  EXPECT_GT(em->Metrics().height, 20);
}

// The false argument asks for smooth coverage, as the binary test below shows. Each glyph's top,
// bottom and left must lie inside the 16-pixel cell.
TEST(GlyphFace, GlyphsStayInsideTheirCell) {
  auto face = GlyphFace::Create(Sjis("ＭＳ ゴシック"), 16);
  ASSERT_NE(face, nullptr);
  for (const char* utf8 : {"A", "g", "漢", "あ", "ー", "｢"}) {
    std::string ch = Sjis(utf8);
    const auto& g = face->Glyph(ch, false);
    EXPECT_GT(Ink(g), 0) << utf8;
    EXPECT_GE(g.top, 0) << utf8;
    EXPECT_LE(g.top + g.height, 16) << utf8;
    EXPECT_GE(g.left, 0) << utf8;
  }
  // A fixed-pitch face: half-width characters advance half a full one
  // (give or take the rounding of hinted advances).
  EXPECT_NEAR(face->Advance("A") * 2, face->Advance(Sjis("あ")), 1);
}

// With true every coverage byte is either 0 or 255; the smooth version of the same character must
// have at least one byte in between.
TEST(GlyphFace, BinaryGlyphsHaveOnlyFullOrNoCoverage) {
  auto face = GlyphFace::Create(Sjis("ＭＳ ゴシック"), 16);
  ASSERT_NE(face, nullptr);
  const auto& g = face->Glyph(Sjis("漢"), true);
  ASSERT_FALSE(g.coverage.empty());
  for (uint8_t v : g.coverage) EXPECT_TRUE(v == 0 || v == 255);
  const auto& smooth = face->Glyph(Sjis("漢"), false);
  bool partial = false;
  for (uint8_t v : smooth.coverage) partial |= v > 0 && v < 255;
  EXPECT_TRUE(partial);
}

// A Latin face reports IPAPGothic as its fallback and uses it only for characters it lacks. The
// borrowed glyph may reach one pixel below the cell.
TEST(GlyphFace, JapaneseMissingFromALatinFaceComesFromTheIpaFace) {
  auto face = GlyphFace::Create("Arial", 16);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->FallbackFamily(), "IPAPGothic");
  EXPECT_FALSE(face->UsesFallback("A"));
  EXPECT_TRUE(face->UsesFallback(Sjis("あ")));
  const auto& g = face->Glyph(Sjis("あ"), false);
  EXPECT_GT(Ink(g), 0);
  EXPECT_GE(g.top, 0);
  EXPECT_LE(g.top + g.height, face->Metrics().height + 1);
}

// Each of these byte strings gives a glyph with no coverage and a zero advance, rather than a
// replacement mark.
TEST(GlyphFace, UnconvertibleCharactersDrawNothing) {
  auto face = GlyphFace::Create(Sjis("ＭＳ ゴシック"), 16);
  ASSERT_NE(face, nullptr);
  // 0x80 and 0xFD have no CP932 character; 0x81 0x20 is a lead byte with a
  // byte that cannot trail it.
  for (std::string bad : {std::string("\x80"), std::string("\xFD"), std::string("\x81\x20", 2)}) {
    const auto& g = face->Glyph(bad, false);
    EXPECT_TRUE(g.coverage.empty());
    EXPECT_EQ(g.advance, 0);
  }
}

// The fourth argument is a weight: 700 against 400 on a face that has no bold cut must draw more
// ink for the same character.
TEST(GlyphFace, SyntheticBoldWidensAFaceWithoutABoldCut) {
  auto normal = GlyphFace::Create(Sjis("ＭＳ ゴシック"), 16, 0, 400);
  auto bold = GlyphFace::Create(Sjis("ＭＳ ゴシック"), 16, 0, 700);
  ASSERT_NE(normal, nullptr);
  ASSERT_NE(bold, nullptr);
  EXPECT_GT(Ink(bold->Glyph(Sjis("漢"), false)), Ink(normal->Glyph(Sjis("漢"), false)));
}

}  // namespace
