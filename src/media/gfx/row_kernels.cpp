// The plain build of the row kernels and the choice of level.
#define ROWK_LEVEL KernelsPlain
#include "media/gfx/row_kernels_body.h"

namespace rowk {

// Each is defined where the body is built with ROWK_LEVEL naming it.
const RowKernels& KernelsV2();
const RowKernels& KernelsV3();
const RowKernels& KernelsV4();

namespace {

// Each level requires the level below plus its own features; __builtin_cpu_init runs first because
// __builtin_cpu_supports reads what it fills in.
bool CpuRuns(CpuLevel level) {
  __builtin_cpu_init();
  switch (level) {
    case CpuLevel::kPlain: return true;
    case CpuLevel::kV2:
      return __builtin_cpu_supports("sse4.2") && __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
    case CpuLevel::kV3:
      return CpuRuns(CpuLevel::kV2) && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
             __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("fma");
    case CpuLevel::kV4:
      return CpuRuns(CpuLevel::kV3) && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
             __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512cd") &&
             __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi");
  }
  return false;
}

}  // namespace

const RowKernels* KernelsAt(CpuLevel level) {
  // The CPU is checked before the level's table is touched, so code built for a higher level never
  // runs on a CPU lacking it.
  if (!CpuRuns(level)) return nullptr;
  switch (level) {
    case CpuLevel::kPlain: return &KernelsPlain();
    case CpuLevel::kV2: return &KernelsV2();
    case CpuLevel::kV3: return &KernelsV3();
    case CpuLevel::kV4: return &KernelsV4();
  }
  return nullptr;
}

const RowKernels& Kernels() {
  // A function-local static: the highest level this CPU runs is picked on the first call and kept.
  static const RowKernels& best = []() -> const RowKernels& {
    if (const RowKernels* v4 = KernelsAt(CpuLevel::kV4)) return *v4;
    if (const RowKernels* v3 = KernelsAt(CpuLevel::kV3)) return *v3;
    if (const RowKernels* v2 = KernelsAt(CpuLevel::kV2)) return *v2;
    return KernelsPlain();
  }();
  return best;
}

const char* LevelName(CpuLevel level) {
  switch (level) {
    case CpuLevel::kPlain: return "plain";
    case CpuLevel::kV2: return "x86-64-v2";
    case CpuLevel::kV3: return "x86-64-v3";
    case CpuLevel::kV4: return "x86-64-v4+vbmi";
  }
  // Values outside the enum give "?".
  return "?";
}

}  // namespace rowk
