// Glyph rasterising in place of GDI text output: a font face found through
// fontconfig by its Windows face name, rendered by FreeType one CP932
// character at a time into coverage bitmaps. Metrics follow GDI's rules
// (a positive height is the cell height, ascent plus descent).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One rendered character. Pixels are placed relative to the top-left of
// the character cell, as TextOut places text.
struct GlyphImage {
  int left = 0;     // first column, from the pen position
  int top = 0;      // first row, from the top of the cell
  int width = 0;
  int height = 0;
  int advance = 0;  // pen advance in pixels
  std::vector<uint8_t> coverage;  // width x height, 0 (none) to 255 (full)
};

struct GlyphMetrics {
  int height = 0;   // cell height, ascent + descent
  int ascent = 0;   // from the top of the cell to the baseline
  int descent = 0;
  int aveCharWidth = 0;
};

class GlyphFace {
 public:
  // GDI-like creation: height > 0 is the cell height, height < 0 the em
  // size, 0 a default size; width 0 keeps the face's own aspect, otherwise
  // it is the average character width; weight as GDI (400 normal, 700 bold).
  // Never fails while any font is installed: a face that is not found
  // becomes the default one.
  static std::unique_ptr<GlyphFace> Create(std::string_view faceNameCp932, int height, int width = 0,
                                           int weight = 400);
  ~GlyphFace();
  GlyphFace(const GlyphFace&) = delete;
  GlyphFace& operator=(const GlyphFace&) = delete;

  // The family that stands in for a Windows face name (UTF-8).
  static std::string MapFaceName(std::string_view faceNameCp932);

  const GlyphMetrics& Metrics() const;
  // The family actually opened (UTF-8), and the one used for characters it lacks.
  const std::string& Family() const;
  const std::string& FallbackFamily() const;

  // One CP932 character of one or two bytes. Binary glyphs have coverage 0
  // or 255 only. A character that cannot be converted gives an empty image
  // with advance 0. The reference stays valid while the face lives.
  const GlyphImage& Glyph(std::string_view cp932Char, bool binary);
  int Advance(std::string_view cp932Char);
  // Whether the character was taken from the fallback face.
  bool UsesFallback(std::string_view cp932Char);

 private:
  struct Impl;
  explicit GlyphFace(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
