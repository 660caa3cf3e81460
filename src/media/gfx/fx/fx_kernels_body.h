// The definitions behind fx::FxKernels, included once per CPU level by a file
// that names the level (FXK_LEVEL) and is built for it. Everything here has
// internal linkage and calls nothing from other headers, so no code built for
// a higher level can stand in for a lower level's at link time.
#include <immintrin.h>

#include <cstdint>

#include "media/gfx/fx/fx_kernels.h"

namespace {

// One entry of a lens row, for the tail that the vectors leave.
bool LensEntry(int i, double ady, double depth, double sphere2, double radius2, std::int32_t* xPos,
               std::int32_t* xNeg, std::int32_t* yPos, std::int32_t* yNeg) {
  constexpr double kLimit = 2147483647.0;
  const double a = static_cast<double>(i);
  const double d2 = a * a + ady * ady;
  const std::int32_t dy = static_cast<std::int32_t>(ady);
  if (!(d2 <= radius2)) {
    xPos[i] = xNeg[i] = yPos[i] = yNeg[i] = fx::kLensNowhere;
    return true;
  }
  const double z = __builtin_sqrt(sphere2 - d2);
  if (z == 0) {  // the rim of a sphere as large as the disc
    xPos[i] = i;
    xNeg[i] = -i;
    yPos[i] = dy;
    yNeg[i] = -dy;
    return true;
  }
  const double qx = a * depth / z, qy = ady * depth / z;
  const double tx = qx + 0.5, ty = qy + 0.5;
  if (!(tx < kLimit && ty < kLimit)) return false;  // a NaN fails as well
  xPos[i] = static_cast<std::int32_t>(tx);
  xNeg[i] = static_cast<std::int32_t>(0.5 - qx);
  yPos[i] = static_cast<std::int32_t>(ty);
  yNeg[i] = static_cast<std::int32_t>(0.5 - qy);
  return true;
}

// The same entries several at a time: square roots and quotients are
// correctly rounded in every lane, so each lane gives what LensEntry gives.
// Out-of-range conversions give INT32_MIN in a lane rather than failing.
#if defined(__AVX__)
struct LensLanes {
  static constexpr int kWidth = 4;
  using V = __m256d;
  static V Set(double v) { return _mm256_set1_pd(v); }
  static V Index(int i) { return _mm256_set_pd(i + 3, i + 2, i + 1, i); }
  static V Add(V a, V b) { return _mm256_add_pd(a, b); }
  static V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
  static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
  static V Div(V a, V b) { return _mm256_div_pd(a, b); }
  static V Sqrt(V a) { return _mm256_sqrt_pd(a); }
  static V Le(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
  static V Gt(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
  static V Lt(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
  static V Eq(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
  static V And(V a, V b) { return _mm256_and_pd(a, b); }
  static V Or(V a, V b) { return _mm256_or_pd(a, b); }
  static V Select(V m, V a, V b) { return _mm256_blendv_pd(b, a, m); }
  static bool All(V m) { return _mm256_movemask_pd(m) == 0xF; }
  static void Store(std::int32_t* to, V v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm256_cvttpd_epi32(v));
  }
};
#else
struct LensLanes {
  static constexpr int kWidth = 2;
  using V = __m128d;
  static V Set(double v) { return _mm_set1_pd(v); }
  static V Index(int i) { return _mm_set_pd(i + 1, i); }
  static V Add(V a, V b) { return _mm_add_pd(a, b); }
  static V Sub(V a, V b) { return _mm_sub_pd(a, b); }
  static V Mul(V a, V b) { return _mm_mul_pd(a, b); }
  static V Div(V a, V b) { return _mm_div_pd(a, b); }
  static V Sqrt(V a) { return _mm_sqrt_pd(a); }
  static V Le(V a, V b) { return _mm_cmple_pd(a, b); }
  static V Gt(V a, V b) { return _mm_cmpgt_pd(a, b); }
  static V Lt(V a, V b) { return _mm_cmplt_pd(a, b); }
  static V Eq(V a, V b) { return _mm_cmpeq_pd(a, b); }
  static V And(V a, V b) { return _mm_and_pd(a, b); }
  static V Or(V a, V b) { return _mm_or_pd(a, b); }
  static V Select(V m, V a, V b) { return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b)); }
  static bool All(V m) { return _mm_movemask_pd(m) == 0x3; }
  static void Store(std::int32_t* to, V v) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_cvttpd_epi32(v));
  }
};
#endif

