// The definitions behind rowk::RowKernels, included once per CPU level by a
// file that names the level (ROWK_LEVEL) and is built for it. Everything here
// has internal linkage and calls nothing from other headers, so no code built
// for a higher level can stand in for a lower level's at link time.
#include <cstdint>

#include "media/gfx/row_kernels.h"

#if defined(__SSE4_1__)
#include <immintrin.h>
#endif

namespace {

inline std::uint32_t Div255(std::uint32_t t) {
  t += 128;
  return (t + (t >> 8)) >> 8;
}

inline std::uint32_t Scale(std::uint32_t p, std::uint32_t k) {
  return Div255((p & 255) * (k & 255)) | Div255(((p >> 8) & 255) * ((k >> 8) & 255)) << 8 |
         Div255(((p >> 16) & 255) * ((k >> 16) & 255)) << 16 | Div255((p >> 24) * (k >> 24)) << 24;
}

// Source alpha over inverse source alpha, two channels per multiply.
inline std::uint32_t Over(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t a = s >> 24, ia = 255 - a;
  std::uint32_t rb = (s & 0xFF00FFu) * a + (d & 0xFF00FFu) * ia + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  std::uint32_t ag = ((s >> 8) & 0xFF00FFu) * a + ((d >> 8) & 0xFF00FFu) * ia + 0x800080u;
  ag = (ag + ((ag >> 8) & 0xFF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}

void StageRow(const std::uint32_t* src, std::uint32_t* dst, int n, std::uint32_t k, std::uint32_t add) {
  for (int i = 0; i < n; ++i) dst[i] = Scale(src[i], k) | add;
}

void StageBlendRow(const std::uint32_t* src, std::uint32_t* dst, int n, std::uint32_t k, std::uint32_t add) {
  for (int i = 0; i < n; ++i) dst[i] = Over(Scale(src[i], k) | add, dst[i]);
}

// Alphas strictly between 0 and 255.
inline bool AnyPartial(const std::uint32_t* src, int n) {
  std::uint32_t partial = 0;
  for (int i = 0; i < n; ++i) partial |= (src[i] >> 24) - 1u < 254u;
  return partial != 0;
}

inline bool Apart(const std::uint32_t* src, const std::uint32_t* dst, int n) {
  const auto s = reinterpret_cast<std::uintptr_t>(src), d = reinterpret_cast<std::uintptr_t>(dst);
  const std::uintptr_t bytes = static_cast<std::uintptr_t>(n) * 4;
  return d + bytes <= s || s + bytes <= d;
}

// Texels blended by their own alpha onto `under(d, i)`: runs of opaque and
// clear texels (keyed pictures) are selects. A copy within one row of one
// surface may overlap; it goes pixel by pixel in order then, and smears as
// the per-pixel walk does.
template <class Under>
inline void BlendTexelRun(const std::uint32_t* s, std::uint32_t* d, int m, Under under) {
  if (!AnyPartial(s, m)) {
    for (int i = 0; i < m; ++i) d[i] = (s[i] >> 24) != 0 ? s[i] : under(d, i);
  } else {
    for (int i = 0; i < m; ++i) d[i] = Over(s[i], under(d, i));
  }
}

// Rows apart, the usual case: each run of opaque texels copied as it is
// looked at, one pass over the pixels.
template <class Under>
inline void BlendTexelsApart(const std::uint32_t* __restrict src, std::uint32_t* __restrict dst, int n,
                             Under under) {
  constexpr int kRun = 64;
  int at = 0;
  for (; at + kRun <= n; at += kRun) {
    std::uint32_t all = 0xFF000000u;
    for (int i = 0; i < kRun; ++i) all &= src[at + i];
    if (all == 0xFF000000u) {
      __builtin_memcpy(dst + at, src + at, kRun * 4);
    } else {
      BlendTexelRun(src + at, dst + at, kRun, under);
    }
  }
  if (at < n) BlendTexelRun(src + at, dst + at, n - at, under);
}

bool AllOpaqueRow(const std::uint32_t* src, int n) {
  constexpr int kRun = 64;
  int at = 0;
#if defined(__AVX512BW__)
  // Four vectors folded by AND: below 0xFF000000 where an alpha is not 255.
  const __m512i alpha = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
  for (; at + kRun <= n; at += kRun) {
    const __m512i a = _mm512_and_si512(_mm512_loadu_si512(src + at), _mm512_loadu_si512(src + at + 16));
    const __m512i b = _mm512_and_si512(_mm512_loadu_si512(src + at + 32), _mm512_loadu_si512(src + at + 48));
    if (_mm512_cmplt_epu32_mask(_mm512_and_si512(a, b), alpha) != 0) return false;
  }
#elif defined(__AVX2__)
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  for (; at + kRun <= n; at += kRun) {
    __m256i all = alpha;
    for (int i = 0; i < kRun; i += 8) {
      all = _mm256_and_si256(all, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + at + i)));
    }
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(all, alpha)) != -1) return false;
  }
