/*
 * Reports both figures as 0, the "unknown" value for a software renderer.
 */
#include "media/gfx/video_memory.h"

void GetVideoMemory(int& totalMb, int& freeMb) {
  totalMb = 0;
  freeMb = 0;
}
