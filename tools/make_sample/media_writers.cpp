/*
 * Produces sample media as byte images: 8-bit paletted BMPs drawn on a Canvas, 16-bit mono WAVs
 * from generated sweeps, and single-track MIDI files. WriteGameFile then puts any of them on disk.
 * A Canvas stores indexes into SamplePalette, and Bmp8 writes that same palette as its colour
 * table, so drawn indexes and written colours agree. Drawing clips at the edges. Text uses
 * built-in 3x5 glyphs, and characters without a glyph are collected in one list shared by all
 * canvases.
 */
#include "make_sample/media_writers.h"

#include <algorithm>
#include <cmath>

#include "platform/os/files.h"

namespace {

// Little-endian, low byte first; bits above the lowest 16 are dropped.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
// Big-endian, the byte order MIDI uses for its chunk lengths.
void PutBE32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}
void PutText(std::vector<std::uint8_t>& out, const char* text) {
  for (; *text; ++text) out.push_back(static_cast<std::uint8_t>(*text));
}
// Writes a MIDI variable-length quantity: 7 bits per byte, most significant group first, with the
// high bit set on every byte but the last. For example, 480 splits into groups 3 and 96 and is
// written as 0x83 0x60, while zero becomes the single byte 0. Five bytes hold any 32-bit value.
void PutVarLen(std::vector<std::uint8_t>& out, std::uint32_t v) {
  std::uint8_t bytes[5];
  int n = 0;
  do {
    bytes[n++] = static_cast<std::uint8_t>(v & 0x7F);
    v >>= 7;
  } while (v != 0);
  while (n > 1) out.push_back(static_cast<std::uint8_t>(bytes[--n] | 0x80));
  out.push_back(bytes[0]);
}

// 3x5 glyphs, one row per 3 bits from the top; null for a character
// without one.
const char* GlyphRows(char c) {
  switch (c) {
    case ' ': return "000000000000000";
    case '0': return "111101101101111";
    case '1': return "010110010010111";
    case '2': return "111001111100111";
    case '3': return "111001111001111";
    case '4': return "101101111001001";
    case '5': return "111100111001111";
    case '6': return "111100111101111";
    case '7': return "111001010010010";
    case '8': return "111101111101111";
    case '9': return "111101111001111";
    case 'A': return "010101111101101";
    case 'B': return "110101110101110";
    case 'C': return "111100100100111";
    case 'D': return "110101101101110";
    case 'E': return "111100111100111";
    case 'F': return "111100111100100";
    case 'G': return "111100101101111";
    case 'H': return "101101111101101";
    case 'I': return "111010010010111";
    case 'J': return "001001001101111";
    case 'K': return "101101110101101";
    case 'L': return "100100100100111";
    case 'M': return "101111111101101";
    case 'N': return "110101101101101";
    case 'O': return "111101101101111";
    case 'P': return "111101111100100";
    case 'Q': return "111101101110011";
    case 'R': return "110101110101101";
    case 'S': return "111100111001111";
    case 'T': return "111010010010010";
    case 'U': return "101101101101111";
    case 'V': return "101101101101010";
    case 'W': return "101101111111101";
    case 'X': return "101101010101101";
    case 'Y': return "101101010010010";
    case 'Z': return "111001010100111";
    case '-': return "000000111000000";
    case ':': return "000010000010000";
    case '/': return "001001010100100";
    case '?': return "111001011000010";
    default: return nullptr;
  }
}

// A function-local static shared by every Canvas; nothing shown ever clears it.
std::string& Missing() {
  static std::string missing;
  return missing;
}

}  // namespace

const std::vector<Rgb>& SamplePalette() {
  // Built once, on the first call.
  static const std::vector<Rgb> palette = [] {
    std::vector<Rgb> p = {{255, 0, 255}, {0, 0, 0},     {255, 255, 255}, {220, 40, 40},  {60, 190, 60},
                          {50, 80, 220}, {250, 220, 60}, {140, 90, 40},   {120, 190, 250}, {128, 128, 128},
                          {30, 110, 40}, {250, 150, 30}, {140, 60, 190},  {250, 150, 190}, {20, 30, 110},
                          {230, 180, 20}, {40, 60, 120}};
    // Then six ramps of 40 shades: grey, red, green, blue, yellow, cyan.
    const Rgb ends[6] = {{255, 255, 255}, {255, 60, 60}, {60, 255, 60}, {60, 60, 255}, {255, 255, 60}, {60, 255, 255}};
    // Each shade is the end colour scaled by (i+1)/40, so grey runs 6, 12, and so on up to 255.
    // The 17 fixed colours plus 240 shades would make 257, so the size cap drops the last, full
    // cyan shade. The list then ends at exactly 256 entries, and the padding loop adds nothing.
    for (const Rgb& e : ends)
      for (int i = 0; i < 40 && p.size() < 256; ++i)
        p.push_back({static_cast<std::uint8_t>(e.r * (i + 1) / 40), static_cast<std::uint8_t>(e.g * (i + 1) / 40),
                     static_cast<std::uint8_t>(e.b * (i + 1) / 40)});
    while (p.size() < 256) p.push_back({0, 0, 0});
    return p;
  }();
  // With 256 entries, every byte value is a valid colour index.
  return palette;
}