bool LensRow(double ady, int n, double depth, double sphere2, double radius2, std::int32_t* xPos,
             std::int32_t* xNeg, std::int32_t* yPos, std::int32_t* yNeg) {
  using L = LensLanes;
  const L::V half = L::Set(0.5), one = L::Set(1.0), zero = L::Set(0.0), limit = L::Set(2147483647.0);
  const L::V nowhere = L::Set(static_cast<double>(fx::kLensNowhere));
  const L::V b = L::Set(ady), b2 = L::Set(ady * ady), d = L::Set(depth), s2 = L::Set(sphere2), r2 = L::Set(radius2);
  const L::V qyNum = L::Mul(b, d);
  bool fits = true;
  int i = 0;
  for (; i + L::kWidth <= n; i += L::kWidth) {
    const L::V a = L::Index(i);
    const L::V d2 = L::Add(L::Mul(a, a), b2);
    const L::V inside = L::Le(d2, r2), outside = L::Gt(d2, r2);
    const L::V z = L::Sqrt(L::Select(inside, L::Sub(s2, d2), one));
    const L::V flat = L::Eq(z, zero);
    const L::V zz = L::Select(flat, one, z);
    const L::V qx = L::Div(L::Mul(a, d), zz), qy = L::Div(qyNum, zz);
    const L::V tx = L::Add(qx, half), ty = L::Add(qy, half);
    fits = fits && L::All(L::Or(L::Or(outside, flat), L::And(L::Lt(tx, limit), L::Lt(ty, limit))));
    L::Store(xPos + i, L::Select(outside, nowhere, L::Select(flat, a, tx)));
    L::Store(xNeg + i, L::Select(outside, nowhere, L::Select(flat, L::Sub(zero, a), L::Sub(half, qx))));
    L::Store(yPos + i, L::Select(outside, nowhere, L::Select(flat, b, ty)));
    L::Store(yNeg + i, L::Select(outside, nowhere, L::Select(flat, L::Sub(zero, b), L::Sub(half, qy))));
  }
  for (; i < n; ++i) fits = LensEntry(i, ady, depth, sphere2, radius2, xPos, xNeg, yPos, yNeg) && fits;
  return fits;
}

// Sums wrap in 32 bits: within the stated bounds a coordinate outside
// [0, sw) stays outside once wrapped, so one unsigned compare tests both ends.
template <typename Pixel>
void LensPixels(const Pixel* __restrict src, int pitch, std::uint32_t sw, std::uint32_t sh, std::int32_t scx,
                std::int32_t scy, const std::int32_t* __restrict xs, const std::int32_t* __restrict ys,
                Pixel* __restrict out, int n, std::uint32_t keyMask, std::uint32_t keyValue, bool clearing) {
  const std::uint32_t ux = static_cast<std::uint32_t>(scx), uy = static_cast<std::uint32_t>(scy);
  const std::uint32_t stride = static_cast<std::uint32_t>(pitch);
  for (int i = 0; i < n; ++i) {
    const std::uint32_t px = ux + static_cast<std::uint32_t>(xs[i]), py = uy + static_cast<std::uint32_t>(ys[i]);
    const bool inside = px < sw && py < sh;
    const Pixel p = src[static_cast<std::int32_t>(inside ? py * stride + px : 0)];
    const Pixel kept = clearing ? 0 : out[i];
    out[i] = inside && (p & keyMask) != keyValue ? p : kept;
  }
}

#if defined(__AVX2__)
// Eight lens pixels at a time: which lie inside the source, and their
// indices (0 where outside).
struct LensLanes8 {
  __m256i bias, vx, vy, vw, vh, stride;

  LensLanes8(int pitch, std::uint32_t sw, std::uint32_t sh, std::int32_t scx, std::int32_t scy)
      : bias(_mm256_set1_epi32(INT32_MIN)),
        vx(_mm256_set1_epi32(scx)),
        vy(_mm256_set1_epi32(scy)),
        vw(_mm256_xor_si256(_mm256_set1_epi32(static_cast<std::int32_t>(sw)), bias)),
        vh(_mm256_xor_si256(_mm256_set1_epi32(static_cast<std::int32_t>(sh)), bias)),
        stride(_mm256_set1_epi32(pitch)) {}

