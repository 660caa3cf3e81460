// The effects' kernels built for x86-64-v3 (the build gives this file -march).
#define FXK_LEVEL KernelsV3
#include "media/gfx/fx/fx_kernels_body.h"
