// Entry points of the subsystems that are not in the program yet (graphics,
// stage play, front end). Each does nothing, or answers as
// "nothing there", until its subsystem lands and replaces it; the shell
// calls them where the design calls the real ones.
#pragma once

#include <string>

#include "platform/win_types.h"

// Graphics (media): which back end runs, and what it is asked to do.
bool GfxDirectDrawActive();          // a DirectDraw back end is active
bool GfxDirect3DActive();            // a Direct3D back end is active
bool GfxDirect3DFullScreen();        // Direct3D in full screen
int GfxColourDepth();                // bits per pixel of the device (0: none)
bool GfxPrimarySurfaceLost();        // DDERR_SURFACELOST on the primary
bool DDRestore();
bool DDRestoreSurface();
bool RestoreProgramSurfaces();       // the surface collections of stage play, options, digits
void DDSetDialogMode(int on);
void ClearBackBuffer(int paletteNumber);
void DrawFpsText(int showFps, const char* text);   // ShowFps 1 boxed, 2 plain
bool DDPresentFrame(int frameRate);  // Direct3D present; false when the device is lost
void DDPresentDirectDraw(bool windowed, bool waitForVerticalBlank, bool byBlit);
void DDRepaintWindow();              // WM_PAINT under DirectDraw
void DDReattachPalette();            // WM_QUERYNEWPALETTE / WM_PALETTECHANGED
bool LoadHueTables(int colourSet);   // the 8-bit colour set: blend table, palette rotation
void RotatePaletteCycleGroups();     // the 8-bit colour cycling of entries 208..239
bool SystemPaletteCycle();           // system data: m_bPaletteCycle
int SystemColourCycleStep();         // system data: m_nColourCycle

// Front end and stage play.
int RunNameEntryDialog();
int RunFileSelectDialog(int mode, std::string& path);
bool StartSessionFromStageFile(const std::string& path, int resolve);
bool LoadReplayFile(const std::string& path);
bool SaveReplayFile(const std::string& path, int previousAttempt);
bool MakeReplayFileName(std::string& path);
void SetLiveStagePath(const std::string& path);
void RequestStageQuit();             // the quit-request flag of the stage-play scene
void SetStageFps(int fps);           // the frames-per-second field of the stage-play scene
bool StageRunsAbove60();             // the live stage's frame rate is above 60
