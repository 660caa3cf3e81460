// The general triangle of the software device: pixel centres at integer
// coordinates, the top-left fill rule, and for every covered pixel the
// barycentric weights l_i = w_i / area (w_i the edge functions, in
// doubles) that interpolate the texture coordinates (point sampled,
// floor(u * width), wrap addressing) and the diffuse colour (each channel
// rounded to nearest). The pixel then goes through texture stage 0 and the
// blend. Rows are walked over their covered span only, and each quantity
// is stepped along the row; wherever the stepped value could round the
// other way than the per-pixel formula, that pixel takes the formula.
#pragma once

#include "media/gfx/gfx_types.h"

class SoftSurface;

namespace softgfx {

struct Combiner;

// Draws onto a 32-bit target; `texture` may be null or 8-bit (then every
// texel reads as opaque black). Vertices with a non-finite position or
// texture coordinate draw nothing. `plain` keeps the texels off the row
// kernels' walk (the path the tests hold it to).
void RasteriseTriangle(SoftSurface& target, SoftSurface* texture, const Combiner& comb, bool alphaBlend, bool plain,
                       const QuadVertex& a, const QuadVertex& b, const QuadVertex& c);

}  // namespace softgfx
