// Whole-target copies the device puts off until the target is next reached,
// and the colour laid over the frame that takes such a copy into its own
// pass: every pixel of the target and of the source as the plain path gives
// them (each step done at once, pixel by pixel), whatever reaches, changes
// or ends either surface in between.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/gfx/soft_device.h"
#include "media/gfx/soft_surface.h"

namespace {

std::uint32_t Pixel(std::uint32_t seed) {
  std::uint32_t p = seed * 2654435761u + 0x9E3779B9u;
  p ^= p >> 15;
  return p * 2246822519u;
}

// One device and its surfaces: the fast one or the plain one.
struct Side {
  Side(int w, int h, bool plainPixels) : device(SoftSurface::Create(w, h, 32)) {
    device.plainPixels = plainPixels;
    source.reset(SoftSurface::Create(w, h, 32));
    other.reset(SoftSurface::Create(w, h, 32));
    white.reset(SoftSurface::Create(w, h, 32));
    white->FillLater(0xFFFFFFFFu);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::uint32_t p = Pixel(static_cast<std::uint32_t>(y * w + x));
        // A keyed picture: clear texels among opaque ones, and a few partial;
        // every other row opaque all along.
        const std::uint32_t alpha = y % 2 == 1 ? 0xFF : x % 5 == 0 ? 0 : x % 7 == 3 ? (p >> 24) : 0xFF;
        source->Row32(y)[x] = (p & 0xFFFFFF) | alpha << 24;
        device.BackBuffer()->Row32(y)[x] = Pixel(p);
        other->Row32(y)[x] = Pixel(p + 1);
      }
    }
  }
  SoftSurface& target() { return *device.BackBuffer(); }

  SoftDevice device;
  std::unique_ptr<SoftSurface> source, other, white;
};

enum class CopyKind { kPlain, kKeyedOnClear, kOpaque, kTinted };

// A copy of the whole source onto the whole render target.
void Copy(Side& s, CopyKind kind, SoftSurface* source = nullptr) {
  SoftSurface& from = source ? *source : *s.source;
  SoftSurface& to = *s.device.RenderTarget();
  s.device.SetTexture(&from);
  s.device.stage = TextureStage{};
  s.device.textureFactor = 0xFFFFFFFFu;
  s.device.alphaBlend = kind != CopyKind::kPlain;
  std::uint32_t diffuse = 0xFFFFFFFFu;
  if (kind == CopyKind::kOpaque) {
    s.device.stage.nColorOp = D3DTOP_SELECTARG1;
    s.device.stage.nAlphaOp = D3DTOP_DISABLE;
  } else if (kind == CopyKind::kTinted) {
    s.device.alphaBlend = false;
    diffuse = 0xC080FF40u;
  }
  QuadVertex v[4];
  const float w = static_cast<float>(to.Width()), h = static_cast<float>(to.Height());
  BuildQuad(v, 0, 0, w, h, 0, 0, w, h, w, h, diffuse);
  if (kind == CopyKind::kKeyedOnClear) {
    const RECT r{0, 0, to.Width(), to.Height()};
    s.device.ClearAndDraw(r, 0xFF102030u, v, 2);
  } else {
    s.device.DrawTriangleStrip(v, 2);
  }
  s.device.alphaBlend = true;
}

// A copy onto another render target than the back buffer.
void CopyOnto(Side& s, SoftSurface& to, CopyKind kind, SoftSurface* source = nullptr) {
  s.device.SetRenderTarget(&to);
  Copy(s, kind, source);
  s.device.SetRenderTarget(&s.target());
}

// The screen colour's quad: a white surface modulated by the colour, over
// the rectangle (x, y, w, h) of the render target.
void LayColour(Side& s, std::uint32_t colour, int x, int y, int w, int h) {
  s.device.SetTexture(s.white.get());
  s.device.stage = TextureStage{};
  s.device.stage.nAlphaOp = D3DTOP_MODULATE;
  s.device.alphaBlend = true;
  QuadVertex v[4];
  const float tw = static_cast<float>(s.white->Width()), th = static_cast<float>(s.white->Height());
  BuildQuad(v, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h),
            static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h), tw, th,
            colour);
  s.device.DrawTriangleStrip(v, 2);
}

void LayColourAll(Side& s, std::uint32_t colour) {
  LayColour(s, colour, 0, 0, s.target().Width(), s.target().Height());
}

void ExpectSame(Side& fast, Side& plain, const std::string& what) {
  SCOPED_TRACE(what);
  const std::pair<SoftSurface*, SoftSurface*> pairs[] = {{&fast.target(), &plain.target()},
                                                          {fast.source.get(), plain.source.get()},
                                                          {fast.other.get(), plain.other.get()}};
  for (const auto& [a, b] : pairs) {
    if (!a || !b) {
      EXPECT_EQ(a == nullptr, b == nullptr);
      continue;
    }
    int differ = 0;
    for (int y = 0; y < a->Height(); ++y) {
      for (int x = 0; x < a->Width(); ++x) differ += a->Row32(y)[x] != b->Row32(y)[x];
    }
    EXPECT_EQ(0, differ);
  }
}

struct Size {
  int w, h;
};
// Odd widths, one pixel, rows shorter and longer than the pieces the fused
// pass works in.
constexpr Size kSizes[] = {{1, 1}, {3, 2}, {7, 5}, {64, 3}, {129, 4}, {1100, 3}};
constexpr CopyKind kKinds[] = {CopyKind::kPlain, CopyKind::kKeyedOnClear, CopyKind::kOpaque, CopyKind::kTinted};
// Alphas of the laid colour: none, the thinnest, half, nearly all, all.
constexpr std::uint32_t kColours[] = {0x00FF0000u, 0x0140A0E0u, 0x80FF8000u, 0xFE000000u, 0xFF3060C0u};