  void Locate(const std::int32_t* xs, const std::int32_t* ys, __m256i& inside, __m256i& index) const {
    const __m256i px = _mm256_add_epi32(vx, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(xs)));
    const __m256i py = _mm256_add_epi32(vy, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ys)));
    // Unsigned px < sw and py < sh as signed compares of biased values.
    inside = _mm256_and_si256(_mm256_cmpgt_epi32(vw, _mm256_xor_si256(px, bias)),
                              _mm256_cmpgt_epi32(vh, _mm256_xor_si256(py, bias)));
    index = _mm256_and_si256(_mm256_add_epi32(_mm256_mullo_epi32(py, stride), px), inside);
  }
};

// Masked gathers read only the pixels inside.
void Lens32(const std::uint32_t* src, int pitch, std::uint32_t sw, std::uint32_t sh, std::int32_t scx,
            std::int32_t scy, const std::int32_t* xs, const std::int32_t* ys, std::uint32_t* out, int n,
            std::uint32_t keyMask, std::uint32_t keyValue, bool clearing) {
  const LensLanes8 lanes(pitch, sw, sh, scx, scy);
  const __m256i mask = _mm256_set1_epi32(static_cast<std::int32_t>(keyMask));
  const __m256i value = _mm256_set1_epi32(static_cast<std::int32_t>(keyValue));
  const __m256i zero = _mm256_setzero_si256();
  const int* base = reinterpret_cast<const int*>(src);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i inside, index;
    lanes.Locate(xs + i, ys + i, inside, index);
    const __m256i p = _mm256_mask_i32gather_epi32(zero, base, index, inside, 4);
    const __m256i take = _mm256_andnot_si256(_mm256_cmpeq_epi32(_mm256_and_si256(p, mask), value), inside);
    __m256i* at = reinterpret_cast<__m256i*>(out + i);
    const __m256i kept = clearing ? zero : _mm256_loadu_si256(at);
    _mm256_storeu_si256(at, _mm256_blendv_epi8(kept, p, take));
  }
  LensPixels<std::uint32_t>(src, pitch, sw, sh, scx, scy, xs + i, ys + i, out + i, n - i, keyMask, keyValue,
                            clearing);
}

// The same for bytes: each gather reads the four bytes from the pixel on
// (so not for the last three bytes of the source), and keeps the first.
void Lens8(const std::uint8_t* src, int pitch, std::uint32_t sw, std::uint32_t sh, std::int32_t scx,
           std::int32_t scy, const std::int32_t* xs, const std::int32_t* ys, std::uint8_t* out, int n,
           std::uint32_t keyMask, std::uint32_t keyValue, bool clearing) {
  const LensLanes8 lanes(pitch, sw, sh, scx, scy);
  const __m256i mask = _mm256_set1_epi32(static_cast<std::int32_t>(keyMask & 0xFF));
  const __m256i value = _mm256_set1_epi32(static_cast<std::int32_t>(keyValue));
  const __m256i zero = _mm256_setzero_si256();
  // The low byte of each word to the front of its half.
  const __m256i first = _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 4, 8, 12, -1,
                                         -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  auto bytes = [&](__m256i v) {
    const __m256i b = _mm256_shuffle_epi8(v, first);
    return _mm_unpacklo_epi32(_mm256_castsi256_si128(b), _mm256_extracti128_si256(b, 1));
  };
  const __m256i lastSafe = _mm256_set1_epi32(static_cast<std::int32_t>(sh * static_cast<std::uint32_t>(pitch)) - 4);
  const int* base = reinterpret_cast<const int*>(src);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i inside, index;
    lanes.Locate(xs + i, ys + i, inside, index);
    if (!_mm256_testz_si256(_mm256_cmpgt_epi32(index, lastSafe), inside)) break;  // the source's last bytes
    const __m256i p = _mm256_mask_i32gather_epi32(zero, base, index, inside, 1);
    const __m256i take = _mm256_andnot_si256(_mm256_cmpeq_epi32(_mm256_and_si256(p, mask), value), inside);
    __m128i* at = reinterpret_cast<__m128i*>(out + i);
    const __m128i kept = clearing ? _mm_setzero_si128() : _mm_loadl_epi64(at);
    _mm_storel_epi64(at, _mm_blendv_epi8(kept, bytes(p), bytes(take)));
  }
  LensPixels<std::uint8_t>(src, pitch, sw, sh, scx, scy, xs + i, ys + i, out + i, n - i, keyMask, keyValue,
                           clearing);
}
#else
constexpr auto Lens32 = LensPixels<std::uint32_t>;
constexpr auto Lens8 = LensPixels<std::uint8_t>;
#endif