// Row-major storage of width*height indexes, all set to the background.
Canvas::Canvas(int width, int height, std::uint8_t background)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, background) {}

// Out-of-range coordinates are ignored, which lets every other drawing call run partly off the
// canvas.
void Canvas::Pixel(int x, int y, std::uint8_t colour) {
  if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[static_cast<std::size_t>(y) * width_ + x] = colour;
}

void Canvas::Fill(int x, int y, int w, int h, std::uint8_t colour) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Pixel(i, j, colour);
}

// Four one-pixel edges drawn inside the w by h box; the corners are drawn twice.
void Canvas::Frame(int x, int y, int w, int h, std::uint8_t colour) {
  Fill(x, y, w, 1, colour);
  Fill(x, y + h - 1, w, 1, colour);
  Fill(x, y, 1, h, colour);
  Fill(x + w - 1, y, 1, h, colour);
}

// Sets every pixel whose squared distance from the centre is at most radius squared; a radius of 0
// sets only the centre pixel.
void Canvas::Disc(int cx, int cy, int radius, std::uint8_t colour) {
  for (int j = -radius; j <= radius; ++j)
    for (int i = -radius; i <= radius; ++i)
      if (i * i + j * j <= radius * radius) Pixel(cx + i, cy + j, colour);
}

// Each set bit becomes a scale by scale square, so a glyph covers 3*scale by 5*scale pixels. A
// character with no glyph is recorded once in the missing list and draws nothing.
void Canvas::Glyph(int x, int y, char c, std::uint8_t colour, int scale) {
  const char* rows = GlyphRows(c);
  if (rows == nullptr) {
    if (Missing().find(c) == std::string::npos) Missing() += c;
    return;
  }
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 3; ++i)
      if (rows[j * 3 + i] == '1') Fill(x + i * scale, y + j * scale, scale, scale, colour);
}

void Canvas::Text(int x, int y, const char* text, std::uint8_t colour, int scale) {
  // Advances 4*scale per character: three glyph columns and one column of gap. At scale 2, "AB"
  // starts at x and at x+8.
  for (; *text; ++text, x += 4 * scale) Glyph(x, y, *text, colour, scale);
}

const std::string& Canvas::MissingGlyphs() { return Missing(); }

std::vector<std::uint8_t> Canvas::Bmp8() const {
  // BMP rows are padded to a multiple of 4 bytes, so a width of 30 gives a stride of 32.
  const int stride = (width_ + 3) & ~3;
  // A 14-byte file header and a 40-byte info header are followed by 256 four-byte colour entries,
  // so pixel data starts at byte 1078.
  const std::uint32_t dataOffset = 14 + 40 + 256 * 4;
  const std::uint32_t size = dataOffset + static_cast<std::uint32_t>(stride * height_);
  std::vector<std::uint8_t> out;
  out.reserve(size);
  PutText(out, "BM");
  Put32(out, size);
  Put32(out, 0);
  Put32(out, dataOffset);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width_));
  // A positive height marks a bottom-up image, which is why the rows below are written from last
  // to first.
  Put32(out, static_cast<std::uint32_t>(height_));
  Put16(out, 1);
  Put16(out, 8);
  Put32(out, 0);  // no compression
  Put32(out, static_cast<std::uint32_t>(stride * height_));
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 256);
  Put32(out, 0);
  // Each colour entry is stored as blue, green, red, then a zero byte.
  for (const Rgb& c : SamplePalette()) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  for (int y = height_ - 1; y >= 0; --y) {
    const std::uint8_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
    out.insert(out.end(), row, row + width_);
    out.insert(out.end(), static_cast<std::size_t>(stride - width_), 0);
  }
  return out;
}

std::vector<std::uint8_t> WavFile(const std::vector<std::int16_t>& samples) {
  // At 22050 Hz, mono and 16-bit, the byte rate is rate*2 and the block align is 2.
  const std::uint32_t rate = 22050, bytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> out;
  PutText(out, "RIFF");
  // The RIFF size counts everything after this field: 4 bytes for WAVE, 24 for the fmt chunk and 8
  // for the data header make 36, plus the samples. For example, 1000 samples give 2036.
  Put32(out, 36 + bytes);
  PutText(out, "WAVE");
  PutText(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, rate);
  Put32(out, rate * 2);
  Put16(out, 2);
  Put16(out, 16);
  PutText(out, "data");
  Put32(out, bytes);
  // The cast to unsigned keeps the two's-complement bits, which are written low byte first.
  for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
  return out;
}

