// The row kernels built for x86-64-v4 with VBMI (the build gives this file -march).
#define ROWK_LEVEL KernelsV4
#include "media/gfx/row_kernels_body.h"
