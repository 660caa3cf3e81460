// Small lookups the play frame, the hit tests and the riding share.
#pragma once

#include <vector>

#include "chara/hero.h"
#include "stage/stage_objects.h"

// The hero, or none while no stage is built.
inline cHero* StageHero() { return HeroVector.empty() ? nullptr : &HeroVector[0]; }
