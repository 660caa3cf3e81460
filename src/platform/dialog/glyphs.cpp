/*
 * Finds a font for a Windows face name and renders single CP932 characters with it. Create maps
 * the face name to a replacement family, lets fontconfig pick a file, opens it with FreeType and
 * sizes it by GDI's cell rules in ScaledFace, then may open a second face for characters the first
 * lacks. Glyph converts a character to a code point, picks the face that has it, renders it and
 * caches the image by code and mode. FreeType and fontconfig calls run under one shared library
 * lock, while each face's caches use that face's own mutex.
 */
#include "platform/dialog/glyphs.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "platform/os/text.h"

namespace platform {
namespace {

// Used for face names missing from the alias table, and as the last resort in Create.
constexpr const char* kDefaultFamily = "IPAPGothic";

struct FaceAlias {
  const char* windowsName;  // UTF-8
  const char* family;
};

// Windows face names and the metric-compatible families that stand in for
// them; Windows accepts the Japanese and the English names alike.
constexpr FaceAlias kFaceAliases[] = {
    {"ＭＳ ゴシック", "IPAGothic"},       {"MS Gothic", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},    {"MS PGothic", "IPAPGothic"},
    {"ＭＳ 明朝", "IPAMincho"},           {"MS Mincho", "IPAMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},        {"MS PMincho", "IPAPMincho"},
    {"Arial", "Liberation Sans"},         {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
};

// The Japanese face that supplies what a Latin face lacks.
const char* FallbackFor(const std::string& family) {
  // Latin faces get a Japanese partner in a matching style. The three Japanese families listed
  // return themselves, and every other family, the default included, gets the default family.
  // Create opens no second face when the result equals the primary.
  if (family == "Liberation Serif") return "IPAPMincho";
  if (family == "Liberation Mono") return "IPAGothic";
  if (family == "IPAGothic" || family == "IPAMincho" || family == "IPAPMincho") return family.c_str();
  return kDefaultFamily;
}

// Only A-Z are folded; every other byte, including UTF-8 sequences, must match exactly.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

// FreeType's library and fontconfig's configuration are shared by every face
// and are not safe for concurrent use; one lock guards both.
std::mutex& LibraryMutex() {
  static std::mutex m;
  return m;
}

// Initialised once on first use. A failed init leaves null, which makes every ScaledFace::Open
// fail.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
  }();
  return library;
}

struct FoundFont {
  std::string file;
  int index = 0;
  int weight = FC_WEIGHT_REGULAR;
  bool embolden = false;  // fontconfig asks for a synthetic bold
  bool exact = false;  // the matched font carries the requested family
};

// Asks fontconfig for an upright font of the family, at the GDI weight clamped to 1-1000 and
// converted from the OpenType scale. The match may belong to another family, so exact records
// whether any of its family names equals the request, ignoring ASCII case.
FoundFont FindFont(const std::string& family, int gdiWeight) {
  FoundFont found;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(std::clamp(gdiWeight, 1, 1000)));
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (match != nullptr) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) found.file = reinterpret_cast<char*>(file);
    // A missing index or weight leaves the defaults of 0 and regular.
    FcPatternGetInteger(match, FC_INDEX, 0, &found.index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &found.weight);
    FcBool embolden = FcFalse;
    if (FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch) found.embolden = embolden;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
      if (EqualsIgnoringAsciiCase(reinterpret_cast<char*>(name), family)) found.exact = true;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return found;
}

// One opened FreeType face scaled to the GDI cell rules.
struct ScaledFace {
  FT_Face face = nullptr;
  std::string family;
  int ascent = 0;
  int descent = 0;
  int aveCharWidth = 0;
  bool syntheticBold = false;

  ~ScaledFace() {
    if (face != nullptr) FT_Done_Face(face);
  }

  // Fails when no file is found, or when requireExact is set and fontconfig matched another
  // family. Bold is synthesised at weight 600 or more when the file is lighter than demibold or
  // fontconfig asks for emboldening.
  bool Open(const std::string& wanted, int height, int width, int weight, bool requireExact) {
    FoundFont found = FindFont(wanted, weight);
    if (found.file.empty() || (requireExact && !found.exact)) return false;
    FT_Library lib = Library();
    if (lib == nullptr || FT_New_Face(lib, found.file.c_str(), found.index, &face) != 0) {
      // Reset so the destructor finds nothing to free after a failed open.
      face = nullptr;
      return false;
    }
    family = found.exact ? wanted : std::string(face->family_name ? face->family_name : "");
    syntheticBold = weight >= 600 && (found.embolden || found.weight < FC_WEIGHT_DEMIBOLD);
    Scale(height, width);
    return true;
  }

