#include "media/gfx/triangle_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "media/gfx/row_kernels.h"
#include "media/gfx/soft_surface.h"
#include "media/gfx/stage_combiner.h"

namespace softgfx {
namespace {

// A quantity stepped along a row and the same quantity from the per-pixel
// formula differ by a few dozen roundoffs (2^-53) of its scale at most (the
// scale: the sum over the vertices of |q_i| * max|w_i| / area on the
// bounding box). A stepped value closer than this margin to a rounding
// boundary takes the formula instead; the absolute part covers the
// rounding of the fraction itself.
constexpr double kRelativeMargin = 0x1p-42;
constexpr double kAbsoluteMargin = 0x1p-50;
// Beyond this scale every pixel takes the formula: its conversions to
// integers would leave their exact range.
constexpr double kMaxScale = 0x1p28;

// The edge from p to q as the coverage test evaluates it:
// (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x).
struct Edge {
  double px, py, dx, dy;
  bool owns;  // top-left rule: a centre exactly on the edge is inside

  Edge(const QuadVertex& p, const QuadVertex& q)
      : px(p.x), py(p.y), dx(static_cast<double>(q.x) - p.x), dy(static_cast<double>(q.y) - p.y),
        owns((dy == 0 && dx < 0) || dy > 0) {}
  double RowTerm(int y) const { return dx * (static_cast<double>(y) - py); }
  double At(double rowTerm, int x) const { return rowTerm - dy * (static_cast<double>(x) - px); }
  bool Covers(double w) const { return w > 0 || (w == 0 && owns); }
};

int ClampPixel(double v, int lo, int hi) {
  if (!(v >= lo)) return lo;
  if (v > hi) return hi;
  return static_cast<int>(v);
}

// Narrows [lo, hi] to the pixels of the row the edge covers. Along a row
// the edge function is monotonic even as rounded (each of its operations
// rounds monotonically), so they form one run, found by stepping from the
// estimated crossing.
bool ClipSpan(const Edge& e, double rowTerm, int& lo, int& hi) {
  auto covers = [&](int x) { return e.Covers(e.At(rowTerm, x)); };
  if (e.dy == 0) return covers(lo);  // the same value all along the row
  const double cross = e.px + rowTerm / e.dy;
  if (e.dy > 0) {  // decreasing: covered up to the crossing
    int g = ClampPixel(std::floor(cross), lo - 1, hi);
    while (g < hi && covers(g + 1)) ++g;
    while (g >= lo && !covers(g)) --g;
    hi = g;
  } else {  // increasing: covered from the crossing on
    int g = ClampPixel(std::ceil(cross), lo, hi + 1);
    while (g > lo && covers(g - 1)) --g;
    while (g <= hi && !covers(g)) ++g;
    lo = g;
  }
  return lo <= hi;
}

// floor(v), and whether every value within the margin of v has that floor.
inline bool ClearFloor(double v, double margin, std::int64_t& out) {
  if (!(v > -0x1p62 && v < 0x1p62)) return false;
  std::int64_t n = static_cast<std::int64_t>(v);
  n -= static_cast<double>(n) > v;
  const double fraction = v - static_cast<double>(n);
  out = n;
  return fraction >= margin && fraction < 1 - margin;
}

// A quantity stepped along a span in 32.32 fixed point: its floor, and
// whether the value from the per-pixel formula surely has the same floor
// (the fraction lies `low` or more away from both integers).
struct Stepper {
  std::int64_t value = 0, step = 0;
  std::uint32_t low = 0, width = 0;

  bool Clear() const { return static_cast<std::uint32_t>(static_cast<std::uint32_t>(value) - low) <= width; }
  std::int64_t Floor() const { return value >> 32; }
  void Next() { Skip(1); }
  void Skip(int pixels) {
    value = static_cast<std::int64_t>(static_cast<std::uint64_t>(value) +
                                      static_cast<std::uint64_t>(step) * static_cast<std::uint64_t>(pixels));
  }
};

// One interpolated quantity: ((l0 q0 + l1 q1) + l2 q2) * scale with the
// weights l_i = w_i / area, and its step along a row.
struct Interpolant {
  double q[3] = {0, 0, 0};
  double scale = 1;
  bool zero = false;  // every q_i is 0: the value is 0 everywhere
  double gx = 0;
  double margin = 0;

