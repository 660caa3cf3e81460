// Until shot motion exists: shots stand still and never end by themselves
// or against blocks.
#include "stage/shot.h"

int cShot::Move() { return 0; }
int cShot::MoveX() { return 0; }
int cShot::MoveY() { return 0; }
int cShot::HitsBlock() { return 0; }
