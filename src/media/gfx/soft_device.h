// The software Direct3D 9 device of the graphics layer: the subset the
// layer uses, done the way the hardware does it. Quads are pre-transformed
// triangle strips rasterised with pixel centres at integer coordinates and
// the top-left fill rule, sampled by point sampling with wrap addressing,
// coloured by texture stage 0 (operations and arguments), then blended onto
// the render target by source alpha / inverse source alpha in all four
// channels. Clear writes without blending.
#pragma once

#include <cstdint>

#include "media/gfx/deferred_copy.h"
#include "media/gfx/gfx_types.h"

class SoftSurface;

// What the device reports about itself. A plain Direct3D 9 device: driver
// version 9, no power-of-two or square-only textures, a large maximum
// texture size, dynamic textures and the discard swap effect. Tests may
// change it before DDInit to reach the limits the layer must cope with.
struct SoftCaps {
  int nDriverVersion = 9;
  bool bPow2 = false;
  bool bSquareOnly = false;
  bool bDynamicTextures = true;
  int nMaxTextureWidth = 16384;
  int nMaxTextureHeight = 16384;
  bool bDiscardSwap = true;
};
SoftCaps& SoftDeviceCaps();

struct TextureStage {
  int nColorOp = D3DTOP_MODULATE;
  int nColorArg1 = D3DTA_TEXTURE;
  int nColorArg2 = D3DTA_DIFFUSE;
  int nAlphaOp = D3DTOP_SELECTARG1;
  int nAlphaArg1 = D3DTA_TEXTURE;
  int nAlphaArg2 = D3DTA_DIFFUSE;
  bool operator==(const TextureStage&) const = default;
};

// Results of the device calls that can fail.
constexpr HRESULT D3D_OK = 0;
constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760868);
constexpr HRESULT D3DERR_DEVICENOTRESET = static_cast<HRESULT>(0x88760869);
constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086C);
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017C);

class SoftDevice {
 public:
  // The device owns its back buffer (32-bit, the X8R8G8B8 layout).
  explicit SoftDevice(SoftSurface* backBuffer);
  ~SoftDevice();
  SoftDevice(const SoftDevice&) = delete;
  SoftDevice& operator=(const SoftDevice&) = delete;

  SoftSurface* BackBuffer() const { return backBuffer_; }
  void SetRenderTarget(SoftSurface* target) { renderTarget_ = target; }
  SoftSurface* RenderTarget() const { return renderTarget_; }
  void SetTexture(SoftSurface* texture) { texture_ = texture; }
  SoftSurface* Texture() const { return texture_; }

  TextureStage stage;
  DWORD textureFactor = 0xFFFFFFFF;
  bool alphaBlend = true;
  // Every pixel of an axis-aligned quad through the stage formula, none by
  // row kernels or tables, and the texels of other triangles stepped pixel
  // by pixel: the plain path the tests hold the others to.
  bool plainPixels = false;

  // Writes the colour into the rectangle (or the whole target), clipped.
  HRESULT Clear(const RECT* rect, DWORD colour);
  // Draws a triangle strip of `primitives` triangles.
  HRESULT DrawTriangleStrip(const QuadVertex* vertices, int primitives);
  // Clear (rect, colour) and then the strip: one pass over the pixels
  // where the strip is a quad that covers the rectangle exactly.
  HRESULT ClearAndDraw(const RECT& rect, DWORD colour, const QuadVertex* vertices, int primitives);
  // Whether the quad, drawn with the current states, writes every pixel of
  // the rectangle without reading the target (a clear of it beforehand
  // would leave no trace); false where that is not known cheaply.
  bool QuadOverwrites(const QuadVertex* v, const RECT& rect) const;

  // Device loss (simulated): Present fails while lost; TestCooperativeLevel
  // tells when Reset may be called.
  HRESULT Present();
  HRESULT TestCooperativeLevel() const;
  HRESULT Reset();
  void SimulateLoss() { lost_ = true; }

 private:
  // A clear the next quad may fold into its own pass.
  struct Underlay {
    RECT rect;
    DWORD colour;
  };
  void DrawTriangle(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c);
  // False when the quad is not axis-aligned (nothing drawn, the underlay
  // not cleared); otherwise the underlay is cleared or folded in.
  bool DrawAxisAlignedQuad(const QuadVertex* v, const Underlay* underlay);
  // Writes one colour over [x0, x1) x [y0, y1) of the target, skipped when
  // the whole target holds that colour already.
  void FillTarget(int x0, int y0, int x1, int y1, DWORD colour);
  // Writes the colour everywhere on the target but [x0, x1) x [y0, y1).
  void FillAround(int x0, int y0, int x1, int y1, DWORD colour);
  // The per-channel tables of the stage for a diffuse colour, kept while the
  // stage, the factor and the diffuse stay the same; null when the stage
  // has no such tables.
  const std::uint8_t (*StageTables(std::uint32_t diffuse))[256];

  struct TableCache {
    bool valid = false;
    bool built = false;
    TextureStage stage;
    DWORD factor = 0;
    std::uint32_t diffuse = 0;
    std::uint8_t lut[4][256];
  };

  SoftSurface* backBuffer_;
  SoftSurface* renderTarget_ = nullptr;
  SoftSurface* texture_ = nullptr;
  bool lost_ = false;
  TableCache tables_;
  DeferredCopy pendingCopy_;
};

// Writes the four vertices of a quad from (x, y) of size (w, h) sampling
// (sx, sy, sw, sh) of a texture of the allocated size (aw, ah), in strip
// order top-left, bottom-left, top-right, bottom-right, positions offset by
// -0.5 so that pixel centres meet texel centres.
void BuildQuad(QuadVertex* v, float x, float y, float w, float h, float sx, float sy, float sw, float sh,
               float aw, float ah, DWORD diffuse);