  double Formula(const double l[3]) const { return (l[0] * q[0] + l[1] * q[1] + l[2] * q[2]) * scale; }

  void Setup(const Edge e[3], double area, const double edgeBound[3]) {
    zero = q[0] == 0 && q[1] == 0 && q[2] == 0;
    double k = 0;
    for (int i = 0; i < 3; ++i) k += std::fabs(q[i]) * edgeBound[i];
    k = k * std::fabs(scale) / area;
    margin = k <= kMaxScale ? kRelativeMargin * k + kAbsoluteMargin : std::numeric_limits<double>::infinity();
    gx = -((q[0] * e[0].dy + q[1] * e[1].dy) + q[2] * e[2].dy) * scale / area;
  }

  // Steps floor(value + offset) (offset below 1) along a span of n pixels
  // whose first pixel has the weights l. False when the span must take
  // the formula all along.
  bool Start(const double l[3], double offset, int n, Stepper& s) const {
    if (zero) {  // 0 + offset, held at the middle of its unit
      s = Stepper{std::int64_t{1} << 31, 0, 0, 0xFFFFFFFFu};
      return true;
    }
    // The fixed point adds at most 2^-32 at the start and 2^-33 a step.
    const double low = std::ceil(margin * 0x1p32) + n + 2;
    if (!(low < 0x1p30)) return false;
    // Over two pixels or more the step is bounded by the scale; a single
    // pixel never steps.
    const double step = n > 1 ? gx * 0x1p32 : 0;
    if (!(std::fabs(step) < 0x1p62)) return false;
    s.value = static_cast<std::int64_t>(std::floor((Formula(l) + offset) * 0x1p32));
    s.step = std::llround(step);
    s.low = static_cast<std::uint32_t>(low);
    s.width = 0xFFFFFFFFu - 2 * s.low;
    return true;
  }
};

class Triangle {
 public:
  Triangle(SoftSurface& target, SoftSurface* texture, const Combiner& comb, bool alphaBlend, bool plain)
      : target_(target), comb_(comb), alphaBlend_(alphaBlend), plain_(plain) {
    if (texture && texture->BitsPerPixel() == 32) texture_ = texture;
  }

  void Draw(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c);

 private:
  enum class Shade { kTexel, kTables, kConstant, kStage };

  void Weights(int x, int y, double l[3]) const {
    for (int i = 0; i < 3; ++i) l[i] = edge_[i].At(edge_[i].RowTerm(y), x) / area_;
  }
  // The texel and diffuse colour of one pixel by the per-pixel formula.
  void Formula(int x, int y, std::uint32_t& texel, std::uint32_t& diffuse) const;
  bool FlatDiffuse(int x0, int x1, int y0, int y1) const;
  void DrawSpan(int y, int x0, int x1, const double rowTerm[3]);
  // A span's texels through the stage under the flat diffuse colour and
  // onto the target; the texels are overwritten.
  void ShadeSpan(std::uint32_t* texels, std::uint32_t* dst, int n) const;

