#include "media/gfx/soft_device.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "media/gfx/deferred_copy.h"
#include "media/gfx/row_kernels.h"
#include "media/gfx/soft_surface.h"
#include "media/gfx/stage_combiner.h"
#include "media/gfx/triangle_raster.h"

SoftCaps& SoftDeviceCaps() {
  static SoftCaps caps;
  return caps;
}

using namespace softgfx;

namespace {

inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

bool NearInt(double v, double& out) {
  out = std::round(v);
  return std::fabs(v - out) < 1e-3;
}

// Texel indices along one axis of an axis-aligned quad: positions p0..p1
// (already offset by -0.5) carry texture coordinates t0..t1 of a texture
// `size` texels long. Fills `index` for the covered pixels [first, last);
// true when the indices run one by one from index[0].
// The pixels [first, last) a quad edge pair p0..p1 covers along one axis.
void CoveredSpan(double p0, double p1, int limit, int& first, int& last) {
  first = std::max(0, static_cast<int>(std::ceil(std::min(p0, p1))));
  last = std::min(limit, static_cast<int>(std::ceil(std::max(p0, p1))));
}

bool AxisTexels(double p0, double p1, double t0, double t1, int size, int limit, int& first, int& last,
                std::vector<int>& index) {
  CoveredSpan(p0, p1, limit, first, last);
  if (last <= first) return false;
  index.resize(static_cast<size_t>(last - first));
  double start, span, tx0, tx1;
  bool exact = NearInt(p0 + 0.5, start) && NearInt(p1 - p0, span) && NearInt(t0 * size, tx0) &&
               NearInt(t1 * size, tx1) && span != 0;
  if (exact) {
    // floor(t0 + (i + 0.5) * (t1 - t0) / span) in integers, i = pixel - start.
    std::int64_t s = static_cast<std::int64_t>(start), w = static_cast<std::int64_t>(span);
    std::int64_t a = static_cast<std::int64_t>(tx0), d = static_cast<std::int64_t>(tx1) - a;
    // A quad drawn mirrored (p1 before p0, as a half turn gives): the same
    // ratio d / w with a positive denominator, which the stepping needs.
    if (w < 0) {
      w = -w;
      d = -d;
    }
    // Stepped exactly: q + r / (2w) moves by 2d / (2w) per pixel.
    const std::int64_t den = 2 * w;
    std::int64_t num = 2 * a * w + (2 * (first - s) + 1) * d;
    std::int64_t q = FloorDiv(num, den), r = num - q * den;
    const std::int64_t stepQ = FloorDiv(2 * d, den), stepR = 2 * d - stepQ * den;
    const int n = last - first;
    if (stepQ == 1 && stepR == 0 && q >= 0 && q + n <= size) {  // one texel a pixel
      for (int i = 0; i < n; ++i) index[i] = static_cast<int>(q) + i;
      return true;
    }
    for (int p = first; p < last; ++p) {
      index[p - first] = (q >= 0 && q < size) ? static_cast<int>(q) : Wrap(q, size);
      q += stepQ;
      r += stepR;
      if (r >= den) {
        r -= den;
        ++q;
      }
    }
  } else {
    for (int p = first; p < last; ++p) {
      double t = t0 + (p - p0) / (p1 - p0) * (t1 - t0);
      index[p - first] = Wrap(static_cast<std::int64_t>(std::floor(t * size)), size);
    }
  }
  const int n = last - first;
  bool contiguous = true;
  for (int i = 1; i < n && contiguous; ++i) contiguous = index[i] == index[0] + i;
  return contiguous;
}

// Strip order top-left, bottom-left, top-right, bottom-right, one diffuse.
bool AxisAligned(const QuadVertex* v) {
  return v[0].x == v[1].x && v[2].x == v[3].x && v[0].y == v[2].y && v[1].y == v[3].y && v[0].u == v[1].u &&
         v[2].u == v[3].u && v[0].v == v[2].v && v[1].v == v[3].v && v[0].diffuse == v[1].diffuse &&
         v[0].diffuse == v[2].diffuse && v[0].diffuse == v[3].diffuse;
}

// Whether a quad covers exactly the rectangle (as Clear clips it).
bool CoversExactly(const RECT& r, int x0, int y0, int x1, int y1, const SoftSurface& target) {
  return std::max<int>(0, r.left) == x0 && std::max<int>(0, r.top) == y0 &&
         std::min<int>(target.Width(), r.right) == x1 && std::min<int>(target.Height(), r.bottom) == y1;
}

bool CoversWhole(const SoftSurface& target, int x0, int y0, int x1, int y1) {
  return x0 == 0 && y0 == 0 && x1 == target.Width() && y1 == target.Height();
}

// Texel row i for pixel row i.
bool IdentityRows(const std::vector<int>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] != static_cast<int>(i)) return false;
  }
  return true;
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
  if (t->BitsPerPixel() != 8) {
    FillTarget(x0, y0, x1, y1, colour);
    return D3D_OK;
  }
  for (int y = y0; y < y1; ++y) {
    std::fill(t->Row8(y) + x0, t->Row8(y) + std::max(x0, x1), static_cast<std::uint8_t>(colour));
  }
  return D3D_OK;
}

