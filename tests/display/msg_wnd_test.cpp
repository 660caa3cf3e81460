// Message windows: placement by kind, keeping on screen, the screen-fixed
// rules, time-outs (frozen frames count only when modal), the opening box,
// rising icons and a window whose character is gone.
#include <gtest/gtest.h>

#include "../gfx/fx_fixture.h"
#include "fake_host.h"
#include "media/gfx/fill.h"
#include "display/msg_wnd.h"

namespace {

using fxtest::FxTest;

// Builds a kind-0, screen-fixed window with close mode 2, the only mode that closes by itself once
// `frames` runs out; modal decides whether frozen frames still count down.
MsgWndParams Timer(int frames, int modal) {
  MsgWndParams p;
  p.kind = 0;
  p.screenFixed = 1;
  p.closeMode = 2;
  p.frames = frames;
  p.modal = modal;
  return p;
}

// Draw returns 0 while the window stays and 1 once it has closed: with one frame, the first draw
// spends it (framesLeft 0) and the second reports the close.
TEST(MsgWnd, OneFrameTimedWindowIsDrawnOnceThenCloses) {
  FakeHost host;
  cMsgWnd w(Timer(1, 0), host);
  EXPECT_EQ(w.Draw(nullptr, 0, host), 0);
  EXPECT_EQ(w.framesLeft, 0);
  EXPECT_EQ(w.Draw(nullptr, 0, host), 1);
}

// The second argument of Draw is the frozen flag: the plain window stays at 2 through five frozen
// draws, while the modal one counts 2 to 1 to 0 and closes on its third draw.
TEST(MsgWnd, FrozenFramesCountOnlyForModalWindows) {
  FakeHost host;
  cMsgWnd plain(Timer(2, 0), host);
  cMsgWnd modal(Timer(2, 1), host);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(plain.Draw(nullptr, 1, host), 0);
  EXPECT_EQ(plain.framesLeft, 2);
  EXPECT_EQ(modal.Draw(nullptr, 1, host), 0);
  EXPECT_EQ(modal.Draw(nullptr, 1, host), 0);
  EXPECT_EQ(modal.Draw(nullptr, 1, host), 1);
}

// With close modes 0 and 1 and no frames, ten draws never report a close.
TEST(MsgWnd, OnlyTimedWindowsCloseByThemselves) {
  FakeHost host;
  for (int mode : {0, 1}) {
    MsgWndParams p = Timer(0, 0);
    p.closeMode = mode;
    cMsgWnd w(p, host);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(w.Draw(nullptr, 0, host), 0) << mode;
  }
}

// One placement case: the window parameters, then the expected top-left corner in screen pixels.
struct PlaceCase {
  const char* name;
  int positionKind, blockX, blockY, offsetX, offsetY, keep;
  int x, y;
};

// Worked case "above": character x 300.9 minus scroll 100.75 gives 200, plus half the 32 draw
// width, minus half the 100 window width, minus offsetX 4, gives 162. Keep-on-screen clamps x to
// 0..540 and y to 20..470 for this 100 x 10 window. In "screen blocks", 69 and 97 are 2 and 3
// blocks of 32 plus the offsets 5 and 1.
TEST(MsgWnd, PlacementByKindAndKeepOnScreen) {
  FakeHost host;
  host.scrollX = 100.75;
  host.scrollY = 40.25;
  DisplayCharaBox chara;
  chara.x = 300.9;
  chara.y = 200.5;
  chara.offsetX = 4;
  chara.offsetY = 6;
  chara.drawWidth = 32;
  chara.drawHeight = 48;
  host.charas[5] = chara;
  // A 100 x 10 window; screen-fixed set, so kinds 1..6 and 8 keep their
  // first position and 0 and 7 are placed on the screen each frame.
  const PlaceCase cases[] = {
      {"centre", 0, 0, 0, 3, -2, 0, 273, 233},
      {"above", 1, 0, 0, 0, 0, 0, 200 + 16 - 50 - 4, 160 - 6 - 10},
      {"below", 2, 0, 0, 0, 0, 0, 162, 160 - 6 + 48 + 1},
      {"centred", 3, 0, 0, 0, 0, 0, 162, 160 + 24 - 5 - 6},
      {"hero above", 4, 0, 0, 0, 1, 0, 162, 145},
      {"screen blocks", 7, 2, 3, 5, 1, 0, 69, 97},
      {"stage blocks", 8, 2, 3, 0, 0, 0, 283, 375},  // exact scroll, then truncated
      {"kinds above 8 as the centre", 9, 0, 0, 0, 0, 0, 270, 235},
      {"right edge", 7, 0, 0, 600, 300, 1, 540, 300},
      {"left edge", 7, 0, 0, -7, 300, 1, 0, 300},
      {"top", 7, 0, 0, 10, 10, 1, 10, 20},
      {"bottom", 7, 0, 0, 10, 475, 1, 10, 470},
      {"just inside", 7, 0, 0, 538, 468, 1, 538, 468},
      {"far off", 7, 1 << 30, -(1 << 30), 0, 0, 1, 540, 20},
  };
  for (const PlaceCase& c : cases) {
    MsgWndParams p = Timer(5, 0);
    p.positionKind = c.positionKind;
    p.blockX = c.blockX;
    p.blockY = c.blockY;
    p.offsetX = c.offsetX;
    p.offsetY = c.offsetY;
    p.keepOnScreen = c.keep;
    p.charaId = 5;
    cMsgWnd w(p, host);
    w.width = 100;
    w.height = 10;
    int x = 0, y = 0;
    bool gone = true;
    // gone starts true so that the check below shows Place clears it when character 5 is found.
    w.Place(host, x, y, gone);
    EXPECT_FALSE(gone) << c.name;
    EXPECT_EQ(x, c.x) << c.name;
    EXPECT_EQ(y, c.y) << c.name;
  }
}

TEST(MsgWnd, ScreenFixedRules) {
  FakeHost host;
  host.charas[5] = DisplayCharaBox{};
  host.charas[5].x = 400;
  host.charas[5].y = 300;
  // Places one window at scroll 10.5, then again after moving the scroll to scroll2; it returns
  // the first x and writes the second into x2.
  auto placeTwice = [&](int kind, int fixed, double scroll2, int& x2) {
    MsgWndParams p = Timer(5, 0);
    p.positionKind = kind;
    p.screenFixed = fixed;
    p.charaId = 5;
    cMsgWnd w(p, host);
    host.scrollX = 10.5;
    int x, y;
    bool gone;
    w.Place(host, x, y, gone);
    host.scrollX = scroll2;
    w.Place(host, x2, y, gone);
    return x;
  };
  int later = 0;
  // Centre without screen-fixed: kept in stage pixels (331), moving with
  // the view: 331 - (30.5 - 0.5).
  EXPECT_EQ(placeTwice(0, 0, 30.5, later), 320);
  EXPECT_EQ(later, 301);
  // Centre with screen-fixed: fresh each frame, always the centre.
  placeTwice(0, 1, 30.5, later);
  EXPECT_EQ(later, 320);
  // Following the character with screen-fixed: the first position stays.
  const int first = placeTwice(1, 1, 60.5, later);
  // The scroll moved by 50, yet the character-following window is not placed again.
  EXPECT_EQ(later, first);
  // Following without: fresh, moving with the character on the screen.
  EXPECT_EQ(placeTwice(1, 0, 60.5, later) - 50, later);
}

// Kind 3 is not a text window: with character 99 absent, Place reports gone and falls back to x
// 312 (8 left of the screen centre), and Draw keeps the window open.
TEST(MsgWnd, TextWindowWhoseCharacterIsGoneClosesOtherKindsGoToTheCentre) {
  FakeHost host;
  MsgWndParams p = Timer(30, 0);
  p.kind = 3;
  p.positionKind = 4;
  p.charaId = 99;
  cMsgWnd icon(p, host);
  int x, y;
  bool gone;
  icon.Place(host, x, y, gone);
  EXPECT_TRUE(gone);
  EXPECT_EQ(x, 320 - 8);
  EXPECT_EQ(icon.Draw(nullptr, 0, host), 0);
}

// With 30 frames and offsetY 100, the icon rises by (30 - frames left) / 4 pixels and is drawn
// once per frame until the 31st draw closes it.
TEST(MsgWnd, IconsRiseOverTheirThirtyFrames) {
  FakeHost host;
  MsgWndParams p = Timer(30, 0);
  p.kind = 2;
  p.positionKind = 7;
  p.offsetY = 100;
  cMsgWnd icon(p, host);
  for (int i = 0; i < 30; ++i) ASSERT_EQ(icon.Draw(nullptr, 0, host), 0);
  EXPECT_EQ(icon.Draw(nullptr, 0, host), 1);
  ASSERT_EQ(host.iconAt.size(), 30u);
  EXPECT_EQ(host.iconAt.front().second, 100);  // 29 left: (30 - 29) / 4 = 0
  // The fourth draw has 26 frames left: (30 - 26) / 4 = 1, so y is 99.
  EXPECT_EQ(host.iconAt[3].second, 99);
  EXPECT_EQ(host.iconAt.back().second, 93);    // 0 left: 7 pixels up
}

class MsgWndDrawTest : public FxTest {};

// A kind-1 text window makes its own surface in the host's message list when built; at offset (40,
// 40), pixel (41, 41) shows the target's 16 for nine draws and the window's 5 from the tenth.
TEST_P(MsgWndDrawTest, OpeningShowsNineFramesOfBoxBeforeTheText) {
  FakeHost host;
  MsgWndParams p;
  p.kind = 1;
  p.text = "AB";
  p.positionKind = 7;
  p.offsetX = 40;
  p.offsetY = 40;
  p.closeMode = 0;
  cMsgWnd w(p, host);
  ASSERT_NE(w.surface, nullptr);
  ASSERT_EQ(host.msgSurfaces.size(), 1u);
  // Paint the window's own surface so that its blit is seen.
  DDFillRect(w.surface, 0, 0, w.width, w.height, 5);
  DDSURFACEDATA* target = Empty(128, 128);
  DDFillRect(target, 0, 0, 128, 128, 16);
  for (int frame = 1; frame <= 10; ++frame) {
    ASSERT_EQ(w.Draw(target, 0, host), 0);
    const int shown = gfxtest::PalNumAt(target, 41, 41);
    if (frame < 10) {
      EXPECT_EQ(shown, 16) << "frame " << frame;
    } else {
      EXPECT_EQ(shown, 5) << "frame " << frame;
    }
  }
  // ReleaseSurface takes the surface back out of the host's list.
  w.ReleaseSurface(host);
  EXPECT_TRUE(host.msgSurfaces.empty());
}

// A timed text window has no opening frames; when Draw reports the close, its surface has already
// left the host's list.
TEST_P(MsgWndDrawTest, TimedTextWindowRemovesItsSurfaceWhenItCloses) {
  FakeHost host;
  MsgWndParams p;
  p.kind = 1;
  p.text = "A";
  p.closeMode = 2;
  p.frames = 1;
  cMsgWnd w(p, host);
  EXPECT_EQ(host.msgSurfaces.size(), 1u);
  EXPECT_EQ(w.opening, 0);
  EXPECT_EQ(w.Draw(&BackBuffer, 0, host), 0);
  EXPECT_EQ(w.Draw(&BackBuffer, 0, host), 1);
  EXPECT_TRUE(host.msgSurfaces.empty());
}

// Each drawing test runs once under each of the three graphics personalities.
INSTANTIATE_TEST_SUITE_P(Personalities, MsgWndDrawTest,
                         testing::Values(gfxtest::kD3D32, gfxtest::kDD8, gfxtest::kDD32), gfxtest::PersonalityName);

}  // namespace