#endif
  for (; at + kRun <= n; at += kRun) {
    std::uint32_t all = 0xFF000000u;
    for (int i = 0; i < kRun; ++i) all &= src[at + i];
    if (all != 0xFF000000u) return false;
  }
  std::uint32_t all = 0xFF000000u;
  for (; at < n; ++at) all &= src[at];
  return all == 0xFF000000u;
}

template <class Under>
inline void BlendTexelRuns(const std::uint32_t* src, std::uint32_t* dst, int n, Under under) {
  if (Apart(src, dst, n)) BlendTexelsApart(src, dst, n, under);
  else BlendTexelRun(src, dst, n, under);
}

void BlendTexelsRow(const std::uint32_t* src, std::uint32_t* dst, int n) {
  BlendTexelRuns(src, dst, n, [](const std::uint32_t* d, int i) { return d[i]; });
}

void BlendTexelsOnRow(const std::uint32_t* src, std::uint32_t* dst, int n, std::uint32_t under) {
  BlendTexelRuns(src, dst, n, [under](const std::uint32_t*, int) { return under; });
}

void BlendColourRow(const std::uint32_t* src, std::uint32_t* dst, int n, std::uint32_t colour) {
  // The colour's side of the blend is the same for every pixel.
  const std::uint32_t a = colour >> 24, ia = 255 - a;
  const std::uint32_t rbS = (colour & 0xFF00FFu) * a + 0x800080u, agS = ((colour >> 8) & 0xFF00FFu) * a + 0x800080u;
  int i = 0;
  // A channel's sum t stays below 2^16, so the vectors take 16-bit lanes,
  // where (t + (t >> 8)) >> 8 is the high half of t * 257.
#if defined(__AVX512BW__)
  {
    const __m512i rbSum = _mm512_set1_epi32(static_cast<int>(rbS)), agSum = _mm512_set1_epi32(static_cast<int>(agS));
    const __m512i inverse = _mm512_set1_epi16(static_cast<short>(ia)), byte = _mm512_set1_epi16(0xFF);
    const __m512i k257 = _mm512_set1_epi16(257);
    for (; i + 16 <= n; i += 16) {
      const __m512i d = _mm512_loadu_si512(src + i);
      const __m512i rb = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_and_si512(d, byte), inverse), rbSum);
      const __m512i ag = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_srli_epi16(d, 8), inverse), agSum);
      _mm512_storeu_si512(dst + i, _mm512_or_si512(_mm512_mulhi_epu16(rb, k257),
                                                   _mm512_slli_epi16(_mm512_mulhi_epu16(ag, k257), 8)));
    }
  }
#elif defined(__AVX2__)
  {
    const __m256i rbSum = _mm256_set1_epi32(static_cast<int>(rbS)), agSum = _mm256_set1_epi32(static_cast<int>(agS));
    const __m256i inverse = _mm256_set1_epi16(static_cast<short>(ia)), byte = _mm256_set1_epi16(0xFF);
    const __m256i k257 = _mm256_set1_epi16(257);
    for (; i + 8 <= n; i += 8) {
      __m256i* at = reinterpret_cast<__m256i*>(dst + i);
      const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
      const __m256i rb = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(d, byte), inverse), rbSum);
      const __m256i ag = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(d, 8), inverse), agSum);
      _mm256_storeu_si256(at, _mm256_or_si256(_mm256_mulhi_epu16(rb, k257),
                                              _mm256_slli_epi16(_mm256_mulhi_epu16(ag, k257), 8)));
    }
  }