  SoftSurface& target_;
  SoftSurface* texture_ = nullptr;
  const Combiner& comb_;
  bool alphaBlend_;
  bool plain_;  // every texel by the stepping below, none by the kernel
  int tw_ = 1, th_ = 1;
  Edge edge_[3] = {Edge({}, {}), Edge({}, {}), Edge({}, {})};
  double area_ = 0;
  Interpolant u_, v_, channel_[4];
  bool flat_ = false;
  std::uint32_t flatDiffuse_ = 0;
  Shade shade_ = Shade::kStage;
  bool scaled_ = false;  // the stage is Scale(texel, scaleK_) | scaleAdd_
  std::uint32_t scaleK_ = 0, scaleAdd_ = 0;
  std::uint32_t constant_ = 0;
  std::uint8_t lut_[4][256];
};

void Triangle::Formula(int x, int y, std::uint32_t& texel, std::uint32_t& diffuse) const {
  double l[3];
  Weights(x, y, l);
  diffuse = 0;
  for (int c = 0; c < 4; ++c) {
    const double ch = channel_[c].Formula(l);
    diffuse |= static_cast<std::uint32_t>(Clamp255(static_cast<int>(std::lround(ch)))) << (8 * c);
  }
  texel = 0xFF000000u;
  if (texture_) {
    const int tx = Wrap(static_cast<std::int64_t>(std::floor(u_.Formula(l))), tw_);
    const int ty = Wrap(static_cast<std::int64_t>(std::floor(v_.Formula(l))), th_);
    texel = texture_->Row32(ty)[tx];
  }
}

// True when every channel of a diffuse colour shared by the three vertices
// rounds back to itself all over the bounding box. The interpolated value
// is affine, so its extremes lie at the corners; the corners are checked
// with twice the margin, which covers the formula's departure anywhere.
bool Triangle::FlatDiffuse(int x0, int x1, int y0, int y1) const {
  const int xs[2] = {x0, x1}, ys[2] = {y0, y1};
  for (const Interpolant& ch : channel_) {
    if (ch.zero) continue;
    const double margin = 2 * ch.margin;
    for (int y : ys) {
      for (int x : xs) {
        double l[3];
        Weights(x, y, l);
        std::int64_t n;
        if (!ClearFloor(ch.Formula(l) + 0.5, margin, n) || n != static_cast<std::int64_t>(ch.q[0])) {
          return false;
        }
      }
    }
  }
  return true;
}

void Triangle::Draw(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c) {
  for (const QuadVertex* p : {&a, &b, &c}) {
    if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->u) || !std::isfinite(p->v)) return;
  }
  area_ = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
          (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
  if (area_ == 0) return;
  const QuadVertex* v[3] = {&a, &b, &c};
  if (area_ < 0) {
    std::swap(v[1], v[2]);
    area_ = -area_;
  }
  edge_[0] = Edge(*v[1], *v[2]);
  edge_[1] = Edge(*v[2], *v[0]);
  edge_[2] = Edge(*v[0], *v[1]);

  const double minX = std::min({v[0]->x, v[1]->x, v[2]->x}), maxX = std::max({v[0]->x, v[1]->x, v[2]->x});
  const double minY = std::min({v[0]->y, v[1]->y, v[2]->y}), maxY = std::max({v[0]->y, v[1]->y, v[2]->y});
  const int x0 = static_cast<int>(std::clamp(std::ceil(minX), 0.0, static_cast<double>(target_.Width())));
  const int x1 = static_cast<int>(std::clamp(std::floor(maxX), -1.0, target_.Width() - 1.0));
  const int y0 = static_cast<int>(std::clamp(std::ceil(minY), 0.0, static_cast<double>(target_.Height())));
  const int y1 = static_cast<int>(std::clamp(std::floor(maxY), -1.0, target_.Height() - 1.0));
  if (x1 < x0 || y1 < y0) return;

  // Bounds of |w_i| over the bounding box.
  double edgeBound[3];
  for (int i = 0; i < 3; ++i) {
    const Edge& e = edge_[i];
    const double ax = std::max(std::fabs(x0 - e.px), std::fabs(x1 - e.px));
    const double ay = std::max(std::fabs(y0 - e.py), std::fabs(y1 - e.py));
    edgeBound[i] = std::fabs(e.dx) * ay + std::fabs(e.dy) * ax;
  }
  if (texture_) {
    tw_ = texture_->Width();
    th_ = texture_->Height();
    for (int i = 0; i < 3; ++i) {
      u_.q[i] = v[i]->u;
      v_.q[i] = v[i]->v;
    }
    u_.scale = tw_;
    v_.scale = th_;
    u_.Setup(edge_, area_, edgeBound);
    v_.Setup(edge_, area_, edgeBound);
  }
  for (int ch = 0; ch < 4; ++ch) {
    for (int i = 0; i < 3; ++i) channel_[ch].q[i] = Chan(v[i]->diffuse, 8 * ch);
    channel_[ch].Setup(edge_, area_, edgeBound);
  }

  flat_ = a.diffuse == b.diffuse && a.diffuse == c.diffuse && FlatDiffuse(x0, x1, y0, y1);
  flatDiffuse_ = a.diffuse;
  shade_ = Shade::kStage;
  if (flat_ && !texture_) {
    shade_ = Shade::kConstant;
    constant_ = comb_.Apply(0xFF000000u, flatDiffuse_);
  } else if (flat_ && comb_.PassesTexel(flatDiffuse_)) {
    shade_ = Shade::kTexel;
  } else if (flat_ && static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1) >= 4096 &&
             comb_.BuildTables(flatDiffuse_, lut_)) {
    shade_ = Shade::kTables;
  }

