#include "app/folder_registration.h"

#include "data/data_hooks.h"
#include "front/front_registration.h"
#include "kit/game.h"
#include "records/replay.h"
#include "stage/stage_registration.h"

void RegisterFolders() {
  RegisterStagePlay();
  RegisterFrontEnd();
  SetKindToCodeTitleChoice([] { return Game.m_nTitleChoice; });
  SetKindToCodeReplayVersion(PlaybackReplayVersion);
}
