// Loading a stage file into the live stage: the numbered name, the trailer
// check, the read on the loader thread while the caller's messages keep
// moving, the hero check, and the copies of the settings and the hero.
#pragma once

#include <cstdint>

class cStageData;
class cEdChara;

// The stage file extension; numbered files are NAME.stg4_000 to _999.
inline constexpr const char* kStageExtension = "stg4";

// 1 when the stage was read and has a hero: it is then the live stage. 0
// after a report (or none: resolve set and no numbered file found, or
// WM_QUIT); the file is read into a scratch stage, so a failed load leaves
// the live stage and the copies as they were, and closes nothing: the
// caller decides what a failure ends.
int LoadStageFile(const char* name, int resolve, cStageData* settingsCopy, cEdChara* heroCopy);

// The stage's header as the settings copy keeps it: the registered
// settings, backgrounds, variable names, margins and ranked kinds; no
// palettes and no placed objects.
void CopySettings(cStageData& to, cStageData& from);
// The same parts copied into a whole stage, whose palettes and placed
// objects stay (a new attempt restores what commands changed).
void CopyChangeableParts(cStageData& to, cStageData& from);

// The procedure of the loader thread: reads a stage from its stage path
// and sets its loader-done flag on success. The argument is a new
// std::shared_ptr<cStageData> that the thread takes over (null: the live
// stage).
unsigned LoadThreadProc(void* argument);

// 0 (after the damaged-stage report) when a file of version 174 or newer
// does not end in the trailer word; 1 otherwise, also when the
// file cannot be opened (the load that follows reports that).
int CheckStageTrailer(const char* path);

// Whether the file's extension is a replay's ("rpl4_...", case ignored):
// its stage section is followed by the replay and the progress.
bool IsReplayFileName(const char* path);

// The loader stops at its next definition once this is set (WM_QUIT during
// a load, which LoadStageFile clears before each load, or its own thread
// asked to end).
bool StageLoadCancelled();

extern cEdChara HeroDef;  // the hero's definition of the stage last loaded
