#include "media/gfx/soft_device.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "media/gfx/soft_surface.h"

SoftCaps& SoftDeviceCaps() {
  static SoftCaps caps;
  return caps;
}

namespace {

// round(t / 255) for the products of two channels.
inline std::uint32_t Div255(std::uint32_t t) {
  t += 128;
  return (t + (t >> 8)) >> 8;
}
inline int Mul(int a, int b) { return static_cast<int>(Div255(static_cast<std::uint32_t>(a * b))); }
inline int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Source alpha over inverse source alpha in all four channels, each
// rounded to nearest: two channels per multiply (16-bit lanes never carry).
inline std::uint32_t Blend(std::uint32_t s, std::uint32_t d) {
  std::uint32_t a = s >> 24;
  if (a == 255) return s;
  if (a == 0) return d;
  std::uint32_t ia = 255 - a;
  std::uint32_t rb = (s & 0xFF00FFu) * a + (d & 0xFF00FFu) * ia + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  std::uint32_t ag = ((s >> 8) & 0xFF00FFu) * a + ((d >> 8) & 0xFF00FFu) * ia + 0x800080u;
  ag = (ag + ((ag >> 8) & 0xFF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}

inline int Chan(std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 255); }

// Texture stage 0 with its inputs for one pixel.
struct Combiner {
  TextureStage st;
  std::uint32_t factor;

  std::uint32_t Arg(int arg, std::uint32_t texel, std::uint32_t diffuse) const {
    switch (arg & 0xF) {
      case D3DTA_TEXTURE: return texel;
      case D3DTA_TFACTOR: return factor;
      default: return diffuse;  // DIFFUSE, and CURRENT, which is the diffuse colour in stage 0
    }
  }

  static int Op(int op, int a1, int a2, int diffuseA, int textureA, int factorA) {
    switch (op) {
      case D3DTOP_SELECTARG1: return a1;
      case D3DTOP_SELECTARG2: return a2;
      case D3DTOP_MODULATE: return Mul(a1, a2);
      case D3DTOP_MODULATE2X: return std::min(255, 2 * Mul(a1, a2));
      case D3DTOP_MODULATE4X: return std::min(255, 4 * Mul(a1, a2));
      case D3DTOP_ADD: return std::min(255, a1 + a2);
      case D3DTOP_ADDSIGNED: return Clamp255(a1 + a2 - 128);
      case D3DTOP_ADDSIGNED2X: return Clamp255(2 * (a1 + a2 - 128));
      case D3DTOP_SUBTRACT: return std::max(0, a1 - a2);
      case D3DTOP_ADDSMOOTH: return std::min(255, a1 + a2 - Mul(a1, a2));
      case D3DTOP_BLENDDIFFUSEALPHA:
      case D3DTOP_BLENDCURRENTALPHA: return Mul(a1, diffuseA) + Mul(a2, 255 - diffuseA);
      case D3DTOP_BLENDTEXTUREALPHA: return Mul(a1, textureA) + Mul(a2, 255 - textureA);
      case D3DTOP_BLENDFACTORALPHA: return Mul(a1, factorA) + Mul(a2, 255 - factorA);
      case D3DTOP_BLENDTEXTUREALPHAPM: return std::min(255, a1 + Mul(a2, 255 - textureA));
      default: return a1;
    }
  }

  std::uint32_t Apply(std::uint32_t texel, std::uint32_t diffuse) const {
    int dA = Chan(diffuse, 24), tA = Chan(texel, 24), fA = Chan(factor, 24);
    std::uint32_t out;
    if (st.nColorOp == D3DTOP_DISABLE) {
      out = diffuse & 0x00FFFFFF;
    } else {
      std::uint32_t c1 = Arg(st.nColorArg1, texel, diffuse), c2 = Arg(st.nColorArg2, texel, diffuse);
      out = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        int v = Op(st.nColorOp, Chan(c1, shift), Chan(c2, shift), dA, tA, fA);
        out |= static_cast<std::uint32_t>(Clamp255(v)) << shift;
      }
    }
    int alpha;
    if (st.nAlphaOp == D3DTOP_DISABLE) {
      alpha = dA;
    } else {
      std::uint32_t c1 = Arg(st.nAlphaArg1, texel, diffuse), c2 = Arg(st.nAlphaArg2, texel, diffuse);
      alpha = Clamp255(Op(st.nAlphaOp, Chan(c1, 24), Chan(c2, 24), dA, tA, fA));
    }
    return out | (static_cast<std::uint32_t>(alpha) << 24);
  }

  // For a fixed diffuse colour, when every output channel depends only on
  // the same channel of the texel: per-channel tables (alpha, red, green, blue).
  bool BuildTables(std::uint32_t diffuse, std::uint8_t (*lut)[256]) const {
    if (st.nColorOp == D3DTOP_BLENDTEXTUREALPHA || st.nColorOp == D3DTOP_BLENDTEXTUREALPHAPM) return false;
    for (int v = 0; v < 256; ++v) {
      std::uint32_t texel = static_cast<std::uint32_t>(v) * 0x01010101u;
      std::uint32_t out = Apply(texel, diffuse);
      for (int c = 0; c < 4; ++c) lut[c][v] = static_cast<std::uint8_t>(out >> (24 - 8 * c));
    }
    return true;
  }

  // True when the stage passes the texel through unchanged for this diffuse.
  bool PassesTexel(std::uint32_t diffuse) const {
    bool colourIsTexel =
        (st.nColorOp == D3DTOP_SELECTARG1 && st.nColorArg1 == D3DTA_TEXTURE) ||
        (st.nColorOp == D3DTOP_SELECTARG2 && st.nColorArg2 == D3DTA_TEXTURE) ||
        (st.nColorOp == D3DTOP_MODULATE && (diffuse & 0xFFFFFF) == 0xFFFFFF &&
         ((st.nColorArg1 == D3DTA_TEXTURE && st.nColorArg2 == D3DTA_DIFFUSE) ||
          (st.nColorArg1 == D3DTA_DIFFUSE && st.nColorArg2 == D3DTA_TEXTURE)));
    bool alphaIsTexel =
        (st.nAlphaOp == D3DTOP_SELECTARG1 && st.nAlphaArg1 == D3DTA_TEXTURE) ||
        (st.nAlphaOp == D3DTOP_SELECTARG2 && st.nAlphaArg2 == D3DTA_TEXTURE) ||
        (st.nAlphaOp == D3DTOP_MODULATE && (diffuse >> 24) == 0xFF &&
         ((st.nAlphaArg1 == D3DTA_TEXTURE && st.nAlphaArg2 == D3DTA_DIFFUSE) ||
          (st.nAlphaArg1 == D3DTA_DIFFUSE && st.nAlphaArg2 == D3DTA_TEXTURE)));
    return colourIsTexel && alphaIsTexel;
  }
};

inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

inline int Wrap(std::int64_t i, int size) {
  std::int64_t m = i % size;
  return static_cast<int>(m < 0 ? m + size : m);
}

bool NearInt(double v, double& out) {
  out = std::round(v);
  return std::fabs(v - out) < 1e-3;
}

// Texel indices along one axis of an axis-aligned quad: positions p0..p1
// (already offset by -0.5) carry texture coordinates t0..t1 of a texture
// `size` texels long. Fills `index` for the covered pixels [first, last).
void AxisTexels(double p0, double p1, double t0, double t1, int size, int limit, int& first, int& last,
                std::vector<int>& index) {
  double lo = std::min(p0, p1), hi = std::max(p0, p1);
  first = std::max(0, static_cast<int>(std::ceil(lo)));
  last = std::min(limit, static_cast<int>(std::ceil(hi)));
  if (last <= first) return;
  index.resize(static_cast<size_t>(last - first));
  double start, span, tx0, tx1;
  bool exact = NearInt(p0 + 0.5, start) && NearInt(p1 - p0, span) && NearInt(t0 * size, tx0) &&
               NearInt(t1 * size, tx1) && span != 0;
  if (exact) {
    // floor(t0 + (i + 0.5) * (t1 - t0) / span) in integers, i = pixel - start.
    std::int64_t s = static_cast<std::int64_t>(start), w = static_cast<std::int64_t>(span);
    std::int64_t a = static_cast<std::int64_t>(tx0), d = static_cast<std::int64_t>(tx1) - a;
    // Stepped exactly: q + r / (2w) moves by 2d / (2w) per pixel.
    const std::int64_t den = 2 * w;
    std::int64_t num = 2 * a * w + (2 * (first - s) + 1) * d;
    std::int64_t q = FloorDiv(num, den), r = num - q * den;
    const std::int64_t stepQ = FloorDiv(2 * d, den), stepR = 2 * d - stepQ * den;
    for (int p = first; p < last; ++p) {
      index[p - first] = (q >= 0 && q < size) ? static_cast<int>(q) : Wrap(q, size);
      q += stepQ;
      r += stepR;
      if (r >= den) {
        r -= den;
        ++q;
      }
    }
    return;
  }
  for (int p = first; p < last; ++p) {
    double t = t0 + (p - p0) / (p1 - p0) * (t1 - t0);
    index[p - first] = Wrap(static_cast<std::int64_t>(std::floor(t * size)), size);
  }
}

}  // namespace

