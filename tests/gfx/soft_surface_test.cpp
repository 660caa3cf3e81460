// Pixels owed to a surface by another holder: written at the first reach and
// only then, dropped by whatever overwrites or ends the surface.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "media/gfx/soft_surface.h"

namespace {

// Test holder that counts how often the surface writes or drops it. Write puts value plus the
// column into each pixel, so the last column of a 3-wide surface reads value + 2 (0x80000010 gives
// 0x80000012). The check inside Write requires the surface to have stopped owing before it calls
// Write.
struct OwedValue final : SoftSurface::Owed {
  explicit OwedValue(std::uint32_t v) : value(v) {}
  void Write(SoftSurface& into) override {
    ++writes;
    EXPECT_FALSE(into.OwesPixels());
    for (int y = 0; y < into.Height(); ++y) {
      for (int x = 0; x < into.Width(); ++x) into.Row32(y)[x] = value + static_cast<std::uint32_t>(x);
    }
  }
  void Drop(SoftSurface&) override { ++drops; }
  std::uint32_t value;
  int writes = 0;
  int drops = 0;
};

// 3 pixels wide, 2 high, 32 bits, so Row32(1)[2] is the last pixel of the surface.
std::unique_ptr<SoftSurface> Surface() { return std::unique_ptr<SoftSurface>(SoftSurface::Create(3, 2, 32)); }

TEST(SoftSurfaceOwed, TheFirstReachWritesThePixelsOnce) {
  auto s = Surface();
  OwedValue owed(0x80000010u);
  std::uint32_t held = 0;
  s->FillLater(7);
  // Owing after FillLater leaves no fill waiting, so neither Solid nor TakeWaitingFill reports a
  // colour held.
  s->Owe(owed);  // replaces the waiting fill
  EXPECT_FALSE(s->Solid(held));
  EXPECT_FALSE(s->TakeWaitingFill(held));
  // This first read of a row is what makes the surface call Write, giving 0x80000010 + 2 at column
  // 2.
  EXPECT_EQ(0x80000012u, s->Row32(1)[2]);
  s->Row32(0)[0] = 5;
  EXPECT_EQ(5u, s->Row32(0)[0]);
  // Later reads and writes of rows do not call Write again: one write, no drop.
  EXPECT_EQ(1, owed.writes);
  EXPECT_EQ(0, owed.drops);
}

TEST(SoftSurfaceOwed, ACopyFromAnOwingSurfaceTakesTheOwedPixels) {
  auto from = Surface(), to = Surface();
  OwedValue owed(0x01020300u);
  from->Owe(owed);
  // Copying reads the owing source, which pays its debt once, and the copy holds the written
  // pixels.
  to->CopyFrom(*from);
  EXPECT_EQ(1, owed.writes);
  EXPECT_EQ(0x01020302u, to->Row32(1)[2]);
}

TEST(SoftSurfaceOwed, WholeFillsAndTheEndDropTheDebtUnwritten) {
  struct Case {
    const char* what;
    void (*end)(std::unique_ptr<SoftSurface>&);
  } cases[] = {
      {"fill", [](std::unique_ptr<SoftSurface>& s) { s->Fill(9); }},
      {"fill later", [](std::unique_ptr<SoftSurface>& s) { s->FillLater(9); }},
      {"deleted", [](std::unique_ptr<SoftSurface>& s) { s.reset(); }},
  };
  // Each case ends the debt a different way; every one must drop it once and never write it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = Surface();
    OwedValue owed(1);
    s->Owe(owed);
    c.end(s);
    EXPECT_EQ(0, owed.writes);
    EXPECT_EQ(1, owed.drops);
    // After the reset the surface is gone, so only the two fills are checked for their colour.
    if (s) {
      EXPECT_FALSE(s->OwesPixels());
      EXPECT_EQ(9u, s->Row32(1)[2]);
    }
  }
}

TEST(SoftSurfaceOwed, ANewHolderReplacesTheOldOne) {
  auto s = Surface();
  OwedValue first(1), second(0x100);
  s->Owe(first);
  // The second Owe drops the first holder unwritten, and the read pays the second one: 0x100 + 2.
  s->Owe(second);
  EXPECT_EQ(0x102u, s->Row32(0)[2]);
  EXPECT_EQ(1, first.drops);
  EXPECT_EQ(0, first.writes);
  EXPECT_EQ(1, second.writes);
}

}  // namespace
