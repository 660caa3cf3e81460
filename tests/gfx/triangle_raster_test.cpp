// The device's general triangles against the plain per-pixel formula kept
// here: edge functions and weights in doubles at every pixel centre of the
// bounding box, the top-left rule, point sampling with wrap addressing and
// diffuse channels rounded to nearest. Every pixel must be identical, on
// random triangles and on the awkward ones (centres exactly on edges,
// texture coordinates exactly on texel boundaries, slivers, far vertices).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "media/gfx/soft_device.h"
#include "media/gfx/soft_surface.h"
#include "media/gfx/stage_combiner.h"

using namespace softgfx;

namespace {

constexpr int kWidth = 64, kHeight = 48;

void ReferenceTriangle(SoftSurface& target, SoftSurface* texture, const Combiner& comb, bool alphaBlend,
                       const QuadVertex& a, const QuadVertex& b, const QuadVertex& c) {
  auto edge = [](const QuadVertex& p, const QuadVertex& q, double x, double y) {
    return (static_cast<double>(q.x) - p.x) * (y - p.y) - (static_cast<double>(q.y) - p.y) * (x - p.x);
  };
  double area = edge(a, b, c.x, c.y);
  if (area == 0) return;
  const QuadVertex* v[3] = {&a, &b, &c};
  if (area < 0) {
    std::swap(v[1], v[2]);
    area = -area;
  }
  auto owns = [](const QuadVertex& p, const QuadVertex& q) {
    double dy = static_cast<double>(q.y) - p.y, dx = static_cast<double>(q.x) - p.x;
    return (dy == 0 && dx < 0) || dy > 0;
  };
  bool own0 = owns(*v[1], *v[2]), own1 = owns(*v[2], *v[0]), own2 = owns(*v[0], *v[1]);
  double minX = std::min({v[0]->x, v[1]->x, v[2]->x}), maxX = std::max({v[0]->x, v[1]->x, v[2]->x});
  double minY = std::min({v[0]->y, v[1]->y, v[2]->y}), maxY = std::max({v[0]->y, v[1]->y, v[2]->y});
  int px0 = std::max(0, static_cast<int>(std::ceil(minX)));
  int px1 = std::min(target.Width() - 1, static_cast<int>(std::floor(maxX)));
  int py0 = std::max(0, static_cast<int>(std::ceil(minY)));
  int py1 = std::min(target.Height() - 1, static_cast<int>(std::floor(maxY)));
  const bool textured = texture && texture->BitsPerPixel() == 32;
  int tw = texture ? texture->Width() : 1, th = texture ? texture->Height() : 1;
  for (int py = py0; py <= py1; ++py) {
    std::uint32_t* dst = target.Row32(py);
    for (int px = px0; px <= px1; ++px) {
      double w0 = edge(*v[1], *v[2], px, py), w1 = edge(*v[2], *v[0], px, py), w2 = edge(*v[0], *v[1], px, py);
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      if ((w0 == 0 && !own0) || (w1 == 0 && !own1) || (w2 == 0 && !own2)) continue;
      double l0 = w0 / area, l1 = w1 / area, l2 = w2 / area;
      double u = l0 * v[0]->u + l1 * v[1]->u + l2 * v[2]->u;
      double vv = l0 * v[0]->v + l1 * v[1]->v + l2 * v[2]->v;
      std::uint32_t diffuse = 0;
      for (int shift = 0; shift <= 24; shift += 8) {
        double ch = l0 * Chan(v[0]->diffuse, shift) + l1 * Chan(v[1]->diffuse, shift) + l2 * Chan(v[2]->diffuse, shift);
        diffuse |= static_cast<std::uint32_t>(Clamp255(static_cast<int>(std::lround(ch)))) << shift;
      }
      std::uint32_t texel = 0xFF000000u;
      if (textured) {
        int tx = Wrap(static_cast<std::int64_t>(std::floor(u * tw)), tw);
        int ty = Wrap(static_cast<std::int64_t>(std::floor(vv * th)), th);
        texel = texture->Row32(ty)[tx];
      }
      std::uint32_t s = comb.Apply(texel, diffuse);
      dst[px] = alphaBlend ? Blend(s, dst[px]) : s;
    }
  }
}

TextureStage StageOf(int kind) {
  TextureStage st;
  switch (kind) {
    case 0: st.nColorOp = D3DTOP_SELECTARG1; break;  // the texel as it is
    case 1: st.nAlphaOp = D3DTOP_MODULATE; break;    // texture times diffuse
    case 2:
      st.nColorOp = D3DTOP_SELECTARG2;
      st.nAlphaOp = D3DTOP_SELECTARG2;
      break;  // the diffuse colour alone
    case 3:
      st.nColorOp = D3DTOP_ADD;
      st.nAlphaOp = D3DTOP_MODULATE;
      break;
    case 4: st.nColorOp = D3DTOP_BLENDTEXTUREALPHA; break;
    default:
      st.nColorOp = D3DTOP_MODULATE2X;
      st.nColorArg2 = D3DTA_TFACTOR;
      break;
  }
  return st;
}

class TriangleCase {
 public:
  explicit TriangleCase(unsigned seed) : rng_(seed) {}

  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  std::uint32_t Pixel() { return static_cast<std::uint32_t>(rng_()); }

