// The whole graphics layer in one include.
#pragma once

#include "media/gfx/blit.h"
#include "media/gfx/dd_lock.h"
#include "media/gfx/fill.h"
#include "media/gfx/gfx_device.h"
#include "media/gfx/gfx_types.h"
#include "media/gfx/palette.h"
#include "media/gfx/restore.h"
#include "media/gfx/sprite_batch.h"
#include "media/gfx/surface.h"
#include "media/gfx/surface_table.h"