SoftDevice::SoftDevice(SoftSurface* backBuffer) : backBuffer_(backBuffer), renderTarget_(backBuffer) {}

SoftDevice::~SoftDevice() { delete backBuffer_; }

HRESULT SoftDevice::Clear(const RECT* rect, DWORD colour) {
  SoftSurface* t = renderTarget_;
  if (!t) return D3DERR_INVALIDCALL;
  int x0 = 0, y0 = 0, x1 = t->Width(), y1 = t->Height();
  if (rect) {
    x0 = std::max<int>(x0, rect->left);
    y0 = std::max<int>(y0, rect->top);
    x1 = std::min<int>(x1, rect->right);
    y1 = std::min<int>(y1, rect->bottom);
  }
  for (int y = y0; y < y1; ++y) {
    if (t->BitsPerPixel() == 8) {
      std::fill(t->Row8(y) + x0, t->Row8(y) + std::max(x0, x1), static_cast<std::uint8_t>(colour));
    } else {
      std::fill(t->Row32(y) + x0, t->Row32(y) + std::max(x0, x1), colour);
    }
  }
  return D3D_OK;
}

bool SoftDevice::DrawAxisAlignedQuad(const QuadVertex* v) {
  // Strip order top-left, bottom-left, top-right, bottom-right.
  if (v[0].x != v[1].x || v[2].x != v[3].x || v[0].y != v[2].y || v[1].y != v[3].y) return false;
  if (v[0].u != v[1].u || v[2].u != v[3].u || v[0].v != v[2].v || v[1].v != v[3].v) return false;
  if (v[0].diffuse != v[1].diffuse || v[0].diffuse != v[2].diffuse || v[0].diffuse != v[3].diffuse) return false;
  SoftSurface* target = renderTarget_;
  if (!target || target->BitsPerPixel() != 32) return true;

  static thread_local std::vector<int> cols, rows;
  int tw = texture_ ? texture_->Width() : 1, th = texture_ ? texture_->Height() : 1;
  int x0, x1, y0, y1;
  AxisTexels(v[0].x, v[2].x, v[0].u, v[2].u, tw, target->Width(), x0, x1, cols);
  AxisTexels(v[0].y, v[1].y, v[0].v, v[1].v, th, target->Height(), y0, y1, rows);
  if (x1 <= x0 || y1 <= y0) return true;

  const std::uint32_t diffuse = v[0].diffuse;
  Combiner comb{stage, textureFactor};
  const bool passes = texture_ && texture_->BitsPerPixel() == 32 && comb.PassesTexel(diffuse);
  std::uint8_t lut[4][256];
  const bool tables = !passes && texture_ && texture_->BitsPerPixel() == 32 && comb.BuildTables(diffuse, lut);
  const int n = x1 - x0;
  bool contiguous = true;
  for (int i = 1; i < n && contiguous; ++i) contiguous = cols[i] == cols[0] + i;

  for (int y = y0; y < y1; ++y) {
    std::uint32_t* dst = target->Row32(y) + x0;
    if (!texture_ || texture_->BitsPerPixel() != 32) {
      std::uint32_t c = comb.Apply(0xFF000000u, diffuse);
      for (int i = 0; i < n; ++i) dst[i] = alphaBlend ? Blend(c, dst[i]) : c;
      continue;
    }
    const std::uint32_t* srcRow = texture_->Row32(rows[y - y0]);
    if (passes && contiguous) {
      const std::uint32_t* src = srcRow + cols[0];
      if (!alphaBlend) {
        std::copy(src, src + n, dst);
      } else {
        for (int i = 0; i < n; ++i) {
          std::uint32_t p = src[i];
          std::uint32_t a = p >> 24;
          if (a == 255) dst[i] = p;
          else if (a != 0) dst[i] = Blend(p, dst[i]);
        }
      }
    } else if (passes && alphaBlend) {
      for (int i = 0; i < n; ++i) {
        std::uint32_t p = srcRow[cols[i]];
        std::uint32_t a = p >> 24;
        if (a == 255) dst[i] = p;
        else if (a != 0) dst[i] = Blend(p, dst[i]);
      }
    } else if (passes) {
      for (int i = 0; i < n; ++i) dst[i] = srcRow[cols[i]];
    } else if (tables) {
      for (int i = 0; i < n; ++i) {
        std::uint32_t t = srcRow[cols[i]];
        std::uint32_t p = (static_cast<std::uint32_t>(lut[0][t >> 24]) << 24) |
                          (static_cast<std::uint32_t>(lut[1][(t >> 16) & 255]) << 16) |
                          (static_cast<std::uint32_t>(lut[2][(t >> 8) & 255]) << 8) | lut[3][t & 255];
        dst[i] = alphaBlend ? Blend(p, dst[i]) : p;
      }
    } else {
      for (int i = 0; i < n; ++i) {
        std::uint32_t p = comb.Apply(srcRow[cols[i]], diffuse);
        dst[i] = alphaBlend ? Blend(p, dst[i]) : p;
      }
    }
  }
  return true;
}