  // Draws the triangle on both rasterisers from the same random target and
  // returns the number of differing pixels.
  int Compare(const QuadVertex tri[3]) {
    std::unique_ptr<SoftSurface> texture;
    const int textureKind = Int(0, 5);
    if (textureKind > 0) {
      texture.reset(SoftSurface::Create(Int(1, 40), Int(1, 40), textureKind == 1 ? 8 : 32));
      for (int y = 0; y < texture->Height(); ++y) {
        for (int x = 0; x < texture->Width(); ++x) {
          const std::uint32_t p = Pixel();
          if (texture->BitsPerPixel() == 8) {
            texture->Row8(y)[x] = static_cast<std::uint8_t>(p);
          } else {
            // Mostly opaque or clear, as pictures are.
            const int a = Int(0, 3);
            texture->Row32(y)[x] = a == 0 ? (p & 0xFFFFFF) : a == 1 ? p : (p | 0xFF000000u);
          }
        }
      }
    }
    SoftDevice device(SoftSurface::Create(kWidth, kHeight, 32));
    SoftSurface* target = device.BackBuffer();
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) target->Row32(y)[x] = Pixel();
    }
    std::unique_ptr<SoftSurface> expected(SoftSurface::Create(kWidth, kHeight, 32));
    expected->CopyFrom(*target);

    device.stage = StageOf(Int(0, 5));
    device.textureFactor = Pixel();
    device.alphaBlend = Int(0, 1) != 0;
    device.SetTexture(texture.get());
    device.DrawTriangleStrip(tri, 1);
    ReferenceTriangle(*expected, texture.get(), Combiner{device.stage, device.textureFactor}, device.alphaBlend,
                      tri[0], tri[1], tri[2]);
    int differ = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) differ += target->Row32(y)[x] != expected->Row32(y)[x];
    }
    return differ;
  }

  void Diffuse(QuadVertex tri[3]) {
    const std::uint32_t shared = Int(0, 3) == 0 ? 0xFFFFFFFFu : Pixel();
    const bool flat = Int(0, 1) != 0;
    for (int i = 0; i < 3; ++i) tri[i].diffuse = flat ? shared : Pixel();
  }

  std::mt19937 rng_;
};

QuadVertex Vertex(float x, float y, float u, float v) { return QuadVertex{x, y, 0, 1, 0, u, v}; }

// The pixels in which two targets of one size differ.
int DifferingPixels(SoftSurface& a, SoftSurface& b) {
  int differ = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) differ += a.Row32(y)[x] != b.Row32(y)[x];
  }
  return differ;
}