void SoftDevice::FillTarget(int x0, int y0, int x1, int y1, DWORD colour) {
  SoftSurface* t = renderTarget_;
  if (x1 <= x0 || y1 <= y0) return;
  std::uint32_t held = 0;
  if (t->Solid(held) && held == colour) return;
  if (x0 == 0 && y0 == 0 && x1 == t->Width() && y1 == t->Height()) {
    t->FillLater(colour);
    return;
  }
  for (int y = y0; y < y1; ++y) std::fill(t->Row32(y) + x0, t->Row32(y) + x1, colour);
}

void SoftDevice::FillAround(int x0, int y0, int x1, int y1, DWORD colour) {
  SoftSurface* t = renderTarget_;
  const int w = t->Width();
  for (int y = 0; y < t->Height(); ++y) {
    std::uint32_t* row = t->Row32(y);
    if (y < y0 || y >= y1) {
      std::fill(row, row + w, colour);
    } else {
      std::fill(row, row + x0, colour);
      std::fill(row + x1, row + w, colour);
    }
  }
}

const std::uint8_t (*SoftDevice::StageTables(std::uint32_t diffuse))[256] {
  TableCache& c = tables_;
  if (!c.valid || !(c.stage == stage) || c.factor != textureFactor || c.diffuse != diffuse) {
    c.valid = true;
    c.stage = stage;
    c.factor = textureFactor;
    c.diffuse = diffuse;
    c.built = Combiner{stage, textureFactor}.BuildTables(diffuse, c.lut);
  }
  return c.built ? c.lut : nullptr;
}

bool SoftDevice::QuadOverwrites(const QuadVertex* v, const RECT& rect) const {
  const SoftSurface* target = renderTarget_;
  if (plainPixels || !v || !AxisAligned(v) || !target || target->BitsPerPixel() != 32 || !texture_ ||
      texture_ == target || texture_->BitsPerPixel() != 32) {
    return false;
  }
  std::uint32_t k = 0, add = 0;
  if (!Combiner{stage, textureFactor}.AsScale(v[0].diffuse, k, add)) return false;
  if (alphaBlend && ((k >> 24) != 0 || (add >> 24) != 255)) return false;
  int x0, x1, y0, y1;
  CoveredSpan(v[0].x, v[2].x, target->Width(), x0, x1);
  CoveredSpan(v[0].y, v[1].y, target->Height(), y0, y1);
  return x1 > x0 && y1 > y0 && CoversExactly(rect, x0, y0, x1, y1, *target);
}

