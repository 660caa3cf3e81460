// Drawing of the dialogs into an ARGB picture: the classic dialog look
// (raised and sunken frames, radio circles, check boxes) and CP932 text
// through the glyph rasteriser, clipped to a rectangle.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

class GlyphFace;

constexpr std::uint32_t kDialogFace = 0xFFD4D0C8;
constexpr std::uint32_t kDialogText = 0xFF000000;
constexpr std::uint32_t kDialogGrey = 0xFF808080;
constexpr std::uint32_t kDialogWhite = 0xFFFFFFFF;
constexpr std::uint32_t kDialogCaption = 0xFF0A246A;
constexpr std::uint32_t kDialogSelection = 0xFF316AC5;

class DialogCanvas {
 public:
  DialogCanvas(std::uint32_t* pixels, int width, int height);

  void SetClip(int x, int y, int width, int height);
  void Fill(int x, int y, int width, int height, std::uint32_t colour);
  void Frame(int x, int y, int width, int height, std::uint32_t colour);
  void Raised(int x, int y, int width, int height);
  void Sunken(int x, int y, int width, int height, std::uint32_t inside);
  void Etched(int x, int y, int width, int height);
  void Dotted(int x, int y, int width, int height);
  void Circle(int x, int y, int size, bool dot);
  void CheckBox(int x, int y, int size, bool checked);

  static int TextWidth(GlyphFace& face, const std::string& cp932);
  // The height of the text as WrappedText breaks it at the width.
  static int WrappedHeight(GlyphFace& face, int width, const std::string& cp932);
  // A push button: the default one has a black outline, the focused one a dotted frame.
  void PushButton(GlyphFace& face, int x, int y, int width, int height, const std::string& cp932, bool isDefault,
                  bool focused, std::uint32_t textColour);
  // A vertical scroll bar: arrow buttons at both ends and a thumb that shows
  // which `visible` of `total` lines, from `first`, are in view.
  void VerticalScrollBar(int x, int y, int width, int height, int first, int visible, int total);
  // The title bar of a dialog frame (active: blue, else grey).
  void CaptionBar(GlyphFace& face, int x, int y, int width, int height, const std::string& cp932, bool active);
  // One line; nothing is drawn at or right of `right` when it is given.
  void Text(GlyphFace& face, int x, int y, const std::string& cp932, std::uint32_t colour, int right = -1);
  // Broken into lines at the width (at any character, as Japanese text is).
  void WrappedText(GlyphFace& face, int x, int y, int width, const std::string& cp932, std::uint32_t colour);
  // An edit field's line: selection, caret and the open composition at the caret.
  void EditText(GlyphFace& face, int x, int y, int width, const std::string& cp932, unsigned selStart,
                unsigned selEnd, bool focused, const std::string& composition);

 private:
  void Pixel(int x, int y, std::uint32_t colour);
  void Blend(int x, int y, std::uint32_t colour, int coverage);
  int Glyph(GlyphFace& face, int x, int y, const std::string& ch, std::uint32_t colour, int right);

  std::uint32_t* pixels_;
  int width_;
  int height_;
  int clipLeft_ = 0, clipTop_ = 0, clipRight_ = 0, clipBottom_ = 0;
};

// The byte length of the CP932 character that starts at text[i].
size_t Cp932CharLength(const std::string& text, size_t i);

}  // namespace platform
