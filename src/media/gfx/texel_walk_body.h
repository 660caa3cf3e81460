// The texel walk of rowk::RowKernels, part of row_kernels_body.h (built once
// per CPU level, internal linkage). The vector levels test a group of pixels
// at once and leave a group with any pixel in doubt to the scalar walk,
// which stops exactly there. The texels are read one by one: on the
// machines measured that beats gathers.
#include <cstdint>

#include "media/gfx/row_kernels.h"

namespace {

inline std::int64_t StepBy(std::int64_t value, std::int64_t step, std::int64_t times) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(value) +
                                   static_cast<std::uint64_t>(step) * static_cast<std::uint64_t>(times));
}

int WalkTexelsScalar(const std::uint32_t* texels, std::uint32_t tw, std::uint32_t th, const rowk::TexelWalk& w,
                     std::uint32_t* out, int from, int n) {
  std::int64_t u = StepBy(w.u, w.du, from), v = StepBy(w.v, w.dv, from);
  for (int i = from; i < n; ++i, u = StepBy(u, w.du, 1), v = StepBy(v, w.dv, 1)) {
    if (static_cast<std::uint32_t>(static_cast<std::uint32_t>(u) - w.uLow) > w.uWidth ||
        static_cast<std::uint32_t>(static_cast<std::uint32_t>(v) - w.vLow) > w.vWidth) {
      return i;
    }
    const std::int64_t tu = u >> 32, tv = v >> 32;
    if (static_cast<std::uint64_t>(tu) >= tw || static_cast<std::uint64_t>(tv) >= th) return i;
    out[i] = texels[static_cast<std::size_t>(tv) * tw + static_cast<std::size_t>(tu)];
  }
  return n;
}

#if defined(__SSE4_1__)
// The operations the vector walk needs, on 128-bit and 256-bit registers.
struct Lanes128 {
  using V = __m128i;
  static constexpr int kPixels = 4;
  // Where each lane of the narrowed halves belongs.
  static constexpr int kPixelOf[kPixels] = {0, 1, 2, 3};
  static V Set32(std::uint32_t x) { return _mm_set1_epi32(static_cast<int>(x)); }
  static V Set64(std::int64_t x) { return _mm_set1_epi64x(x); }
  static V Pair(std::int64_t value, std::int64_t step, int first) {
    return _mm_set_epi64x(StepBy(value, step, first + 1), StepBy(value, step, first));
  }
  static V Add64(V a, V b) { return _mm_add_epi64(a, b); }
  static V Add32(V a, V b) { return _mm_add_epi32(a, b); }
  static V Sub32(V a, V b) { return _mm_sub_epi32(a, b); }
  static V Mul32(V a, V b) { return _mm_mullo_epi32(a, b); }
  static V Xor(V a, V b) { return _mm_xor_si128(a, b); }
  static V Or(V a, V b) { return _mm_or_si128(a, b); }
  static V And(V a, V b) { return _mm_and_si128(a, b); }
  static V AndNot(V a, V b) { return _mm_andnot_si128(a, b); }
  static V Greater(V a, V b) { return _mm_cmpgt_epi32(a, b); }
  static bool All(V mask) { return _mm_movemask_ps(_mm_castsi128_ps(mask)) == 0xF; }
  static void Store(std::int32_t* to, V x) { _mm_store_si128(reinterpret_cast<V*>(to), x); }
  template <int kPick>
  static V Shuffle(V a, V b) {
    return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), kPick));
  }
};
#endif