void SoftDevice::DrawTriangle(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c) {
  SoftSurface* target = renderTarget_;
  if (!target || target->BitsPerPixel() != 32) return;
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
  // Top-left rule: a pixel centre on an edge belongs to the triangle only
  // when the edge is a top edge or a left edge.
  auto owns = [](const QuadVertex& p, const QuadVertex& q) {
    double dy = static_cast<double>(q.y) - p.y, dx = static_cast<double>(q.x) - p.x;
    return (dy == 0 && dx < 0) || dy > 0;
  };
  bool own0 = owns(*v[1], *v[2]), own1 = owns(*v[2], *v[0]), own2 = owns(*v[0], *v[1]);
  double minX = std::min({v[0]->x, v[1]->x, v[2]->x}), maxX = std::max({v[0]->x, v[1]->x, v[2]->x});
  double minY = std::min({v[0]->y, v[1]->y, v[2]->y}), maxY = std::max({v[0]->y, v[1]->y, v[2]->y});
  int px0 = std::max(0, static_cast<int>(std::ceil(minX))), px1 = std::min(target->Width() - 1, static_cast<int>(std::floor(maxX)));
  int py0 = std::max(0, static_cast<int>(std::ceil(minY))), py1 = std::min(target->Height() - 1, static_cast<int>(std::floor(maxY)));
  int tw = texture_ ? texture_->Width() : 1, th = texture_ ? texture_->Height() : 1;
  Combiner comb{stage, textureFactor};
  for (int py = py0; py <= py1; ++py) {
    std::uint32_t* dst = target->Row32(py);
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
      if (texture_ && texture_->BitsPerPixel() == 32) {
        int tx = Wrap(static_cast<std::int64_t>(std::floor(u * tw)), tw);
        int ty = Wrap(static_cast<std::int64_t>(std::floor(vv * th)), th);
        texel = texture_->Row32(ty)[tx];
      }
      std::uint32_t s = comb.Apply(texel, diffuse);
      dst[px] = alphaBlend ? Blend(s, dst[px]) : s;
    }
  }
}

