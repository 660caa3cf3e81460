// The plain build of the effects' kernels and the choice of level, which
// follows the row kernels' (a level they run, these run).
#define FXK_LEVEL KernelsPlain
#include "media/gfx/fx/fx_kernels_body.h"

namespace fx {

const FxKernels& KernelsV2();
const FxKernels& KernelsV3();

const FxKernels* KernelsAt(rowk::CpuLevel level) {
  if (rowk::KernelsAt(level) == nullptr) return nullptr;
  switch (level) {
    case rowk::CpuLevel::kPlain: return &KernelsPlain();
    case rowk::CpuLevel::kV2: return &KernelsV2();
    case rowk::CpuLevel::kV3: return &KernelsV3();
    case rowk::CpuLevel::kV4: return &KernelsV3();  // no build of their own above v3
  }
  return nullptr;
}

const FxKernels& Kernels() {
  static const FxKernels& best = []() -> const FxKernels& {
    if (const FxKernels* v3 = fx::KernelsAt(rowk::CpuLevel::kV3)) return *v3;
    if (const FxKernels* v2 = fx::KernelsAt(rowk::CpuLevel::kV2)) return *v2;
    return KernelsPlain();
  }();
  return best;
}

}  // namespace fx