TEST(TriangleRaster, RandomTrianglesMatchTheFormula) {
  for (unsigned seed = 1; seed <= 1500; ++seed) {
    TriangleCase t(seed);
    QuadVertex tri[3];
    for (QuadVertex& p : tri) p = Vertex(t.Uniform(-20, 84), t.Uniform(-20, 68), t.Uniform(-2, 3), t.Uniform(-2, 3));
    t.Diffuse(tri);
    ASSERT_EQ(0, t.Compare(tri)) << "seed " << seed;
  }
}

// Corners of rotated rectangles as the rotation effect makes them: pixel
// centres offset by -0.5, texture coordinates spanning the picture.
TEST(TriangleRaster, RotatedQuadsMatchTheFormula) {
  for (unsigned seed = 1; seed <= 400; ++seed) {
    TriangleCase t(seed);
    const double theta = t.Int(0, 359) * 0.017453292519943295;
    const float s = static_cast<float>(std::sin(theta)), c = static_cast<float>(std::cos(theta));
    const int w = t.Int(1, 60), h = t.Int(1, 50);
    const float aw = static_cast<float>(t.Int(w, 64)), ah = static_cast<float>(t.Int(h, 64));
    const int cx = t.Int(0, kWidth), cy = t.Int(0, kHeight);
    const int cornerX[4] = {-w / 2, -w / 2, w - w / 2, w - w / 2}, cornerY[4] = {-h / 2, h - h / 2, -h / 2, h - h / 2};
    QuadVertex quad[4];
    for (int k = 0; k < 4; ++k) {
      const float dx = static_cast<float>(cornerX[k]), dy = static_cast<float>(cornerY[k]);
      quad[k] = Vertex(static_cast<float>(cx - 0.5 + (dx * c - dy * s)), static_cast<float>(cy - 0.5 + (dx * s + dy * c)),
                       k < 2 ? 0.0f : w / aw, k % 2 == 0 ? 0.0f : h / ah);
    }
    t.Diffuse(quad);
    quad[3].diffuse = quad[1].diffuse;
    ASSERT_EQ(0, t.Compare(quad)) << "seed " << seed;
    ASSERT_EQ(0, t.Compare(quad + 1)) << "seed " << seed;
  }
}

