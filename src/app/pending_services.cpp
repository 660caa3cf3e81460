#include "app/pending_services.h"

// No stage or option surfaces, no fonts, no colour-set tables yet.
bool RestoreProgramSurfaces() { return true; }
void DrawFpsText(int, const char*) {}
bool LoadHueTables(int) { return true; }

// No dialogs, no stage play: every dialog counts as cancelled.
int RunNameEntryDialog() { return 0; }
int RunFileSelectDialog(int, std::string&) { return 0; }
bool StartSessionFromStageFile(const std::string&, int) { return false; }
void SetLiveStagePath(const std::string&) {}
void RequestStageQuit() {}
void SetStageFps(int) {}
bool StageRunsAbove60() { return false; }
