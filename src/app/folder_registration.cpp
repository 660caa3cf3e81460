/*
 * Fills every folder's hooks once: stage play and the front end register themselves, then the data
 * layer gets its playback queries.
 */
#include "app/folder_registration.h"

#include "data/data_hooks.h"
#include "front/front_registration.h"
#include "records/shell_queries.h"
#include "records/replay.h"
#include "stage/stage_registration.h"

void RegisterFolders() {
  RegisterStagePlay();
  RegisterFrontEnd();
  SetKindToCodePlayback(IsPlayback);
  SetKindToCodeReplayVersion(PlaybackReplayVersion);
}