// The rotation effect's quads on a larger target, the texels walked by the
// row kernels against the plain path's stepping pixel by pixel: right
// angles and their neighbours among the angles, odd sizes, pictures placed
// partly off the target, textures larger than the picture and texture
// coordinates beyond the texture (which repeats), under the stage the
// effect sets, blended and not.
TEST(TriangleRaster, RotatedQuadsMatchThePlainPath) {
  constexpr int kTargetW = 161, kTargetH = 121;
  const int kAngles[] = {0, 1, 2, 44, 45, 46, 89, 90, 91, 179, 180, 181, 269, 270, 271, 359, 7, 123, 301};
  struct Size {
    int w, h;
  };
  const Size kSizes[] = {{1, 1}, {7, 3}, {33, 64}, {97, 61}, {160, 120}, {255, 2}};
  unsigned seed = 0;
  for (int angle : kAngles) {
    for (const Size size : kSizes) {
      TriangleCase t(++seed);
      const int w = size.w, h = size.h;
      const int aw = w + t.Int(0, 1) * t.Int(1, 9), ah = h + t.Int(0, 1) * t.Int(1, 9);
      std::unique_ptr<SoftSurface> texture(SoftSurface::Create(aw, ah, 32));
      for (int y = 0; y < ah; ++y) {
        for (int x = 0; x < aw; ++x) texture->Row32(y)[x] = t.Int(0, 5) == 0 ? t.Pixel() : t.Pixel() | 0xFF000000u;
      }
      SoftDevice device(SoftSurface::Create(kTargetW, kTargetH, 32)),
          plain(SoftSurface::Create(kTargetW, kTargetH, 32));
      plain.plainPixels = true;
      for (int y = 0; y < kTargetH; ++y) {
        for (int x = 0; x < kTargetW; ++x) device.BackBuffer()->Row32(y)[x] = t.Pixel();
      }
      plain.BackBuffer()->CopyFrom(*device.BackBuffer());
      for (SoftDevice* d : {&device, &plain}) {
        d->SetTexture(texture.get());
        d->stage = TextureStage{};  // texture times diffuse, the texture's alpha
        d->alphaBlend = t.Int(0, 3) != 0;
      }
      plain.alphaBlend = device.alphaBlend;
      // Centred, or placed so that the picture runs off an edge.
      const int x = t.Int(0, 2) == 0 ? t.Int(-w, kTargetW + w) : kTargetW / 2;
      const int y = t.Int(0, 2) == 0 ? t.Int(-h, kTargetH + h) : kTargetH / 2;
      const int px = t.Int(0, w), py = t.Int(0, h);
      // Now and then the picture's texture coordinates run past the texture.
      const float repeat = t.Int(0, 4) == 0 ? 2.5f : 1.0f;
      const double theta = angle * 0.017453292519943278;
      const float s = static_cast<float>(std::sin(theta)), c = static_cast<float>(std::cos(theta));
      const int cornerX[4] = {-px, -px, w - px, w - px}, cornerY[4] = {-py, h - py, -py, h - py};
      const float u[4] = {0, 0, repeat * w / aw, repeat * w / aw}, v[4] = {0, repeat * h / ah, 0, repeat * h / ah};
      QuadVertex quad[4];
      for (int k = 0; k < 4; ++k) {
        const float dx = static_cast<float>(cornerX[k]), dy = static_cast<float>(cornerY[k]);
        quad[k] = Vertex(static_cast<float>(x - 0.5 + px - (w >> 1) + (dx * c - dy * s)),
                         static_cast<float>(y - 0.5 + py - (h >> 1) + (dx * s + dy * c)), u[k], v[k]);
        quad[k].diffuse = 0xFFFFFFFFu;
      }
      device.DrawTriangleStrip(quad, 2);
      plain.DrawTriangleStrip(quad, 2);
      ASSERT_EQ(0, DifferingPixels(*device.BackBuffer(), *plain.BackBuffer()))
          << "angle " << angle << " size " << w << " x " << h << " seed " << seed;
    }
  }
}

// Vertices on the half-pixel grid put centres exactly on edges (the fill
// rule decides) and texture coordinates on texel edges put sampling points
// exactly on boundaries, where only the formula knows the answer.
TEST(TriangleRaster, GridAlignedTrianglesMatchTheFormula) {
  for (unsigned seed = 1; seed <= 1500; ++seed) {
    TriangleCase t(seed);
    QuadVertex tri[3];
    const float step = t.Int(0, 1) ? 0.5f : 1.0f;
    for (QuadVertex& p : tri) {
      p = Vertex(t.Int(-10, 150) * step - 0.5f, t.Int(-10, 110) * step - 0.5f, t.Int(-8, 40) / 8.0f,
                 t.Int(-8, 40) / 8.0f);
    }
    if (t.Int(0, 2) == 0) tri[2].y = tri[t.Int(0, 1)].y;  // a horizontal edge
    if (t.Int(0, 2) == 0) tri[1].x = tri[0].x;            // a vertical edge
    t.Diffuse(tri);
    ASSERT_EQ(0, t.Compare(tri)) << "seed " << seed;
  }
}

