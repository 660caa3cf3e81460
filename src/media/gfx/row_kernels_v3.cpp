// The row kernels built for x86-64-v3 (the build gives this file -march).
#define ROWK_LEVEL KernelsV3
#include "media/gfx/row_kernels_body.h"
