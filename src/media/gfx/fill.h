// Rectangle fills by palette number and by device colour, single pixels,
// circle outlines and the debug text drawn from a character sheet.
#pragma once

#include <cstdarg>

#include "base/log.h"
#include "media/gfx/gfx_types.h"

int DDFillRect(DDSURFACEDATA* sd, int x, int y, int w, int h, DWORD palNum);
void DDClear(DDSURFACEDATA* sd, DWORD palNum);
int DDFillRectColor(DDSURFACEDATA* sd, int x, int y, int w, int h, DWORD colour);
void DDClearColor(DDSURFACEDATA* sd, DWORD colour);
void DDPutPixel(DDSURFACEDATA* sd, int x, int y, DWORD palNum);
void DDDrawCircle(DDSURFACEDATA* sd, int cx, int cy, int radius, DWORD palNum);
void DDDrawDebugText(DDSURFACEDATA* dst, int x, int y, int cellWidth, int cellHeight, DDSURFACEDATA* sheet,
                     const char* text);
void DDPrintDebugText(DDSURFACEDATA* dst, int x, int y, int cellWidth, int cellHeight, DDSURFACEDATA* sheet,
                      const char* format, ...) QM_PRINTF(7, 8);

// Formats into a buffer of `size` bytes, cut at a Shift-JIS character
// boundary when the text does not fit.
void FormatSjisBounded(char* buffer, int size, const char* format, va_list args);
