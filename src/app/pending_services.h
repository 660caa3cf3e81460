// Entry points of the subsystems that are not in the program yet (stage
// play, front end). Each does nothing, or answers as
// "nothing there", until its subsystem lands and replaces it; the shell
// calls them where the design calls the real ones.
#pragma once

#include <string>

#include "platform/win_types.h"

// Front end and stage play.
int RunNameEntryDialog();
int RunFileSelectDialog(int mode, std::string& path);
// Until the front end lands: loads the stage file into the live stage only.
bool StartSessionFromStageFile(const std::string& path, int resolve);
// Until the title scene exists: the title's menu music, as its start plays it.
void PlayTitleMusicWithoutTitleScene();
void SetLiveStagePath(const std::string& path);
void RequestStageQuit();             // the quit-request flag of the stage-play scene
void SetStageFps(int fps);           // the frames-per-second field of the stage-play scene
bool StageRunsAbove60();             // the live stage's frame rate is above 60