#elif defined(__SSE4_1__)
  {
    const __m128i rbSum = _mm_set1_epi32(static_cast<int>(rbS)), agSum = _mm_set1_epi32(static_cast<int>(agS));
    const __m128i inverse = _mm_set1_epi16(static_cast<short>(ia)), byte = _mm_set1_epi16(0xFF);
    const __m128i k257 = _mm_set1_epi16(257);
    for (; i + 4 <= n; i += 4) {
      __m128i* at = reinterpret_cast<__m128i*>(dst + i);
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
      const __m128i rb = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(d, byte), inverse), rbSum);
      const __m128i ag = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(d, 8), inverse), agSum);
      _mm_storeu_si128(at, _mm_or_si128(_mm_mulhi_epu16(rb, k257), _mm_slli_epi16(_mm_mulhi_epu16(ag, k257), 8)));
    }
  }
#endif
  for (; i < n; ++i) {
    const std::uint32_t d = src[i];
    std::uint32_t rb = rbS + (d & 0xFF00FFu) * ia;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    std::uint32_t ag = agS + ((d >> 8) & 0xFF00FFu) * ia;
    ag = (ag + ((ag >> 8) & 0xFF00FFu)) & 0xFF00FF00u;
    dst[i] = rb | ag;
  }
}

// The frame never overlaps the palette or the indices.
void ExpandPaletteRowScalar(const std::uint8_t* __restrict src, std::uint32_t* __restrict dst, int n,
                            const std::uint32_t* __restrict palette) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {  // four indices a load
    std::uint32_t q;
    __builtin_memcpy(&q, src + i, 4);
    dst[i] = palette[q & 255];
    dst[i + 1] = palette[(q >> 8) & 255];
    dst[i + 2] = palette[(q >> 16) & 255];
    dst[i + 3] = palette[q >> 24];
  }
  for (; i < n; ++i) dst[i] = palette[src[i]];
}

#if defined(__AVX512VBMI__) && defined(__AVX512BW__)
// Byte permutes look up 64 indices at once in one channel of the palette
// (256 bytes: four registers, two permutes of 128 entries and a select on
// the index's top bit); the four channels are then interleaved into pixels.
// The indices are first reordered so that the in-lane interleave leaves the
// pixels in order.
struct ByteTables {
  alignas(64) std::uint8_t pick[4][64];  // byte c of the words 0..31, twice
  alignas(64) std::uint8_t order[64];    // position 16L + 4m + j takes index 16m + 4L + j
};
constexpr ByteTables MakeByteTables() {
  ByteTables t{};
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i < 64; ++i) t.pick[c][i] = static_cast<std::uint8_t>(4 * (i % 32) + c);
  }
  for (int v = 0; v < 64; ++v) t.order[v] = static_cast<std::uint8_t>(16 * ((v >> 2) & 3) + 4 * (v >> 4) + (v & 3));
  return t;
}
constexpr ByteTables kByteTables = MakeByteTables();