TEST(TriangleRaster, AwkwardTrianglesMatchTheFormula) {
  for (unsigned seed = 1; seed <= 750; ++seed) {
    TriangleCase t(seed);
    QuadVertex tri[3];
    switch (seed % 5) {
      case 0: {  // slivers: nearly collinear
        const float x = t.Uniform(-10, 70), y = t.Uniform(-10, 60), dx = t.Uniform(-80, 80), dy = t.Uniform(-60, 60);
        const float e = t.Uniform(-0.01f, 0.01f);
        tri[0] = Vertex(x, y, 0, 0);
        tri[1] = Vertex(x + dx, y + dy, 1, 0.5f);
        tri[2] = Vertex(x + dx * 0.5f + e, y + dy * 0.5f - e, 0.25f, 1);
        break;
      }
      case 1:  // far vertices around the target
        for (QuadVertex& p : tri) {
          p = Vertex(t.Uniform(-1e6f, 1e6f), t.Uniform(-1e6f, 1e6f), t.Uniform(-100, 100), t.Uniform(-100, 100));
        }
        break;
      case 2:  // tiny triangles with large texture coordinates
        for (QuadVertex& p : tri) {
          p = Vertex(t.Uniform(20, 22), t.Uniform(20, 22), t.Uniform(-1e4f, 1e4f), t.Uniform(-1e4f, 1e4f));
        }
        break;
      case 3: {  // within one column, steep texture coordinates
        const float x = static_cast<float>(t.Int(0, 63));
        tri[0] = Vertex(x, t.Uniform(-10, 20), t.Uniform(-1e4f, 1e4f), 0);
        tri[1] = Vertex(x + t.Uniform(0, 0.001f), t.Uniform(20, 60), t.Uniform(-1e4f, 1e4f), 1);
        tri[2] = Vertex(x, t.Uniform(20, 60), t.Uniform(-1e4f, 1e4f), 0.5f);
        break;
      }
      default:  // one texture coordinate everywhere
        for (QuadVertex& p : tri) p = Vertex(t.Uniform(-20, 84), t.Uniform(-20, 68), 0.5f, t.Int(0, 1) ? 0.0f : 0.25f);
        break;
    }
    t.Diffuse(tri);
    ASSERT_EQ(0, t.Compare(tri)) << "seed " << seed;
  }
}

// The stages of the axis-aligned quad: those above, and the ones the
// layer sets for copies, fills, translucency and tints.
TextureStage QuadStageOf(int kind) {
  if (kind < 6) return StageOf(kind);
  TextureStage st;
  switch (kind) {
    case 6: st.nColorOp = D3DTOP_SELECTARG1; st.nAlphaOp = D3DTOP_DISABLE; break;
    case 7:
      st.nColorOp = st.nAlphaOp = D3DTOP_SELECTARG2;
      st.nColorArg2 = st.nAlphaArg2 = D3DTA_TFACTOR;
      break;
    case 8: st.nAlphaOp = D3DTOP_MODULATE; break;
    case 9:
      st.nColorArg2 = D3DTA_TFACTOR;
      st.nAlphaOp = D3DTOP_MODULATE;
      st.nAlphaArg1 = D3DTA_TFACTOR;
      break;
    case 10: st.nColorOp = D3DTOP_DISABLE; break;
    case 11:
      st.nColorOp = D3DTOP_BLENDFACTORALPHA;
      st.nColorArg2 = D3DTA_TFACTOR;
      break;
    case 12: st.nColorArg2 = D3DTA_TEXTURE; break;  // texture times itself
    default: st.nAlphaOp = D3DTOP_ADD; break;
  }
  return st;
}
constexpr int kQuadStages = 14;

