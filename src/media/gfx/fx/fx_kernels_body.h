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

template <typename Pixel>
void Rotate(const Pixel* __restrict src, int pitch, Pixel* __restrict out, int n, std::int32_t ux, std::int32_t uy,
            std::int32_t cx, std::int32_t cy, std::uint32_t keyMask, std::uint32_t keyValue) {
  for (int i = 0; i < n; ++i) {
    const std::int32_t x = ux + i * cx, y = uy + i * cy;
    const Pixel p = src[(y >> 10) * pitch + (x >> 10)];
    out[i] = (p & keyMask) == keyValue ? out[i] : p;
  }
}

}  // namespace

namespace fx {

const FxKernels& FXK_LEVEL() {
  static const FxKernels kernels{LensRow, Rotate<std::uint32_t>, Rotate<std::uint8_t>};
  return kernels;
}

}  // namespace fx