void ExpandPaletteRow(const std::uint8_t* __restrict src, std::uint32_t* __restrict dst, int n,
                      const std::uint32_t* __restrict palette) {
  if (n < 64) {
    ExpandPaletteRowScalar(src, dst, n, palette);
    return;
  }
  __m512i words[16];
  for (int j = 0; j < 16; ++j) words[j] = _mm512_loadu_si512(palette + 16 * j);
  // table[c][h]: channel c (byte c of the word) of entries 64h..64h+63.
  __m512i table[4][4];
  const __mmask64 upperHalf = 0xFFFFFFFF00000000ull;
  for (int c = 0; c < 4; ++c) {
    const __m512i pickIndex = _mm512_load_si512(kByteTables.pick[c]);
    for (int h = 0; h < 4; ++h) {
      const __m512i low = _mm512_permutex2var_epi8(words[4 * h], pickIndex, words[4 * h + 1]);
      const __m512i high = _mm512_permutex2var_epi8(words[4 * h + 2], pickIndex, words[4 * h + 3]);
      table[c][h] = _mm512_mask_blend_epi8(upperHalf, low, high);
    }
  }
  const __m512i reorder = _mm512_load_si512(kByteTables.order);
  int i = 0;
  for (; i + 64 <= n; i += 64) {
    const __m512i x = _mm512_maskz_permutexvar_epi8(~__mmask64{0}, reorder, _mm512_loadu_si512(src + i));
    const __mmask64 top = _mm512_movepi8_mask(x);
    __m512i channel[4];
    for (int c = 0; c < 4; ++c) {
      const __m512i low = _mm512_permutex2var_epi8(table[c][0], x, table[c][1]);
      const __m512i high = _mm512_permutex2var_epi8(table[c][2], x, table[c][3]);
      channel[c] = _mm512_mask_blend_epi8(top, low, high);
    }
    const __m512i bgLow = _mm512_unpacklo_epi8(channel[0], channel[1]);
    const __m512i bgHigh = _mm512_unpackhi_epi8(channel[0], channel[1]);
    const __m512i raLow = _mm512_unpacklo_epi8(channel[2], channel[3]);
    const __m512i raHigh = _mm512_unpackhi_epi8(channel[2], channel[3]);
    _mm512_storeu_si512(dst + i, _mm512_unpacklo_epi16(bgLow, raLow));
    _mm512_storeu_si512(dst + i + 16, _mm512_unpackhi_epi16(bgLow, raLow));
    _mm512_storeu_si512(dst + i + 32, _mm512_unpacklo_epi16(bgHigh, raHigh));
    _mm512_storeu_si512(dst + i + 48, _mm512_unpackhi_epi16(bgHigh, raHigh));
  }
  ExpandPaletteRowScalar(src + i, dst + i, n - i, palette);
}
#else
void ExpandPaletteRow(const std::uint8_t* __restrict src, std::uint32_t* __restrict dst, int n,
                      const std::uint32_t* __restrict palette) {
  ExpandPaletteRowScalar(src, dst, n, palette);
}
#endif

void OpaqueRow(const std::uint32_t* src, std::uint32_t* dst, int n) {
  for (int i = 0; i < n; ++i) dst[i] = src[i] | 0xFF000000u;
}

// The three rows never overlap.
void OpaqueKeepingAlphaRow(const std::uint32_t* __restrict src, std::uint32_t* __restrict dst,
                           std::uint8_t* __restrict alpha, int n) {
  for (int i = 0; i < n; ++i) {
    const std::uint32_t p = src[i];
    alpha[i] = static_cast<std::uint8_t>(p >> 24);
    dst[i] = p | 0xFF000000u;
  }
}

void Keyed8Row(const std::uint8_t* src, std::uint8_t* dst, int n, std::uint8_t key) {
  for (int i = 0; i < n; ++i) dst[i] = src[i] != key ? src[i] : dst[i];
}

void Keyed32Row(const std::uint32_t* src, std::uint32_t* dst, int n, std::uint32_t key) {
  key &= 0x00FFFFFFu;
  for (int i = 0; i < n; ++i) dst[i] = (src[i] & 0x00FFFFFFu) != key ? src[i] : dst[i];
}

}  // namespace

#include "media/gfx/texel_walk_body.h"

namespace rowk {

const RowKernels& ROWK_LEVEL() {
  static const RowKernels kernels{StageRow,         StageBlendRow,    BlendTexelsRow, BlendTexelsOnRow,
                                  BlendColourRow,   ExpandPaletteRow, OpaqueRow,      OpaqueKeepingAlphaRow,
                                  Keyed8Row,        Keyed32Row,       WalkTexels,     AllOpaqueRow};
  return kernels;
}

}  // namespace rowk
