// What the play frame, the hit tests and the riding share: the object
// lists and the stage's hero (StageHero, the one lookup the flows use too).
#pragma once

#include <vector>

#include "chara/hero.h"
#include "chara/status_fields.h"
#include "stage/stage_objects.h"
