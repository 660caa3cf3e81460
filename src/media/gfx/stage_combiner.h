// Texture stage 0 of the software device and its blend onto the target,
// pixel by pixel, in the integer rounding the device uses everywhere.
#pragma once

#include <algorithm>
#include <cstdint>

#include "media/gfx/soft_device.h"

namespace softgfx {

// round(t / 255) for the products of two channels.
inline std::uint32_t Div255(std::uint32_t t) {
  t += 128;
  return (t + (t >> 8)) >> 8;
}
inline int Mul(int a, int b) { return static_cast<int>(Div255(static_cast<std::uint32_t>(a * b))); }
inline int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Source alpha over inverse source alpha in all four channels, each
// rounded to nearest: two channels per multiply (16-bit lanes never carry).
// The formula itself gives s at alpha 255 and d at alpha 0; BlendAlways
// leaves out those shortcuts for loops without branches.
inline std::uint32_t BlendAlways(std::uint32_t s, std::uint32_t d) {
  std::uint32_t a = s >> 24;
  std::uint32_t ia = 255 - a;
  std::uint32_t rb = (s & 0xFF00FFu) * a + (d & 0xFF00FFu) * ia + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  std::uint32_t ag = ((s >> 8) & 0xFF00FFu) * a + ((d >> 8) & 0xFF00FFu) * ia + 0x800080u;
  ag = (ag + ((ag >> 8) & 0xFF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}
inline std::uint32_t Blend(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t a = s >> 24;
  if (a == 255) return s;
  if (a == 0) return d;
  return BlendAlways(s, d);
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

  // When every channel of the stage's output is the texel's channel times a
  // constant (255 keeps it) or a constant alone, as selections and
  // modulations by the diffuse or factor colour give: the output is
  // Scale(texel, k) | add per channel, exactly as Apply computes it.
  bool AsScale(std::uint32_t diffuse, std::uint32_t& k, std::uint32_t& add) const {
    std::uint32_t colourK, colourAdd, alphaK, alphaAdd;
    if (!ScaleOf(st.nColorOp, st.nColorArg1, st.nColorArg2, diffuse & 0xFFFFFFu, diffuse, 0xFFFFFFu, colourK,
                 colourAdd) ||
        !ScaleOf(st.nAlphaOp, st.nAlphaArg1, st.nAlphaArg2, diffuse & 0xFF000000u, diffuse, 0xFF000000u, alphaK,
                 alphaAdd)) {
      return false;
    }
    k = colourK | alphaK;
    add = colourAdd | alphaAdd;
    return true;
  }

  // One part (the colour channels or the alpha, `mask`) of AsScale.
  bool ScaleOf(int op, int arg1, int arg2, std::uint32_t disabled, std::uint32_t diffuse, std::uint32_t mask,
               std::uint32_t& k, std::uint32_t& add) const {
    auto isTexel = [](int arg) { return (arg & 0xF) == D3DTA_TEXTURE; };
    auto constant = [&](int arg) { return Arg(arg, 0, diffuse) & mask; };
    k = 0;
    add = 0;
    switch (op) {
      case D3DTOP_DISABLE: add = disabled; return true;
      case D3DTOP_SELECTARG1:
      case D3DTOP_SELECTARG2: {
        const int arg = op == D3DTOP_SELECTARG1 ? arg1 : arg2;
        if (isTexel(arg)) k = mask;
        else add = constant(arg);
        return true;
      }
      case D3DTOP_MODULATE:
        if (isTexel(arg1) && isTexel(arg2)) return false;
        if (isTexel(arg1) || isTexel(arg2)) {
          k = constant(isTexel(arg1) ? arg2 : arg1);
        } else {
          for (int shift = 0; shift <= 24; shift += 8) {
            if ((mask >> shift) & 255) {
              add |= static_cast<std::uint32_t>(Mul(Chan(constant(arg1), shift), Chan(constant(arg2), shift)))
                     << shift;
            }
          }
        }
        return true;
      default: return false;
    }
  }

  // True when the stage passes the texel through unchanged for this diffuse.
  bool PassesTexel(std::uint32_t diffuse) const { return ColourIsTexel(diffuse) && AlphaIsTexel(diffuse); }
  bool ColourIsTexel(std::uint32_t diffuse) const {
    return (st.nColorOp == D3DTOP_SELECTARG1 && st.nColorArg1 == D3DTA_TEXTURE) ||
           (st.nColorOp == D3DTOP_SELECTARG2 && st.nColorArg2 == D3DTA_TEXTURE) ||
           (st.nColorOp == D3DTOP_MODULATE && (diffuse & 0xFFFFFF) == 0xFFFFFF &&
            ((st.nColorArg1 == D3DTA_TEXTURE && st.nColorArg2 == D3DTA_DIFFUSE) ||
             (st.nColorArg1 == D3DTA_DIFFUSE && st.nColorArg2 == D3DTA_TEXTURE)));
  }
  bool AlphaIsTexel(std::uint32_t diffuse) const {
    return (st.nAlphaOp == D3DTOP_SELECTARG1 && st.nAlphaArg1 == D3DTA_TEXTURE) ||
           (st.nAlphaOp == D3DTOP_SELECTARG2 && st.nAlphaArg2 == D3DTA_TEXTURE) ||
           (st.nAlphaOp == D3DTOP_MODULATE && (diffuse >> 24) == 0xFF &&
            ((st.nAlphaArg1 == D3DTA_TEXTURE && st.nAlphaArg2 == D3DTA_DIFFUSE) ||
             (st.nAlphaArg1 == D3DTA_DIFFUSE && st.nAlphaArg2 == D3DTA_TEXTURE)));
  }
};

// Wrap addressing: the texel index i taken modulo the texture side.
inline int Wrap(std::int64_t i, int size) {
  if (i >= 0 && i < size) return static_cast<int>(i);
  std::int64_t m = i % size;
  return static_cast<int>(m < 0 ? m + size : m);
}

}  // namespace softgfx