  scaled_ = flat_ && texture_ && comb_.AsScale(flatDiffuse_, scaleK_, scaleAdd_);

  for (int y = y0; y <= y1; ++y) {
    int lo = x0, hi = x1;
    double rowTerm[3];
    bool covered = true;
    for (int i = 0; i < 3 && covered; ++i) {
      rowTerm[i] = edge_[i].RowTerm(y);
      covered = ClipSpan(edge_[i], rowTerm[i], lo, hi);
    }
    if (covered) DrawSpan(y, lo, hi, rowTerm);
  }
}

void Triangle::ShadeSpan(std::uint32_t* texels, std::uint32_t* dst, int n) const {
  const rowk::RowKernels& kernels = rowk::Kernels();
  if (scaled_) {
    const std::uint32_t k = scaleK_, add = scaleAdd_;
    // An output alpha of 255 whatever the texel makes the blend a copy.
    const bool opaqueOut = (k >> 24) == 0 && (add >> 24) == 255;
    if (k == 0xFFFFFFFFu && add == 0) {
      if (alphaBlend_) kernels.blendTexels(texels, dst, n);
      else std::copy(texels, texels + n, dst);
    } else if (opaqueOut && k == 0x00FFFFFFu) {
      kernels.opaque(texels, dst, n);
    } else if (!alphaBlend_ || opaqueOut) {
      kernels.stage(texels, dst, n, k, add);
    } else {
      kernels.stageBlend(texels, dst, n, k, add);
    }
    return;
  }
  for (int i = 0; i < n; ++i) {
    const std::uint32_t t = texels[i];
    switch (shade_) {
      case Shade::kTexel: break;
      case Shade::kTables:
        texels[i] = (static_cast<std::uint32_t>(lut_[0][t >> 24]) << 24) |
                    (static_cast<std::uint32_t>(lut_[1][(t >> 16) & 255]) << 16) |
                    (static_cast<std::uint32_t>(lut_[2][(t >> 8) & 255]) << 8) | lut_[3][t & 255];
        break;
      default: texels[i] = comb_.Apply(t, flatDiffuse_); break;
    }
  }
  if (alphaBlend_) kernels.blendTexels(texels, dst, n);
  else std::copy(texels, texels + n, dst);
}

