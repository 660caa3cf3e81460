// The stage scene's answers to the characters' commands (StageServices):
// its display lists, waits, screen effects, end of stage and shot engine.
#pragma once

#include "chara/stage_services.h"

// The services of the current stage scene, or null while there is none:
// the source that AttachCharaWorld attaches.
StageServices* SceneServices();
