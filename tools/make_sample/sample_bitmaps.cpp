// The sample game's bitmaps: the system set, the palette bitmap and the
// pictures the database and the stages name, all drawn here.
#include <cstdio>
#include <functional>
#include <string>

#include "make_sample/media_writers.h"
#include "make_sample/sample_words.h"
#include "make_sample/sample.h"
#include "platform/os/files.h"

namespace {

// A small figure per row of a character sheet: 20 frames across, the
// second ten leaning, to tell the animation frames apart.
void DrawCharacterRow(Canvas& c, int row, std::uint8_t body, std::uint8_t eye) {
  for (int frame = 0; frame < 20; ++frame) {
    const int x = frame * 32, y = row * 32;
    const int bob = frame % 2;
    c.Disc(x + 16, y + 18 + bob, 10, body);
    c.Fill(x + 10 + (frame >= 10 ? 2 : 0), y + 14 + bob, 3, 4, eye);
    c.Fill(x + 19 + (frame >= 10 ? 2 : 0), y + 14 + bob, 3, 4, eye);
    c.Fill(x + 9, y + 28, 5, 3, kBlack);
    c.Fill(x + 18, y + 28, 5, 3, kBlack);
  }
}

Canvas CharacterSheet(int sheet) {
  Canvas c(640, 480);
  const std::uint8_t bodies[] = {kRed, kGreen, kPurple, kBlue, kOrange, kPink, kGold, kGrey};
  for (int row = 0; row < 15; ++row)
    DrawCharacterRow(c, row, bodies[(row + sheet) % 8], row == 0 && sheet == 0 ? kWhite : kBlack);
  return c;
}

Canvas BlockSheet() {
  Canvas c(320, 480);
  // Cell n at ((n / 15) * 32, (n % 15) * 32); cell 0 stays empty.
  const std::uint8_t faces[] = {kBrown, kGrey, kGold, kDarkGreen, kRed, kBlue, kOrange, kPurple, kSky};
  for (int n = 1; n < 150; ++n) {
    const int x = (n / 15) * 32, y = (n % 15) * 32;
    c.Fill(x, y, 32, 32, faces[n % 9]);
    c.Frame(x, y, 32, 32, kBlack);
    if (n % 3 == 0) c.Fill(x, y, 32, 6, kGreen);  // grass on top
    if (n % 5 == 0) c.Text(x + 10, y + 12, "?", kWhite, 2);
  }
  return c;
}

Canvas ItemSheet() {
  Canvas c(256, 480);
  for (int n = 1; n < 60; ++n) {
    const int x = (n / 15) * 64, y = (n % 15) * 32;
    for (int half = 0; half < 2; ++half) c.Disc(x + half * 32 + 16, y + 16, 9 - half * 2, n % 2 ? kGold : kRed);
  }
  return c;
}

Canvas ItemMiniSheet() {
  Canvas c(128, 240);
  for (int n = 1; n < 60; ++n) c.Disc((n / 15) * 32 + 8, (n % 15) * 16 + 8, 5, n % 2 ? kGold : kRed);
  return c;
}

// Shots are 16-pixel cells, 30 graphics to a row pair: graphic n at
// ((n % 30) x 16, (n / 30) x 32), its second animation frame in the row below.
Canvas ShotSheet() {
  Canvas c(480, 480);
  const std::uint8_t colours[] = {kYellow, kSky, kOrange, kPink, kGreen};
  for (int n = 1; n < 450; ++n) {
    const int x = (n % 30) * 16, y = (n / 30) * 32;
    const int radius = 3 + n % 4;
    for (int frame = 0; frame < 2; ++frame) {
      c.Disc(x + 8, y + 16 * frame + 8, radius, colours[n % 5]);
      c.Disc(x + 8, y + 16 * frame + 8, radius - 1 - frame, kWhite);
    }
  }
  return c;
}

Canvas MarkSheet() {
  Canvas c(160, 480);
  for (int n = 1; n < 75; ++n) {
    const int x = (n / 15) * 32, y = (n % 15) * 32;
    c.Frame(x + 20, y + 2, 10, 10, kBlack);
    c.Fill(x + 21, y + 3, 8, 8, n % 2 ? kRed : kYellow);
  }
  return c;
}

Canvas Title() {
  Canvas c(640, 480, kDarkBlue);
  for (int i = 0; i < 60; ++i) c.Pixel((i * 97) % 640, (i * 53) % 300, kWhite);
  c.Disc(500, 110, 40, kYellow);
  c.Fill(0, 400, 640, 80, kDarkGreen);
  c.Text(120, 180, "HOSHI NO KAKERA", kGold, 6);
  return c;
}

Canvas Framed(int w, int h, std::uint8_t inside) {
  Canvas c(w, h);
  c.Fill(0, 0, w, h, inside);
  c.Frame(0, 0, w, h, kWhite);
  c.Frame(1, 1, w - 2, h - 2, kBlack);
  return c;
}

Canvas Letters(int w, int h, const char* text) {
  Canvas c(w, h);
  int x = 0, y = 0;
  for (const char* p = text; *p; ++p) {
    c.Glyph(x + 4, y + 2, *p, kWhite, 3);
    x += 16;
    if (x + 16 > w) {
      x = 0;
      y += 20;
    }
  }
  return c;
}

// The title menu as seven 32-pixel strips, one per title item.
Canvas GameModeStrips() {
  Canvas c(200, 7 * 32);
  const char* const labels[] = {"START", "CONTINUE", "CHALLENGE", "FREE PLAY", "REPLAY", "OPTIONS", "END"};
  for (int i = 0; i < 7; ++i) {
    c.Fill(0, i * 32 + 2, 200, 28, kDarkBlue);
    c.Frame(0, i * 32 + 2, 200, 28, kGold);
    c.Text(12, i * 32 + 8, labels[i], kWhite, 3);
  }
  return c;
}

// The status bar's icons at y 32: total score, stage score, HP, SP, lives;
// its gauges at y 128 (frame), 144 (value) and 160 (low value), HP at x 0
// and SP at x 64.
void DrawStatusParts(Canvas& c) {
  c.Disc(8, 40, 6, kGold);
  c.Fill(7, 36, 2, 9, kWhite);
  c.Disc(24, 40, 6, kYellow);
  c.Disc(24, 40, 3, kOrange);
  c.Disc(37, 38, 3, kRed);
  c.Disc(43, 38, 3, kRed);
  for (int i = 0; i < 6; ++i) c.Fill(34 + i, 40 + i, 12 - 2 * i, 1, kRed);
  c.Disc(56, 42, 4, kBlue);
  for (int i = 0; i < 5; ++i) c.Fill(56 - i / 2, 35 + i, 1 + i, 1, kBlue);
  c.Disc(72, 40, 6, kRed);
  c.Fill(69, 38, 2, 2, kWhite);
  c.Fill(74, 38, 2, 2, kWhite);
  for (int x : {0, 64}) {
    c.Fill(x, 128, 50, 16, kBlack);
    c.Frame(x, 130, 50, 12, kWhite);
    c.Fill(x, 147, 50, 10, x == 0 ? kGreen : kSky);
    c.Fill(x, 163, 50, 10, kRed);
  }
}

// The front end's small pictures: the menu cursor (0, 0), the small cursor
// (64, 0) and row pointer (80, 0), the cleared sign (96, 0), the ranking
// cursor (16, 48), the life icon (0, 48), and the walking figure at y 64
// (facing down: x 0 and 32; up: 64 and 96) and y 96 (right: 0 and 32;
// left: 64 and 96); the status bar's parts; the character gauge rows from y 208.
Canvas AccessorySheet() {
  Canvas c(256, 256);
  DrawStatusParts(c);
  for (int i = 0; i < 12; ++i) c.Fill(6 + i, 4 + i, 2, 24 - 2 * i, kYellow);
  for (int i = 0; i < 7; ++i) c.Fill(64 + 2 + i, 2 + i, 1, 12 - 2 * i, kYellow);
  for (int i = 0; i < 7; ++i) c.Fill(80 + 2 + i, 2 + i, 1, 12 - 2 * i, kOrange);
  c.Disc(112, 16, 12, kGold);
  c.Text(106, 10, "OK", kBlack, 2);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (x >= y / 2 && x <= 15 - y / 2) c.Pixel(16 + x, 48 + y, kYellow);
  c.Disc(8, 56, 6, kRed);
  c.Disc(5, 53, 2, kPink);
  // The HP and SP gauges' rows, two pixels each from y 208: background,
  // value, low value, loss, gain.
  const std::uint8_t gauge[5] = {kBlack, kGreen, kYellow, kRed, kSky};
  for (int row = 0; row < 5; ++row) c.Fill(0, 208 + 2 * row, 128, 2, gauge[row]);
  for (int frame = 0; frame < 8; ++frame) {
    const int x = (frame % 4) * 32, y = 64 + (frame / 4) * 32;
    const int step = frame % 2;
    c.Disc(x + 16, y + 12, 7, kOrange);
    c.Fill(x + 10, y + 18, 12, 8, kBlue);
    c.Fill(x + 10 + step * 2, y + 26, 4, 5, kBlack);
    c.Fill(x + 18 - step * 2, y + 26, 4, 5, kBlack);
    // The eyes show the facing: down both, up none, right and left one side.
    const int facing = frame / 2;  // 0 down, 1 up, 2 right, 3 left
    if (facing == 0) {
      c.Fill(x + 12, y + 10, 2, 3, kBlack);
      c.Fill(x + 18, y + 10, 2, 3, kBlack);
    } else if (facing == 2) {
      c.Fill(x + 19, y + 10, 2, 3, kBlack);
    } else if (facing == 3) {
      c.Fill(x + 11, y + 10, 2, 3, kBlack);
    }
  }
  return c;
}

Canvas WorldBack() {
  Canvas c(640, 480, kSky);
  for (int i = 0; i < 12; ++i) c.Disc(i * 60, 470, 60, kGreen);
  return c;
}

Canvas WorldEvents() {
  Canvas c(64, 320);
  for (int row = 0; row < 10; ++row) {
    c.Disc(16, row * 32 + 16, 10, kRed);
    c.Disc(48, row * 32 + 16, 10, kBlue);  // cleared
  }
  return c;
}

Canvas WorldChips() {
  Canvas c(160, 64);
  const std::uint8_t kinds[] = {kDarkBlue, kGrey, kBrown, kDarkGreen, kBlack, kGreen, kYellow, kSky, kOrange, kWhite};
  for (int n = 0; n < 10; ++n) c.Fill((n % 5) * 32, (n / 5) * 32, 32, 32, kinds[n]);
  return c;
}

// The colour table, and the 16 x 16 block at (0, 8) that the modes without
// a hardware palette read the colours from.
Canvas PaletteBitmap() {
  Canvas c(16, 24);
  for (int i = 0; i < 256; ++i) c.Pixel(i % 16, 8 + i / 16, static_cast<std::uint8_t>(i));
  return c;
}

// A front background: clouds drifting over the stage, transparent between.
Canvas Mist() {
  Canvas c(320, 480);
  for (int i = 0; i < 6; ++i) c.Disc(30 + i * 52, 40 + (i * 73) % 380, 18 + i % 3 * 6, kWhite);
  return c;
}

// The picture repeats sideways: a cloud past its right edge is drawn again
// from its left edge, so that no cloud is cut where the copies meet.
Canvas Sky() {
  Canvas c(640, 480, kSky);
  for (int i = 0; i < 6; ++i) {
    for (int wrap : {0, -640}) {
      c.Disc(60 + i * 110 + wrap, 80 + (i % 2) * 40, 20, kWhite);
      c.Disc(85 + i * 110 + wrap, 80 + (i % 2) * 40, 25, kWhite);
    }
  }
  return c;
}

// The big boss: 64-pixel cells (its entry's cell size 2), eight to a row;
// a horned purple figure whose eyes and feet move from frame to frame.
Canvas BossCells() {
  Canvas c(512, 128);
  for (int frame = 0; frame < 16; ++frame) {
    const int x = (frame % 8) * 64, y = (frame / 8) * 64;
    const int bob = frame % 2;
    c.Disc(x + 32, y + 36 + bob, 24, kPurple);
    for (int i = 0; i < 8; ++i) {
      c.Fill(x + 12 + i / 2, y + 4 + i + bob, 3, 1, kWhite);
      c.Fill(x + 49 - i / 2, y + 4 + i + bob, 3, 1, kWhite);
    }
    c.Disc(x + 22, y + 30 + bob, 6, kWhite);
    c.Disc(x + 42, y + 30 + bob, 6, kWhite);
    c.Disc(x + 21 + frame % 3, y + 31 + bob, 3, kRed);
    c.Disc(x + 41 + frame % 3, y + 31 + bob, 3, kRed);
    c.Fill(x + 22, y + 46 + bob, 20, 3, kBlack);
    c.Fill(x + 12 + 2 * bob, y + 58, 12, 5, kBlack);
    c.Fill(x + 40 - 2 * bob, y + 58, 12, 5, kBlack);
  }
  return c;
}

Canvas Cells(int w, int h, std::uint8_t colour) {
  Canvas c(w, h);
  for (int y = 0; y < h; y += 32)
    for (int x = 0; x < w; x += 32) c.Disc(x + 16, y + 16, 6 + (x / 32) % 8, colour);
  return c;
}

bool WriteBitmaps(SampleGame&) {
  const std::pair<const char*, std::function<Canvas()>> files[] = {
      {"bmp\\Title.bmp", Title},
      {"bmp\\GameMode.bmp", GameModeStrips},
      {"bmp\\Window.bmp", [] { return Canvas(640, 480, kDarkBlue); }},
      {"bmp\\StatusWindow.bmp", [] { return Framed(640, 20, kBlack); }},
      {"bmp\\Word.bmp", StageWords},
      {"bmp\\Symbol.bmp", [] { return Letters(256, 64, "0123456789:-/"); }},
      {"bmp\\Mark.bmp", MarkSheet},
      {"bmp\\Accessory.bmp", AccessorySheet},
      {"bmp\\Item.bmp", ItemSheet},
      {"bmp\\Item_Mini.bmp", ItemMiniSheet},
      {"bmp\\Shot.bmp", ShotSheet},
      {"bmp\\Block.bmp", BlockSheet},
      {"bmp\\WorldBack.bmp", WorldBack},
      {"bmp\\WorldEvent.bmp", WorldEvents},
      {"bmp\\WorldMapChip.bmp", WorldChips},
      {"bmp\\Debug.bmp", [] { return Letters(256, 64, "0123456789FPS"); }},
      {"bmp\\plt\\Palette.bmp", PaletteBitmap},
      {"bmp\\back\\sky.bmp", Sky},
      {"bmp\\back\\mist.bmp", Mist},
      {"bmp\\chara_sp\\boss.bmp", BossCells},
      {"bmp\\sword\\short_l.bmp", [] { return Cells(64, 32, kGrey); }},
      {"bmp\\sword\\short_r.bmp", [] { return Cells(64, 32, kGrey); }},
      {"bmp\\effect\\explosion.bmp", [] { return Cells(128, 32, kOrange); }},
      {"bmp\\picture\\map.bmp", WorldBack},
  };
  for (const auto& [path, draw] : files)
    if (!WriteGameFile(path, draw().Bmp8())) return false;
  for (int k = 0; k < 8; ++k)
    if (!WriteGameFile("bmp\\Character" + std::to_string(k + 1) + ".bmp", CharacterSheet(k).Bmp8())) return false;
  return true;
}

// The bitmaps are read by the graphics layer; here only the lettering (every
// character drawn has its glyph), their presence and the palette bitmap's
// colour table are checked.
bool CheckBitmaps(SampleGame&) {
  if (!Canvas::MissingGlyphs().empty()) {
    std::fprintf(stderr, "make_sample: no glyph for \"%s\"\n", Canvas::MissingGlyphs().c_str());
    return false;
  }
  std::vector<std::uint8_t> bytes;
  if (!platform::ReadWholeFile("bmp\\plt\\Palette.bmp", bytes) || bytes.size() < 54 + 1024) return false;
  if (bytes[28] != 8 || bytes[54] != 255 || bytes[55] != 0 || bytes[56] != 255) return false;
  for (int k = 1; k <= 8; ++k)
    if (!platform::FileExists("bmp\\Character" + std::to_string(k) + ".bmp")) return false;
  return platform::FileExists("bmp\\Block.bmp") && platform::FileExists("bmp\\Mark.bmp");
}

const SamplePartRegistrar registrar({50, "bitmaps", WriteBitmaps, CheckBitmaps});

}  // namespace