template <typename Pixel>
void Rotate(const Pixel* __restrict src, int pitch, Pixel* __restrict out, int n, std::int32_t ux, std::int32_t uy,
            std::int32_t cx, std::int32_t cy, std::uint32_t keyMask, std::uint32_t keyValue) {
  for (int i = 0; i < n; ++i) {
    const std::int32_t x = ux + i * cx, y = uy + i * cy;
    const Pixel p = src[(y >> 10) * pitch + (x >> 10)];
    out[i] = (p & keyMask) == keyValue ? out[i] : p;
  }
}

#if defined(__AVX2__)
// Sixteen rotated bytes at a time: their indices computed together, the
// bytes read one by one (cheaper than gathers, and never past a pixel),
// the key tested together.
void Rotate8(const std::uint8_t* src, int pitch, std::uint8_t* out, int n, std::int32_t ux, std::int32_t uy,
             std::int32_t cx, std::int32_t cy, std::uint32_t keyMask, std::uint32_t keyValue) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i vx = _mm256_add_epi32(_mm256_set1_epi32(ux), _mm256_mullo_epi32(lane, _mm256_set1_epi32(cx)));
  __m256i vy = _mm256_add_epi32(_mm256_set1_epi32(uy), _mm256_mullo_epi32(lane, _mm256_set1_epi32(cy)));
  const __m256i stepX = _mm256_set1_epi32(8 * cx), stepY = _mm256_set1_epi32(8 * cy);
  const __m256i stride = _mm256_set1_epi32(pitch);
  // A key value beyond a byte matches no byte.
  const bool byteKey = keyValue <= 0xFF;
  const __m128i mask = _mm_set1_epi8(static_cast<char>(byteKey ? keyMask & 0xFF : 0));
  const __m128i value = _mm_set1_epi8(static_cast<char>(byteKey ? keyValue : 1));
  auto next = [&] {
    const __m256i index =
        _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vy, 10), stride), _mm256_srai_epi32(vx, 10));
    vx = _mm256_add_epi32(vx, stepX);
    vy = _mm256_add_epi32(vy, stepY);
    return index;
  };
  alignas(32) std::int32_t index[16];
  alignas(16) std::uint8_t bytes[16];
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(index), next());
    _mm256_store_si256(reinterpret_cast<__m256i*>(index + 8), next());
    for (int k = 0; k < 16; ++k) bytes[k] = src[index[k]];
    const __m128i p = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i keyed = _mm_cmpeq_epi8(_mm_and_si128(p, mask), value);
    __m128i* at = reinterpret_cast<__m128i*>(out + i);
    _mm_storeu_si128(at, _mm_blendv_epi8(p, _mm_loadu_si128(at), keyed));
  }
  Rotate<std::uint8_t>(src, pitch, out + i, n - i, ux + i * cx, uy + i * cy, cx, cy, keyMask, keyValue);
}
#else
constexpr auto Rotate8 = Rotate<std::uint8_t>;
#endif

void BlurColumnSums(const std::uint32_t* __restrict in, const std::uint32_t* __restrict out, int n,
                    std::uint32_t keyMask, std::uint32_t keyValue, const fx::BlurColumns& sums) {
  std::uint32_t* __restrict r = sums.r;
  std::uint32_t* __restrict g = sums.g;
  std::uint32_t* __restrict b = sums.b;
  std::uint32_t* __restrict c = sums.n;
  // All ones where the pixel counts.
  auto counted = [=](std::uint32_t v) { return 0u - static_cast<std::uint32_t>((v & keyMask) != keyValue); };
  if (in && out) {
    for (int i = 0; i < n; ++i) {
      const std::uint32_t v = in[i], o = out[i], use = counted(v), drop = counted(o);
      r[i] += ((v >> 16) & 255 & use) - ((o >> 16) & 255 & drop);
      g[i] += ((v >> 8) & 255 & use) - ((o >> 8) & 255 & drop);
      b[i] += (v & 255 & use) - (o & 255 & drop);
      c[i] += (use & 1) - (drop & 1);
    }
  } else if (in) {
    for (int i = 0; i < n; ++i) {
      const std::uint32_t v = in[i], use = counted(v);
      r[i] += (v >> 16) & 255 & use;
      g[i] += (v >> 8) & 255 & use;
      b[i] += v & 255 & use;
      c[i] += use & 1;
    }
  } else if (out) {
    for (int i = 0; i < n; ++i) {
      const std::uint32_t o = out[i], drop = counted(o);
      r[i] -= (o >> 16) & 255 & drop;
      g[i] -= (o >> 8) & 255 & drop;
      b[i] -= o & 255 & drop;
      c[i] -= drop & 1;
    }
  }
}

