#include "app/pending_services.h"

// No graphics device: nothing is active, nothing is lost.
bool GfxDirectDrawActive() { return false; }
bool GfxDirect3DActive() { return false; }
bool GfxDirect3DFullScreen() { return false; }
int GfxColourDepth() { return 0; }
bool GfxPrimarySurfaceLost() { return false; }
bool DDRestore() { return true; }
bool DDRestoreSurface() { return true; }
bool RestoreProgramSurfaces() { return true; }
void DDSetDialogMode(int) {}
void ClearBackBuffer(int) {}
void DrawFpsText(int, const char*) {}
bool DDPresentFrame(int) { return true; }
void DDPresentDirectDraw(bool, bool, bool) {}
void DDRepaintWindow() {}
void DDReattachPalette() {}
bool LoadHueTables(int) { return true; }
void RotatePaletteCycleGroups() {}
bool SystemPaletteCycle() { return false; }
int SystemColourCycleStep() { return 16; }

// No dialogs, no stage play: every dialog counts as cancelled.
int RunNameEntryDialog() { return 0; }
int RunFileSelectDialog(int, std::string&) { return 0; }
bool StartSessionFromStageFile(const std::string&, int) { return false; }
bool LoadReplayFile(const std::string&) { return false; }
bool SaveReplayFile(const std::string&, int) { return false; }
bool MakeReplayFileName(std::string&) { return false; }
void SetLiveStagePath(const std::string&) {}
void RequestStageQuit() {}
void SetStageFps(int) {}
bool StageRunsAbove60() { return false; }