HRESULT SoftDevice::DrawTriangleStrip(const QuadVertex* vertices, int primitives) {
  if (!vertices || primitives <= 0) return D3DERR_INVALIDCALL;
  if (primitives == 2 && DrawAxisAlignedQuad(vertices)) return D3D_OK;
  for (int i = 0; i < primitives; ++i) DrawTriangle(vertices[i], vertices[i + 1], vertices[i + 2]);
  return D3D_OK;
}

HRESULT SoftDevice::Present() { return lost_ ? D3DERR_DEVICELOST : D3D_OK; }

HRESULT SoftDevice::TestCooperativeLevel() const { return lost_ ? D3DERR_DEVICENOTRESET : D3D_OK; }

HRESULT SoftDevice::Reset() {
  lost_ = false;
  return D3D_OK;
}

void BuildQuad(QuadVertex* v, float x, float y, float w, float h, float sx, float sy, float sw, float sh,
               float aw, float ah, DWORD diffuse) {
  const float l = x - 0.5f, t = y - 0.5f, r = x + w - 0.5f, b = y + h - 0.5f;
  const float u0 = sx / aw, v0 = sy / ah, u1 = (sx + sw) / aw, v1 = (sy + sh) / ah;
  v[0] = {l, t, 0.0f, 1.0f, diffuse, u0, v0};
  v[1] = {l, b, 0.0f, 1.0f, diffuse, u0, v1};
  v[2] = {r, t, 0.0f, 1.0f, diffuse, u1, v0};
  v[3] = {r, b, 0.0f, 1.0f, diffuse, u1, v1};
}