TEST(DeferredCopy, ACopyAndTheColourLaidOverItMatchThePlainPath) {
  for (const Size size : kSizes) {
    for (const CopyKind kind : kKinds) {
      for (const std::uint32_t colour : kColours) {
        Side fast(size.w, size.h, false), plain(size.w, size.h, true);
        for (Side* s : {&fast, &plain}) {
          Copy(*s, kind);
          LayColourAll(*s, colour);
          // A second frame: the copy put off again and taken again.
          Copy(*s, kind);
          LayColourAll(*s, colour ^ 0x00FFFFFFu);
        }
        ExpectSame(fast, plain,
                   std::to_string(size.w) + "x" + std::to_string(size.h) + " kind " +
                       std::to_string(static_cast<int>(kind)) + " colour " + std::to_string(colour));
      }
    }
  }
}

// What may come between the copy and the colour, or after the copy alone.
TEST(DeferredCopy, WhateverComesBetweenSeesTheCopiedPixels) {
  struct Case {
    const char* what;
    std::function<void(Side&)> between;
  };
  const Case cases[] = {
      {"nothing, the colour over part of the target", [](Side& s) { LayColour(s, 0x80FF0000u, 1, 1, 5, 3); }},
      {"the source written", [](Side& s) { s.source->Row32(1)[2] = 0xFF123456u; }},
      {"the source filled", [](Side& s) { s.source->Fill(0xFF00FF00u); }},
      {"the source filled later", [](Side& s) { s.source->FillLater(0xFF0000FFu); }},
      {"the source deleted", [](Side& s) { s.source.reset(); }},
      {"the target read", [](Side& s) { s.other->CopyFrom(s.target()); }},
      {"the target written", [](Side& s) { s.target().Row32(0)[0] = 0xFFABCDEFu; }},
      {"the target filled", [](Side& s) { s.target().Fill(0xFF777777u); }},
      {"the target filled by a clear", [](Side& s) { s.device.Clear(nullptr, 0xFF445566u); }},
      {"the target cleared in part", [](Side& s) {
         const RECT r{1, 0, 3, 2};
         s.device.Clear(&r, 0xFF445566u);
       }},
      {"the target copied over again", [](Side& s) { Copy(s, CopyKind::kOpaque); }},
      {"another source copied over it", [](Side& s) { Copy(s, CopyKind::kPlain, s.other.get()); }},
      {"the target drawn onto the source", [](Side& s) { CopyOnto(s, *s.source, CopyKind::kPlain, &s.target()); }},
      {"the source copied onto another surface", [](Side& s) { CopyOnto(s, *s.other, CopyKind::kTinted); }},
      {"the target copied onto another surface",
       [](Side& s) { CopyOnto(s, *s.other, CopyKind::kPlain, &s.target()); }},
      {"the source blended onto the target", [](Side& s) {
         s.device.SetTexture(s.source.get());
         s.device.stage = TextureStage{};
         QuadVertex v[4];
         BuildQuad(v, 1, 0, 4, 3, 0, 0, 4, 3, static_cast<float>(s.source->Width()),
                   static_cast<float>(s.source->Height()), 0x80FFFFFFu);
         s.device.DrawTriangleStrip(v, 2);
       }},
  };
  for (const Case& c : cases) {
    for (const bool thenColour : {true, false}) {
      Side fast(9, 4, false), plain(9, 4, true);
      for (Side* s : {&fast, &plain}) {
        Copy(*s, CopyKind::kKeyedOnClear);
        c.between(*s);
        if (thenColour) LayColourAll(*s, 0x9020C0F0u);
      }
      ExpectSame(fast, plain, std::string(c.what) + (thenColour ? " then the colour" : ""));
    }
  }
}

TEST(DeferredCopy, ATargetDeletedOwingTheCopyLeavesTheSourceAsItWas) {
  Side fast(5, 3, false);
  std::unique_ptr<SoftSurface> target(SoftSurface::Create(5, 3, 32));
  fast.device.SetRenderTarget(target.get());
  Copy(fast, CopyKind::kPlain);
  EXPECT_TRUE(target->OwesPixels());
  EXPECT_TRUE(fast.source->LendsTo(*target));
  target.reset();
  fast.device.SetRenderTarget(&fast.target());
  EXPECT_FALSE(fast.source->Pending());
  fast.source->Row32(0)[1] = 7;  // nothing owed any more
  EXPECT_EQ(7u, fast.source->Row32(0)[1]);
}

TEST(DeferredCopy, ADeviceEndedWithACopyOwedWritesIt) {
  std::unique_ptr<SoftSurface> source(SoftSurface::Create(4, 2, 32)), target(SoftSurface::Create(4, 2, 32));
  for (int x = 0; x < 4; ++x) source->Row32(1)[x] = 0xFF000010u + static_cast<std::uint32_t>(x);
  {
    SoftDevice device(SoftSurface::Create(4, 2, 32));
    device.SetRenderTarget(target.get());
    device.SetTexture(source.get());
    device.alphaBlend = false;
    QuadVertex v[4];
    BuildQuad(v, 0, 0, 4, 2, 0, 0, 4, 2, 4, 2, 0xFFFFFFFFu);
    device.DrawTriangleStrip(v, 2);
    EXPECT_TRUE(target->OwesPixels());
  }
  EXPECT_FALSE(target->OwesPixels());
  EXPECT_FALSE(source->Pending());
  EXPECT_EQ(0xFF000013u, target->Row32(1)[3]);
}

}  // namespace