  // Vertical metrics come from the OS/2 win ascent and descent when present, else from the face's
  // ascender and descender, else from an 88/12 split of the em. Example: 1000 units per em, win
  // ascent 880, descent 120 and height 16 give em 16, ascent 14, descent 2. Height -16 gives the
  // same em, with descent rounded on its own.
  void Scale(int height, int width) {
    double upm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    double winAscent = face->ascender;
    double winDescent = -face->descender;
    double avgWidth = upm / 2;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 != nullptr) {
      if (os2->usWinAscent + os2->usWinDescent > 0) {
        winAscent = os2->usWinAscent;
        winDescent = os2->usWinDescent;
      }
      if (os2->xAvgCharWidth > 0) avgWidth = os2->xAvgCharWidth;
    }
    if (winAscent + winDescent <= 0) {
      winAscent = upm * 0.88;
      winDescent = upm * 0.12;
    }
    double em;
    if (height > 0) {
      // GDI: a positive height is the cell (ascent + descent).
      em = height * upm / (winAscent + winDescent);
      ascent = static_cast<int>(std::lround(winAscent * em / upm));
      // Descent is the remainder, so ascent plus descent equals the requested cell exactly despite
      // rounding.
      descent = height - ascent;
    } else {
      em = height < 0 ? -height : 16;
      ascent = static_cast<int>(std::lround(winAscent * em / upm));
      descent = static_cast<int>(std::lround(winDescent * em / upm));
    }
    // A given width stretches the face so its average char width equals it. Width 8 with
    // xAvgCharWidth 500 of 1000 units gives a 16-pixel horizontal em.
    double emX = width > 0 ? width * upm / avgWidth : em;
    aveCharWidth = width > 0 ? width : static_cast<int>(std::lround(avgWidth * em / upm));
    // Sizes are 26.6 fixed point at 72 dpi, so one point is one pixel.
    FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(std::lround(emX * 64)),
                     static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72);
  }
};

// Expands FreeType's bitmap to one byte per pixel. Mono rows hold 8 pixels per byte, highest bit
// first, and gray levels are scaled to 0-255. Binary then thresholds at 128. Rows are stepped by
// pitch, so padded rows are read correctly.
void CopyBitmap(const FT_Bitmap& bitmap, GlyphImage& out, bool binary) {
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
  for (int y = 0; y < out.height; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    for (int x = 0; x < out.width; ++x) {
      uint8_t v;
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays > 1) {
        v = static_cast<uint8_t>(row[x] * 255 / (bitmap.num_grays - 1));
      } else {
        v = row[x] ? 255 : 0;
      }
      if (binary) v = v >= 128 ? 255 : 0;
      out.coverage[static_cast<size_t>(y) * out.width + x] = v;
    }
  }
}

// Packs the first one or two bytes into a key: bytes 0x82 0xA0 give 0x82A0, one byte gives its own
// value, and an empty view gives 0.
uint32_t CharCode(std::string_view ch) {
  if (ch.size() >= 2) return (static_cast<uint8_t>(ch[0]) << 8) | static_cast<uint8_t>(ch[1]);
  return ch.empty() ? 0 : static_cast<uint8_t>(ch[0]);
}

}  // namespace

// Per-face state. Its caches are reached only from Glyph and UsesFallback, which hold mutex while
// they use them.
struct GlyphFace::Impl {
  ScaledFace primary;
  std::unique_ptr<ScaledFace> fallback;  // null when the primary is its own fallback
  std::string fallbackFamily;
  GlyphMetrics metrics;
  std::mutex mutex;
  // Code point per CP932 character code (-1: not convertible), and rendered
  // glyphs per code and mode: each character is converted and rendered once.
  std::unordered_map<uint32_t, int64_t> codePoints;
  std::unordered_map<uint32_t, GlyphImage> glyphs;
  // Which face the last render of a code used; keyed by code only, without the mode bits.
  std::unordered_map<uint32_t, bool> fromFallback;

  // Converts each code once and caches failures as -1, so they are never retried.
  int64_t CodePoint(std::string_view ch) {
    uint32_t code = CharCode(ch);
    auto it = codePoints.find(code);
    if (it != codePoints.end()) return it->second;
    char32_t cp = 0;
    int64_t value = Cp932CharToCodePoint(ch, cp) ? static_cast<int64_t>(cp) : -1;
    codePoints.emplace(code, value);
    return value;
  }

  // Chooses the face that has the character; null when neither has it.
  ScaledFace* FaceFor(char32_t cp, FT_UInt& index) {
    // Index 0 is FreeType's missing glyph, so a zero moves on to the fallback.
    index = FT_Get_Char_Index(primary.face, cp);
    if (index != 0) return &primary;
    if (fallback) {
      index = FT_Get_Char_Index(fallback->face, cp);
      if (index != 0) return fallback.get();
    }
    return nullptr;
  }