// Axis-aligned quads on one device, as the layer draws them (copies,
// stretches, mirrors, fills), with the states changing between quads: every
// pixel as the plain path gives it (the stage formula pixel by pixel).
TEST(TriangleRaster, AxisAlignedQuadsMatchThePlainPath) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    TriangleCase t(seed);
    std::unique_ptr<SoftSurface> texture;
    const int textureKind = t.Int(0, 7);
    if (textureKind > 0) {
      const int aw = t.Int(1, 80), ah = t.Int(1, 60);
      texture.reset(SoftSurface::Create(aw, ah, textureKind == 1 ? 8 : 32));
      for (int y = 0; y < ah; ++y) {
        for (int x = 0; x < aw; ++x) {
          const std::uint32_t p = t.Pixel();
          if (textureKind == 1) texture->Row8(y)[x] = static_cast<std::uint8_t>(p);
          else texture->Row32(y)[x] = t.Int(0, 2) == 0 ? (p & 0xFFFFFF) : t.Int(0, 1) ? p : (p | 0xFF000000u);
        }
      }
    }
    SoftDevice device(SoftSurface::Create(kWidth, kHeight, 32)), plain(SoftSurface::Create(kWidth, kHeight, 32));
    plain.plainPixels = true;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) device.BackBuffer()->Row32(y)[x] = t.Pixel();
    }
    plain.BackBuffer()->CopyFrom(*device.BackBuffer());
    const float aw = texture ? static_cast<float>(texture->Width()) : 1;
    const float ah = texture ? static_cast<float>(texture->Height()) : 1;
    for (int q = 0; q < 12; ++q) {
      // Some quads keep the previous states, so kept tables are used again.
      if (q == 0 || t.Int(0, 2) != 0) {
        device.stage = QuadStageOf(t.Int(0, kQuadStages - 1));
        device.textureFactor = t.Int(0, 2) == 0 ? 0xFFFFFFFFu : t.Pixel();
        device.alphaBlend = t.Int(0, 3) != 0;
      }
      const int d = t.Int(0, 3);
      const std::uint32_t diffuse =
          d == 0 ? 0xFFFFFFFFu : d == 1 ? (t.Pixel() | 0xFF000000u) : d == 2 ? (t.Pixel() & 0xFFFFFF) : t.Pixel();
      const int w = t.Int(1, 70), h = t.Int(1, 50);
      const int sw = t.Int(0, 3) == 0 ? -w : (t.Int(0, 2) == 0 ? t.Int(1, 90) : w);
      const int sh = t.Int(0, 4) == 0 ? -h : (t.Int(0, 2) == 0 ? t.Int(1, 70) : h);
      QuadVertex v[4];
      BuildQuad(v, static_cast<float>(t.Int(-20, kWidth)), static_cast<float>(t.Int(-20, kHeight)),
                static_cast<float>(w), static_cast<float>(h), static_cast<float>(t.Int(-10, 90)),
                static_cast<float>(t.Int(-10, 70)), static_cast<float>(sw), static_cast<float>(sh), aw, ah, diffuse);
      // The texture is sometimes the target itself, as a copy within one surface.
      SoftSurface* source = t.Int(0, 9) == 0 ? nullptr : texture.get();
      device.SetTexture(source ? source : device.BackBuffer());
      plain.SetTexture(source ? source : plain.BackBuffer());
      plain.stage = device.stage;
      plain.textureFactor = device.textureFactor;
      plain.alphaBlend = device.alphaBlend;
      device.DrawTriangleStrip(v, 2);
      plain.DrawTriangleStrip(v, 2);
      int differ = 0;
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) differ += device.BackBuffer()->Row32(y)[x] != plain.BackBuffer()->Row32(y)[x];
      }
      ASSERT_EQ(0, differ) << "seed " << seed << " quad " << q;
    }
  }
}