// A blurred pixel from its box's sums. Each sum is at most 255 x 4095, so a
// single-precision quotient truncates to the exact integer quotient (it
// lies at least 1/n away from the next integer, far beyond its rounding).
// Written without branches so that the loops around it vectorise.
inline std::uint32_t BlurPixel(std::uint32_t old, std::uint32_t centre, std::uint32_t r, std::uint32_t g,
                               std::uint32_t b, std::uint32_t count, std::uint32_t keyMask, std::uint32_t keyValue,
                               bool d3d) {
  auto quotient = [](std::uint32_t sum, float n) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<float>(static_cast<std::int32_t>(sum)) / n));
  };
  const std::int32_t n = static_cast<std::int32_t>(count);
  const float fn = static_cast<float>(n > 1 ? n : 1);
  const std::uint32_t keep = d3d ? 0 : 0xFF000000u, set = d3d ? 0xFF000000u : 0;
  const std::uint32_t out = (old & keep) | set | (quotient(r, fn) << 16) | (quotient(g, fn) << 8) | quotient(b, fn);
  const std::uint32_t skip = 0u - static_cast<std::uint32_t>((n == 0) | ((centre & keyMask) == keyValue));
  return (old & skip) | (out & ~skip);
}

void BlurAverages(const std::uint32_t* __restrict srow, std::uint32_t* __restrict drow, int k0, int k1,
                  const fx::BlurBoxes& boxes, std::uint32_t keyMask, std::uint32_t keyValue, bool d3d) {
  const std::uint32_t* __restrict rHi = boxes.rHi;
  const std::uint32_t* __restrict rLo = boxes.rLo;
  const std::uint32_t* __restrict gHi = boxes.gHi;
  const std::uint32_t* __restrict gLo = boxes.gLo;
  const std::uint32_t* __restrict bHi = boxes.bHi;
  const std::uint32_t* __restrict bLo = boxes.bLo;
  const std::uint32_t* __restrict nHi = boxes.nHi;
  const std::uint32_t* __restrict nLo = boxes.nLo;
  for (int k = k0; k < k1; ++k) {
    drow[k] = BlurPixel(drow[k], srow[k], rHi[k] - rLo[k], gHi[k] - gLo[k], bHi[k] - bLo[k], nHi[k] - nLo[k],
                        keyMask, keyValue, d3d);
  }
}

// Narrow boxes summed column by column, a block of pixels at a time.
void BlurNarrow(const std::uint32_t* __restrict srow, std::uint32_t* __restrict drow, int k0, int k1,
                const fx::BlurColumns& sums, int rx, std::uint32_t keyMask, std::uint32_t keyValue, bool d3d) {
  constexpr int kBlock = 64;
  for (int at = k0; at < k1; at += kBlock) {
    const int m = k1 - at < kBlock ? k1 - at : kBlock;
    // The first two columns at once (a box has two or more), which also
    // keeps the compiler from making the start a call to memcpy.
    std::uint32_t r[kBlock], g[kBlock], b[kBlock], n[kBlock];
    const int first = at - rx;
    for (int i = 0; i < m; ++i) {
      r[i] = sums.r[first + i] + sums.r[first + 1 + i];
      g[i] = sums.g[first + i] + sums.g[first + 1 + i];
      b[i] = sums.b[first + i] + sums.b[first + 1 + i];
      n[i] = sums.n[first + i] + sums.n[first + 1 + i];
    }
    for (int t = 2 - rx; t < rx; ++t) {
      const std::uint32_t* __restrict cr = sums.r + at + t;
      const std::uint32_t* __restrict cg = sums.g + at + t;
      const std::uint32_t* __restrict cb = sums.b + at + t;
      const std::uint32_t* __restrict cn = sums.n + at + t;
      for (int i = 0; i < m; ++i) {
        r[i] += cr[i];
        g[i] += cg[i];
        b[i] += cb[i];
        n[i] += cn[i];
      }
    }
    for (int i = 0; i < m; ++i) {
      drow[at + i] = BlurPixel(drow[at + i], srow[at + i], r[i], g[i], b[i], n[i], keyMask, keyValue, d3d);
    }
  }
}

}  // namespace

namespace fx {

const FxKernels& FXK_LEVEL() {
  static const FxKernels kernels{LensRow,
                                 Lens32,
                                 Lens8,
                                 Rotate<std::uint32_t>, Rotate8, BlurColumnSums, BlurAverages,
                                 BlurNarrow};
  return kernels;
}

}  // namespace fx
