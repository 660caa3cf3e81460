// System.ini: the settings read once at start and never written.
#pragma once

#include <vector>

#include "data/system/system_records.h"
#include "platform/os/win_types.h"

struct SYSTEMINI {
  int Direct3D;         // 0 DirectDraw, 1 Direct3D, 2 or more: ask at start
  int WindowMode;       // 0 full screen; 2 with Direct3D: resizable window
  int Bpp;              // 8, 16, 32; 0 automatic
  int VSync;            // 0 off, 1 on, 2 automatic
  int D3D_FontCache;
  int DD_FontCache;
  int DD_VideoStretch;
  int ShowFps;          // 0 none, 1 boxed, 2 plain
  int English;
  char FreeStage[MAX_PATH];
};

extern SYSTEMINI SystemIni;

// The key table is the system data's: the entry's position chooses the
// field (Direct3D, WindowMode, Bpp, VSync, D3D_FontCache, DD_FontCache,
// DD_VideoStretch, ShowFps, FreeStage, English); its key is the text
// matched in the file.
constexpr int kIniKeyFreeStage = 8;

void SetSystemIniDefaults(SYSTEMINI& ini, const std::vector<cIniKey>& keys);

// False when the file cannot be opened or ends inside an entry (the values
// read so far stay; the caller restores the defaults).
bool ReadSystemIni(const char* path, SYSTEMINI& ini, const std::vector<cIniKey>& keys);