// Clears folded into the quad drawn over them, whole-target fills that wait
// for the quad drawn next, textures of one colour and clears a quad hides:
// every pixel as the plain path gives it with each clear done first.
TEST(TriangleRaster, ClearsFoldedIntoQuadsMatchThePlainPath) {
  enum TextureKind { kMixed, kOpaque, kKeyed, kOneColour, kTarget, kTextureKinds };
  for (unsigned seed = 1; seed <= 200; ++seed) {
    TriangleCase t(seed);
    const int kind = t.Int(0, kTextureKinds - 1);
    const int aw = t.Int(1, 81), ah = t.Int(1, 61);
    std::unique_ptr<SoftSurface> texture(SoftSurface::Create(aw, ah, 32)), plainTexture;
    if (kind == kOneColour) {
      texture->Fill(t.Int(0, 1) ? t.Pixel() | 0xFF000000u : t.Pixel());
    } else {
      for (int y = 0; y < ah; ++y) {
        for (int x = 0; x < aw; ++x) {
          const std::uint32_t p = t.Pixel();
          const int a = kind == kOpaque ? 2 : kind == kKeyed ? t.Int(0, 1) * 2 : t.Int(0, 2);
          texture->Row32(y)[x] = a == 0 ? (p & 0xFFFFFF) : a == 1 ? p : (p | 0xFF000000u);
        }
      }
    }
    plainTexture.reset(SoftSurface::Create(aw, ah, 32));
    plainTexture->CopyFrom(*texture);
    SoftDevice device(SoftSurface::Create(kWidth, kHeight, 32)), plain(SoftSurface::Create(kWidth, kHeight, 32));
    plain.plainPixels = true;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) device.BackBuffer()->Row32(y)[x] = t.Pixel();
    }
    plain.BackBuffer()->CopyFrom(*device.BackBuffer());
    device.SetTexture(kind == kTarget ? device.BackBuffer() : texture.get());
    plain.SetTexture(kind == kTarget ? plain.BackBuffer() : plainTexture.get());
    std::uint32_t clear = t.Pixel();
    for (int q = 0; q < 10; ++q) {
      // Mostly the copies the layer draws over clears: by the texels'
      // alpha, or opaque with the alpha operation disabled.
      const int s = t.Int(0, 3);
      device.stage = s == 0 ? QuadStageOf(t.Int(0, kQuadStages - 1)) : s == 1 ? QuadStageOf(6) : TextureStage{};
      device.textureFactor = t.Int(0, 2) == 0 ? 0xFFFFFFFFu : t.Pixel();
      device.alphaBlend = t.Int(0, 4) != 0;
      plain.stage = device.stage;
      plain.textureFactor = device.textureFactor;
      plain.alphaBlend = device.alphaBlend;
      const std::uint32_t diffuse = t.Int(0, 1) ? 0xFFFFFFFFu : t.Pixel();
      const int x = t.Int(-20, kWidth), y = t.Int(-20, kHeight), w = t.Int(1, 71), h = t.Int(1, 51);
      const int sw = t.Int(0, 3) == 0 ? t.Int(1, 90) : w, sh = t.Int(0, 3) == 0 ? t.Int(1, 70) : h;
      QuadVertex v[4];
      BuildQuad(v, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h),
                static_cast<float>(t.Int(-10, 90)), static_cast<float>(t.Int(-10, 70)), static_cast<float>(sw),
                static_cast<float>(sh), static_cast<float>(aw), static_cast<float>(ah), diffuse);
      const RECT rect = t.Int(0, 3) != 0 ? RECT{x, y, x + w, y + h}
                                          : RECT{t.Int(-5, kWidth), t.Int(-5, kHeight), t.Int(0, 70), t.Int(0, 50)};
      if (t.Int(0, 2) != 0) clear = t.Int(0, 1) ? t.Pixel() : t.Pixel() | 0xFF000000u;  // else the same again
      const int way = t.Int(0, 3);
      if (way == 0) {  // a whole-target fill, then the quad
        device.Clear(nullptr, clear);
        plain.Clear(nullptr, clear);
        device.DrawTriangleStrip(v, 2);
      } else if (way == 1) {
        device.ClearAndDraw(rect, clear, v, 2);
        plain.Clear(&rect, clear);
      } else if (way == 2) {  // the clear left out where the quad hides it
        if (!device.QuadOverwrites(v, rect)) device.Clear(&rect, clear);
        device.DrawTriangleStrip(v, 2);
        plain.Clear(&rect, clear);
      } else {
        device.DrawTriangleStrip(v, 2);
      }
      plain.DrawTriangleStrip(v, 2);
      int differ = 0;
      for (int py = 0; py < kHeight; ++py) {
        for (int px = 0; px < kWidth; ++px) {
          differ += device.BackBuffer()->Row32(py)[px] != plain.BackBuffer()->Row32(py)[px];
        }
      }
      ASSERT_EQ(0, differ) << "seed " << seed << " quad " << q << " way " << way << " texture " << kind;
    }
  }
}

}  // namespace
