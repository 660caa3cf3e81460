// The sample game's media, made by code: 8-bit bitmaps drawn on a canvas,
// PCM WAV sounds and standard MIDI files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The sample's 256 colours; index 0 is the transparent colour (magenta).
struct Rgb {
  std::uint8_t r, g, b;
};
const std::vector<Rgb>& SamplePalette();
// Named entries of the sample palette.
enum SampleColour : std::uint8_t {
  kClear = 0, kBlack = 1, kWhite = 2, kRed = 3, kGreen = 4, kBlue = 5, kYellow = 6, kBrown = 7,
  kSky = 8, kGrey = 9, kDarkGreen = 10, kOrange = 11, kPurple = 12, kPink = 13, kDarkBlue = 14, kGold = 15,
  kFill = 16,  // the default fill of backgrounds and the world map
};

class Canvas {
 public:
  Canvas(int width, int height, std::uint8_t background = kClear);
  int Width() const { return width_; }
  int Height() const { return height_; }
  void Pixel(int x, int y, std::uint8_t colour);
  void Fill(int x, int y, int w, int h, std::uint8_t colour);
  void Frame(int x, int y, int w, int h, std::uint8_t colour);
  void Disc(int cx, int cy, int radius, std::uint8_t colour);
  // A 3x5 pixel digit, capital letter or sign, scaled.
  void Glyph(int x, int y, char c, std::uint8_t colour, int scale = 1);
  void Text(int x, int y, const char* text, std::uint8_t colour, int scale = 1);
  // The characters asked for so far that have no glyph (drawn as gaps).
  static const std::string& MissingGlyphs();
  // An 8-bit BMP with the sample palette, bottom-up rows.
  std::vector<std::uint8_t> Bmp8() const;

 private:
  int width_, height_;
  std::vector<std::uint8_t> pixels_;
};

// Mono 16-bit PCM at 22050 Hz.
std::vector<std::uint8_t> WavFile(const std::vector<std::int16_t>& samples);
// A tone sweeping from `fromHz` to `toHz` over `ms`, fading out.
std::vector<std::int16_t> Sweep(double fromHz, double toHz, int ms, double volume = 0.4);

struct Note {
  int key;       // MIDI note number; 0 a rest
  int duration;  // in ticks (480 a quarter note)
};
// A format-0 file: tempo, a program change, then the melody on channel 0
// over a bass note per bar on channel 1.
std::vector<std::uint8_t> MidiFile(const std::vector<Note>& melody, int program, int bpm);

// Writes bytes to a Windows-style path, making its folders.
bool WriteGameFile(const std::string& winPath, const std::vector<std::uint8_t>& bytes);
