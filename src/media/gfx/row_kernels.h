// The pixel loops every drawing path spends its time in, one row at a time,
// chosen once for the CPU: the same code built for the x86-64-v2 baseline,
// for x86-64-v3 and for x86-64-v4 with byte permutes (VBMI) where the CPU
// has them (a plain build stays for a CPU below v2). Every level gives
// bit-identical rows.
#pragma once

#include <cstdint>

namespace rowk {

// Texture coordinates stepped along a span in 32.32 fixed point, each
// trusted while its fraction lies in [low, low + width] (mod 2^32): farther
// from a texel boundary than the stepping can have drifted.
struct TexelWalk {
  std::int64_t u, du, v, dv;
  std::uint32_t uLow, uWidth, vLow, vWidth;
};

// Per channel of a 32-bit pixel, c * k rounded as the device rounds
// (round(c * k / 255)); k = 255 keeps the channel, k = 0 clears it.
struct RowKernels {
  // dst = texel * k | add.
  void (*stage)(const std::uint32_t* src, std::uint32_t* dst, int n, std::uint32_t k, std::uint32_t add);
  // dst = (texel * k | add) blended onto dst by its alpha.
  void (*stageBlend)(const std::uint32_t* src, std::uint32_t* dst, int n, std::uint32_t k, std::uint32_t add);
  // dst = src blended onto dst by the texels' own alpha.
  void (*blendTexels)(const std::uint32_t* src, std::uint32_t* dst, int n);
  // dst = src blended by the texels' own alpha onto a row of `under` (a
  // clear and a blend in one pass).
  void (*blendTexelsOn)(const std::uint32_t* src, std::uint32_t* dst, int n, std::uint32_t under);
  // dst = colour blended onto src by the colour's alpha (src may be dst).
  void (*blendColour)(const std::uint32_t* src, std::uint32_t* dst, int n, std::uint32_t colour);
  // dst = palette[src] (the palette as 256 ARGB words).
  void (*expandPalette)(const std::uint8_t* src, std::uint32_t* dst, int n, const std::uint32_t* palette);
  // dst = src | 0xFF000000.
  void (*opaque)(const std::uint32_t* src, std::uint32_t* dst, int n);
  // dst = src | 0xFF000000 and alpha = the top byte of src, in one pass.
  void (*opaqueKeepingAlpha)(const std::uint32_t* src, std::uint32_t* dst, std::uint8_t* alpha, int n);
  // dst = src where src is not the key.
  void (*keyed8)(const std::uint8_t* src, std::uint8_t* dst, int n, std::uint8_t key);
  // dst = src where the colour bits of src are not the key's.
  void (*keyed32)(const std::uint32_t* src, std::uint32_t* dst, int n, std::uint32_t key);
  // out[i] = texels[floor(v_i) * tw + floor(u_i)], u_i = u + i * du (and v
  // likewise, both wrapping in 64 bits), from i = 0 on while both are
  // trusted and inside tw x th; returns how many were written.
  int (*walkTexels)(const std::uint32_t* texels, std::uint32_t tw, std::uint32_t th, const TexelWalk& walk,
                    std::uint32_t* out, int n);
  // Whether every texel's alpha is 255.
  bool (*allOpaque)(const std::uint32_t* src, int n);
};

enum class CpuLevel { kPlain, kV2, kV3, kV4 };

// The kernels of the best level this CPU runs.
const RowKernels& Kernels();
// The kernels of one level; null when this CPU cannot run it.
const RowKernels* KernelsAt(CpuLevel level);
const char* LevelName(CpuLevel level);

}  // namespace rowk