#if defined(__AVX2__)
struct Lanes256 {
  using V = __m256i;
  static constexpr int kPixels = 8;
  // The shuffle works within each 128-bit half: lanes 0, 1 of a, 0, 1 of b,
  // then 2, 3 of a, 2, 3 of b.
  static constexpr int kPixelOf[kPixels] = {0, 1, 4, 5, 2, 3, 6, 7};
  static V Set32(std::uint32_t x) { return _mm256_set1_epi32(static_cast<int>(x)); }
  static V Set64(std::int64_t x) { return _mm256_set1_epi64x(x); }
  static V Pair(std::int64_t value, std::int64_t step, int first) {
    return _mm256_setr_epi64x(StepBy(value, step, first), StepBy(value, step, first + 1),
                              StepBy(value, step, first + 2), StepBy(value, step, first + 3));
  }
  static V Add64(V a, V b) { return _mm256_add_epi64(a, b); }
  static V Add32(V a, V b) { return _mm256_add_epi32(a, b); }
  static V Sub32(V a, V b) { return _mm256_sub_epi32(a, b); }
  static V Mul32(V a, V b) { return _mm256_mullo_epi32(a, b); }
  static V Xor(V a, V b) { return _mm256_xor_si256(a, b); }
  static V Or(V a, V b) { return _mm256_or_si256(a, b); }
  static V And(V a, V b) { return _mm256_and_si256(a, b); }
  static V AndNot(V a, V b) { return _mm256_andnot_si256(a, b); }
  static V Greater(V a, V b) { return _mm256_cmpgt_epi32(a, b); }
  static bool All(V mask) { return _mm256_movemask_ps(_mm256_castsi256_ps(mask)) == 0xFF; }
  static void Store(std::int32_t* to, V x) { _mm256_store_si256(reinterpret_cast<V*>(to), x); }
  template <int kPick>
  static V Shuffle(V a, V b) {
    return _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), kPick));
  }
};
using WalkLanes = Lanes256;
#elif defined(__SSE4_1__)
using WalkLanes = Lanes128;
#endif

#if defined(__SSE4_1__)
// A vector of pixels at a time: the first half in the 64-bit lanes of u0
// and v0, the second in u1 and v1, narrowed to 32-bit halves (the low half
// is the fraction, the high half the texel) and tested together; unsigned
// comparisons go through the sign bias.
int WalkTexels(const std::uint32_t* texels, std::uint32_t tw, std::uint32_t th, const rowk::TexelWalk& w,
               std::uint32_t* out, int n) {
  using L = WalkLanes;
  using V = L::V;
  constexpr int kHalf = L::kPixels / 2;
  V u0 = L::Pair(w.u, w.du, 0), u1 = L::Pair(w.u, w.du, kHalf), v0 = L::Pair(w.v, w.dv, 0),
    v1 = L::Pair(w.v, w.dv, kHalf);
  const V stepU = L::Set64(StepBy(0, w.du, L::kPixels)), stepV = L::Set64(StepBy(0, w.dv, L::kPixels));
  const V bias = L::Set32(0x80000000u);
  const V uLow = L::Set32(w.uLow), vLow = L::Set32(w.vLow);
  const V uWidth = L::Xor(L::Set32(w.uWidth), bias), vWidth = L::Xor(L::Set32(w.vWidth), bias);
  const V width = L::Xor(L::Set32(tw), bias), height = L::Xor(L::Set32(th), bias), pitch = L::Set32(tw);
  auto low = [](V a, V b) { return L::template Shuffle<_MM_SHUFFLE(2, 0, 2, 0)>(a, b); };
  auto high = [](V a, V b) { return L::template Shuffle<_MM_SHUFFLE(3, 1, 3, 1)>(a, b); };
  alignas(32) std::int32_t index[L::kPixels];
  int i = 0;
  for (; i + L::kPixels <= n; i += L::kPixels) {
    const V tu = high(u0, u1), tv = high(v0, v1);
    const V doubt = L::Or(L::Greater(L::Xor(L::Sub32(low(u0, u1), uLow), bias), uWidth),
                          L::Greater(L::Xor(L::Sub32(low(v0, v1), vLow), bias), vWidth));
    const V inside = L::And(L::Greater(width, L::Xor(tu, bias)), L::Greater(height, L::Xor(tv, bias)));
    if (!L::All(L::AndNot(doubt, inside))) break;
    L::Store(index, L::Add32(L::Mul32(tv, pitch), tu));
    for (int k = 0; k < L::kPixels; ++k) out[i + L::kPixelOf[k]] = texels[index[k]];
    u0 = L::Add64(u0, stepU);
    u1 = L::Add64(u1, stepU);
    v0 = L::Add64(v0, stepV);
    v1 = L::Add64(v1, stepV);
  }
  return WalkTexelsScalar(texels, tw, th, w, out, i, n);
}
#else
int WalkTexels(const std::uint32_t* texels, std::uint32_t tw, std::uint32_t th, const rowk::TexelWalk& w,
               std::uint32_t* out, int n) {
  return WalkTexelsScalar(texels, tw, th, w, out, 0, n);
}
#endif

}  // namespace