bool SoftDevice::DrawAxisAlignedQuad(const QuadVertex* v, const Underlay* underlay) {
  if (!AxisAligned(v)) return false;
  // Every way out clears the underlay first, unless the row loop takes it in.
  auto clearUnderlay = [&] {
    if (underlay) Clear(&underlay->rect, underlay->colour);
    underlay = nullptr;
  };
  SoftSurface* target = renderTarget_;
  if (!target || target->BitsPerPixel() != 32) {
    clearUnderlay();
    return true;
  }

  const std::uint32_t diffuse = v[0].diffuse;
  const Combiner comb{stage, textureFactor};
  const bool textured = texture_ && texture_->BitsPerPixel() == 32;
  // Channels that are a texel channel times a constant, or constants: row
  // kernels. Without a texture every texel reads as opaque black.
  std::uint32_t k = 0, add = 0;
  bool scaled = !plainPixels && comb.AsScale(diffuse, k, add);
  if (!textured) {
    add = comb.Apply(0xFF000000u, diffuse);
    k = 0;
    scaled = true;
  }
  // A texture of one colour (a cleared work surface) is that colour.
  std::uint32_t texel = 0;
  if (textured && !plainPixels && texture_ != target && texture_->Solid(texel)) {
    add = comb.Apply(texel, diffuse);
    k = 0;
    scaled = true;
  }

  static thread_local std::vector<int> cols, rows;
  static thread_local std::vector<std::uint32_t> gathered;
  int tw = textured ? texture_->Width() : 1, th = textured ? texture_->Height() : 1;
  int x0, x1, y0, y1;
  const bool contiguous = AxisTexels(v[0].x, v[2].x, v[0].u, v[2].u, tw, target->Width(), x0, x1, cols);
  AxisTexels(v[0].y, v[1].y, v[0].v, v[1].v, th, target->Height(), y0, y1, rows);
  if (x1 <= x0 || y1 <= y0) {
    clearUnderlay();
    return true;
  }
  const int n = x1 - x0;
  const rowk::RowKernels& kernels = rowk::Kernels();

  if (scaled && k == 0) {  // one colour all over
    clearUnderlay();
    const std::uint32_t alpha = add >> 24;
    if (alphaBlend && alpha == 0) return true;
    if (!alphaBlend || alpha == 255) {
      FillTarget(x0, y0, x1, y1, add);
      return true;
    }
    const auto blend = [&](const std::uint32_t* from, std::uint32_t* to, int count) {
      kernels.blendColour(from, to, count, add);
    };
    if (CoversWhole(*target, x0, y0, x1, y1) && pendingCopy_.WriteRows(*target, blend)) return true;
    for (int y = y0; y < y1; ++y) {
      std::uint32_t* row = target->Row32(y) + x0;
      blend(row, row, n);
    }
    return true;
  }

  const bool passes = scaled && k == 0xFFFFFFFFu && add == 0;
  // An output alpha of 255 whatever the texel makes the blend a copy.
  const bool opaqueOut = (k >> 24) == 0 && (add >> 24) == 255;
  const std::uint8_t(*lut)[256] = scaled || plainPixels ? nullptr : StageTables(diffuse);
  // Texels gathered ahead of a row would miss the row's own writes when
  // the texture is the target: then pixel by pixel, in order.
  const bool rowKernels = scaled && (contiguous || texture_ != target);
  // Rows that write without reading the target.
  const bool overwrites = rowKernels && texture_ != target && (!alphaBlend || opaqueOut);
  // A clear that lies exactly under the quad: hidden by rows that
  // overwrite it, or taken into one pass by a copy by the texels' alpha.
  const bool underQuad = underlay && CoversExactly(underlay->rect, x0, y0, x1, y1, *target);
  const bool onUnderlay = underQuad && passes && alphaBlend && rowKernels && texture_ != target;
  if (!onUnderlay && !(underQuad && overwrites)) clearUnderlay();
  const bool readsTarget = passes ? alphaBlend && !onUnderlay : alphaBlend && !opaqueOut;
  CopyRow copyRow;
  if (passes) {
    copyRow.kind = onUnderlay ? CopyRow::kOnColour : CopyRow::kCopy;
    if (onUnderlay) copyRow.under = underlay->colour;
  } else {
    copyRow.kind = opaqueOut && k == 0x00FFFFFFu ? CopyRow::kOpaque : CopyRow::kStage;
    copyRow.k = k;
    copyRow.add = add;
  }
  // Rows that overwrite the whole target from a texture of its size, texel
  // for pixel: put off, so that a colour laid over the frame next reads
  // each row once, straight after it is copied.
  if ((overwrites || onUnderlay) && contiguous && cols[0] == 0 && CoversWhole(*target, x0, y0, x1, y1) &&
      IdentityRows(rows) && DeferredCopy::CanStart(*target, *texture_)) {
    pendingCopy_.Start(*target, *texture_, copyRow);
    return true;
  }
  // Overwriting rows take over a waiting fill of the target: the fill goes
  // only where the quad does not.
  std::uint32_t waitingFill = 0;
  if (overwrites && target->TakeWaitingFill(waitingFill)) FillAround(x0, y0, x1, y1, waitingFill);
  if (!contiguous) gathered.resize(static_cast<size_t>(n));

  for (int y = y0; y < y1; ++y) {
    std::uint32_t* dst = target->Row32(y) + x0;
    const std::uint32_t* srcRow = texture_->Row32(rows[y - y0]);
    if (!rowKernels) {
      for (int i = 0; i < n; ++i) {
        const std::uint32_t t = srcRow[cols[i]];
        const std::uint32_t p =
            lut ? (static_cast<std::uint32_t>(lut[0][t >> 24]) << 24) |
                      (static_cast<std::uint32_t>(lut[1][(t >> 16) & 255]) << 16) |
                      (static_cast<std::uint32_t>(lut[2][(t >> 8) & 255]) << 8) | lut[3][t & 255]
                : comb.Apply(t, diffuse);
        dst[i] = alphaBlend ? Blend(p, dst[i]) : p;
      }
      continue;
    }
    const std::uint32_t* src = srcRow + cols[0];
    if (!contiguous) {
      for (int i = 0; i < n; ++i) gathered[i] = srcRow[cols[i]];
      src = gathered.data();
    }
    if (!readsTarget) copyRow(src, dst, n);
    else if (passes) kernels.blendTexels(src, dst, n);
    else kernels.stageBlend(src, dst, n, k, add);
  }
  return true;
}

void SoftDevice::DrawTriangle(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c) {
  SoftSurface* target = renderTarget_;
  if (!target || target->BitsPerPixel() != 32) return;
  RasteriseTriangle(*target, texture_, Combiner{stage, textureFactor}, alphaBlend, plainPixels, a, b, c);
}

HRESULT SoftDevice::DrawTriangleStrip(const QuadVertex* vertices, int primitives) {
  if (!vertices || primitives <= 0) return D3DERR_INVALIDCALL;
  if (primitives == 2 && DrawAxisAlignedQuad(vertices, nullptr)) return D3D_OK;
  for (int i = 0; i < primitives; ++i) DrawTriangle(vertices[i], vertices[i + 1], vertices[i + 2]);
  return D3D_OK;
}

HRESULT SoftDevice::ClearAndDraw(const RECT& rect, DWORD colour, const QuadVertex* vertices, int primitives) {
  const Underlay underlay{rect, colour};
  if (vertices && primitives == 2 && DrawAxisAlignedQuad(vertices, &underlay)) return D3D_OK;
  Clear(&rect, colour);
  return DrawTriangleStrip(vertices, primitives);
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