void Triangle::DrawSpan(int y, int x0, int x1, const double rowTerm[3]) {
  const int n = x1 - x0 + 1;
  double l[3];
  for (int i = 0; i < 3; ++i) l[i] = edge_[i].At(rowTerm[i], x0) / area_;
  Stepper su, sv, sc[4];
  bool stepped = true;
  if (texture_) stepped = u_.Start(l, 0, n, su) && v_.Start(l, 0, n, sv);
  if (!flat_) {
    for (int c = 0; c < 4 && stepped; ++c) stepped = channel_[c].Start(l, 0.5, n, sc[c]);
  }
  const std::uint32_t* texels = texture_ ? texture_->Row32(0) : nullptr;
  const std::uint32_t tw = static_cast<std::uint32_t>(tw_), th = static_cast<std::uint32_t>(th_);
  std::uint32_t* dst = target_.Row32(y);
  if (texture_ && flat_ && texture_ != &target_) {
    // The span's texels first, then its colours and the blend a row at a
    // time (the texture is not the target, so no texel is one this span
    // writes).
    static thread_local std::vector<std::uint32_t> span;
    span.resize(static_cast<size_t>(n));
    std::uint32_t* __restrict out = span.data();
    const rowk::RowKernels& kernels = rowk::Kernels();
    // Runs of trusted texels inside the texture go through the kernel; it
    // stops at the first pixel for the per-pixel rules below, which then
    // take a few pixels before it is tried again (a texture repeated
    // across the span stops it at every wrap).
    constexpr int kRetryAfter = 16;
    int walkFrom = stepped && !plain_ ? 0 : n;
    for (int i = 0; i < n; ++i) {
      if (i >= walkFrom) {
        const rowk::TexelWalk walk{su.value, su.step, sv.value, sv.step, su.low, su.width, sv.low, sv.width};
        const int done = kernels.walkTexels(texels, tw, th, walk, out + i, n - i);
        su.Skip(done);
        sv.Skip(done);
        i += done;
        if (i == n) break;
        walkFrom = i + kRetryAfter;
      }
      if (stepped && su.Clear() && sv.Clear()) {
        std::int64_t tu = su.Floor(), tv = sv.Floor();
        if (static_cast<std::uint64_t>(tu) >= tw) tu = Wrap(tu, tw_);
        if (static_cast<std::uint64_t>(tv) >= th) tv = Wrap(tv, th_);
        out[i] = texels[static_cast<size_t>(tv) * tw + static_cast<size_t>(tu)];
      } else {
        std::uint32_t diffuse;
        Formula(x0 + i, y, out[i], diffuse);
      }
      su.Next();
      sv.Next();
    }
    ShadeSpan(out, dst + x0, n);
    return;
  }
  for (int x = x0; x <= x1; ++x) {
    std::uint32_t texel = 0xFF000000u, diffuse = flatDiffuse_;
    bool clear = stepped;
    if (texture_) {
      clear = clear && su.Clear() && sv.Clear();
      if (clear) {
        std::int64_t tu = su.Floor(), tv = sv.Floor();
        if (static_cast<std::uint64_t>(tu) >= tw) tu = Wrap(tu, tw_);
        if (static_cast<std::uint64_t>(tv) >= th) tv = Wrap(tv, th_);
        texel = texels[static_cast<size_t>(tv) * tw + static_cast<size_t>(tu)];
      }
      su.Next();
      sv.Next();
    }
    if (!flat_) {
      diffuse = 0;
      for (int c = 0; c < 4; ++c) {
        clear = clear && sc[c].Clear();
        const std::int64_t v = sc[c].Floor();
        diffuse |= static_cast<std::uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v)) << (8 * c);
        sc[c].Next();
      }
    }
    if (!clear) Formula(x, y, texel, diffuse);

    std::uint32_t s;
    switch (shade_) {
      case Shade::kTexel: s = texel; break;
      case Shade::kConstant: s = constant_; break;
      case Shade::kTables:
        s = (static_cast<std::uint32_t>(lut_[0][texel >> 24]) << 24) |
            (static_cast<std::uint32_t>(lut_[1][(texel >> 16) & 255]) << 16) |
            (static_cast<std::uint32_t>(lut_[2][(texel >> 8) & 255]) << 8) | lut_[3][texel & 255];
        break;
      default: s = comb_.Apply(texel, diffuse); break;
    }
    dst[x] = alphaBlend_ ? Blend(s, dst[x]) : s;
  }
}

}  // namespace

void RasteriseTriangle(SoftSurface& target, SoftSurface* texture, const Combiner& comb, bool alphaBlend, bool plain,
                       const QuadVertex& a, const QuadVertex& b, const QuadVertex& c) {
  Triangle(target, texture, comb, alphaBlend, plain).Draw(a, b, c);
}

}  // namespace softgfx
