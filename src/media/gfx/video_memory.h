// The video memory figures of the DirectDraw object.
#pragma once

// Total and free video memory in whole megabytes. The software renderer has
// no such figure: both are 0 (unknown), as without DirectDraw.
void GetVideoMemory(int& totalMb, int& freeMb);