std::vector<std::int16_t> Sweep(double fromHz, double toHz, int ms, double volume) {
  // For example, 100 ms gives 2205 samples, and 0 ms gives an empty result.
  const int count = 22050 * ms / 1000;
  std::vector<std::int16_t> out(static_cast<std::size_t>(count));
  double phase = 0;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / count;
    // The frequency glides linearly from fromHz to toHz. Accumulating the phase keeps the wave
    // continuous while the frequency changes.
    phase += 2 * M_PI * (fromHz + (toHz - fromHz) * t) / 22050;
    // The envelope rises over the first 200 samples and falls over the last quarter, since (1-t)*4
    // drops below 1 only after t=0.75. The sound therefore starts and ends near zero.
    const double envelope = std::min(1.0, (1 - t) * 4) * std::min(1.0, i / 200.0);
    // A square-ish wave, softened: the sound of small game machines.
    const double wave = std::tanh(3 * std::sin(phase));
    // tanh keeps the wave within -1..1, so with a volume of at most 1 the product fits in an
    // int16.
    out[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(wave * envelope * volume * 32767);
  }
  return out;
}

std::vector<std::uint8_t> MidiFile(const std::vector<Note>& melody, int program, int bpm) {
  std::vector<std::uint8_t> track;
  auto event = [&track](std::uint32_t delta, std::initializer_list<std::uint8_t> bytes) {
    PutVarLen(track, delta);
    track.insert(track.end(), bytes);
  };
  // Microseconds per quarter note: 120 bpm gives 500000, which is written as three bytes.
  const std::uint32_t tempo = 60000000u / static_cast<std::uint32_t>(bpm);
  event(0, {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(tempo >> 16), static_cast<std::uint8_t>(tempo >> 8),
            static_cast<std::uint8_t>(tempo)});
  // The melody plays on channel 0 with the given program, and channel 1 gets program 33 for the
  // bass.
  event(0, {0xC0, static_cast<std::uint8_t>(program)});
  event(0, {0xC1, 33});  // bass
  // pending holds the ticks of rests; it becomes the delta of the next event and is then reset.
  std::uint32_t pending = 0;
  int elapsed = 0, bar = 0;
  // For example, take 60 for 480 ticks, a rest of 480, then 62 for 960. Note 60 goes on at 0 and
  // off 480 later. The rest makes pending 480, so 62 starts with a delta of 480 and ends 960
  // later, at tick 1920, where the bass note is closed.
  for (const Note& n : melody) {
    // 1920 ticks is four quarter notes at 480 each. The bass changes only when a note starts, so
    // for a note that crosses a bar line, the change waits for the next note.
    const bool newBar = elapsed / 1920 != bar || elapsed == 0;
    if (newBar) {
      bar = elapsed / 1920;
      if (elapsed != 0) {
        // Ends the previous bar's bass note, key 36 on channel 1, before the new one starts at
        // velocity 90.
        event(pending, {0x81, 36, 0});
        pending = 0;
      }
      event(pending, {0x91, 36, 90});
      pending = 0;
    }
    // A key of 0 is a rest: it makes no events, and its duration waits in pending.
    if (n.key == 0) {
      pending += static_cast<std::uint32_t>(n.duration);
    } else {
      event(pending, {0x90, static_cast<std::uint8_t>(n.key), 100});
      // The note ends after its duration, so melody notes never overlap.
      event(static_cast<std::uint32_t>(n.duration), {0x80, static_cast<std::uint8_t>(n.key), 0});
      pending = 0;
    }
    elapsed += n.duration;
  }
  // Closes the last bass note after any trailing rest, before the end-of-track event.
  event(pending, {0x81, 36, 0});
  event(0, {0xFF, 0x2F, 0x00});

  std::vector<std::uint8_t> out;
  PutText(out, "MThd");
  PutBE32(out, 6);
  // Format 0 with one track, and a division of 0x01E0, which is 480 ticks per quarter note.
  out.insert(out.end(), {0, 0, 0, 1, 0x01, 0xE0});  // format 0, one track, 480 ticks
  PutText(out, "MTrk");
  // The track length is counted only after every event has been written.
  PutBE32(out, static_cast<std::uint32_t>(track.size()));
  out.insert(out.end(), track.begin(), track.end());
  return out;
}

bool WriteGameFile(const std::string& winPath, const std::vector<std::uint8_t>& bytes) {
  // Creates each folder prefix in turn: default\bgm\a.mid makes default, then default\bgm. A
  // failure stops before any file is written.
  for (std::size_t at = winPath.find('\\'); at != std::string::npos; at = winPath.find('\\', at + 1))
    if (!platform::MakeDirectory(winPath.substr(0, at))) return false;
  return platform::WriteFileAtomic(winPath, bytes.data(), bytes.size());
}