  // Returns an empty image with advance 0 when the character does not convert or neither face has
  // it.
  GlyphImage Render(std::string_view ch, bool binary) {
    GlyphImage image;
    int64_t cp = CodePoint(ch);
    if (cp < 0) return image;
    FT_UInt index = 0;
    ScaledFace* face = FaceFor(static_cast<char32_t>(cp), index);
    fromFallback[CharCode(ch)] = face != nullptr && face != &primary;
    if (face == nullptr) return image;
    // Only loading and rendering touch the shared FreeType state, so the library lock starts here.
    std::lock_guard<std::mutex> lock(LibraryMutex());
    // Binary mode uses mono hinting as well as mono rendering, which snaps outlines for 1-bit
    // output.
    FT_Int32 flags = binary ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
    if (FT_Load_Glyph(face->face, index, flags) != 0) return image;
    FT_GlyphSlot slot = face->face->glyph;
    int extra = 0;
    if (face->syntheticBold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      // Widens the outline by one pixel (64 in 26.6 units) horizontally; extra adds that pixel to
      // the advance.
      FT_Outline_EmboldenXY(&slot->outline, 64, 0);
      extra = 1;
    }
    // Bitmap glyphs are already rendered and are copied as they are.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, binary ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) {
      return image;
    }
    CopyBitmap(slot->bitmap, image, binary);
    image.left = slot->bitmap_left;
    // Both faces share the primary's baseline.
    image.top = metrics.ascent - slot->bitmap_top;
    // Rounds the 26.6 advance: 8.5 px is 544 units, and (544 + 32) >> 6 gives 9.
    image.advance = static_cast<int>((slot->advance.x + 32) >> 6) + extra;
    return image;
  }
};

GlyphFace::GlyphFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GlyphFace::~GlyphFace() = default;

// Face names arrive in CP932 but the table is UTF-8, so the name is converted before the lookup.
std::string GlyphFace::MapFaceName(std::string_view faceNameCp932) {
  std::string utf8 = Cp932ToUtf8(faceNameCp932);
  for (const FaceAlias& alias : kFaceAliases) {
    if (EqualsIgnoringAsciiCase(utf8, alias.windowsName)) return alias.family;
  }
  return kDefaultFamily;
}

// The one-time fontconfig init and every open run under the library lock. Null is returned only
// when even the non-exact default fails to open.
std::unique_ptr<GlyphFace> GlyphFace::Create(std::string_view faceNameCp932, int height, int width,
                                             int weight) {
  auto impl = std::make_unique<Impl>();
  std::string family = MapFaceName(faceNameCp932);
  {
    std::lock_guard<std::mutex> lock(LibraryMutex());
    static const bool fontconfigReady = [] {
      FcInit();
      // Fontconfig's configuration is released at exit, so leak checks stay quiet.
      std::atexit([] { FcFini(); });
      return true;
    }();
    (void)fontconfigReady;
    // The mapped family, else the default one, else whatever fontconfig offers.
    if (!impl->primary.Open(family, height, width, weight, true) &&
        !impl->primary.Open(kDefaultFamily, height, width, weight, true) &&
        !impl->primary.Open(kDefaultFamily, height, width, weight, false)) {
      return nullptr;
    }
    impl->fallbackFamily = FallbackFor(impl->primary.family);
    // If the fallback cannot be opened exactly, FallbackFamily reports the primary instead.
    if (impl->fallbackFamily != impl->primary.family) {
      auto fallback = std::make_unique<ScaledFace>();
      if (fallback->Open(impl->fallbackFamily, height, width, weight, true)) {
        impl->fallback = std::move(fallback);
      } else {
        impl->fallbackFamily = impl->primary.family;
      }
    }
  }
  // Only the primary's metrics describe the face; Render places fallback glyphs on the primary's
  // baseline.
  impl->metrics.ascent = impl->primary.ascent;
  impl->metrics.descent = impl->primary.descent;
  impl->metrics.height = impl->primary.ascent + impl->primary.descent;
  impl->metrics.aveCharWidth = impl->primary.aveCharWidth;
  return std::unique_ptr<GlyphFace>(new GlyphFace(std::move(impl)));
}

const GlyphMetrics& GlyphFace::Metrics() const { return impl_->metrics; }
const std::string& GlyphFace::Family() const { return impl_->primary.family; }
const std::string& GlyphFace::FallbackFamily() const { return impl_->fallbackFamily; }

const GlyphImage& GlyphFace::Glyph(std::string_view cp932Char, bool binary) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  // Bit 16 marks binary and bit 17 a two-byte character, so modes never share an entry, and
  // neither do the byte 0x41 and the pair 0x00 0x41. Only the first two bytes are rendered.
  uint32_t key = CharCode(cp932Char) | (binary ? 0x10000u : 0u) | (cp932Char.size() >= 2 ? 0x20000u : 0u);
  auto it = impl_->glyphs.find(key);
  if (it == impl_->glyphs.end()) {
    // unordered_map keeps element addresses stable across inserts, so the returned reference stays
    // valid while the face lives.
    it = impl_->glyphs.emplace(key, impl_->Render(cp932Char.substr(0, 2), binary)).first;
  }
  return it->second;
}

int GlyphFace::Advance(std::string_view cp932Char) { return Glyph(cp932Char, false).advance; }

// Renders first so fromFallback has an entry, then takes the mutex again, because Glyph has
// already released it.
bool GlyphFace::UsesFallback(std::string_view cp932Char) {
  Glyph(cp932Char, false);
  std::lock_guard<std::mutex> lock(impl_->mutex);
  auto it = impl_->fromFallback.find(CharCode(cp932Char));
  return it != impl_->fromFallback.end() && it->second;
}

}  // namespace platform
