// Stand-in until the stage's creation of summoned blocks, characters and
// items exists: a summon lays its positions out and creates nothing.
#include "stage/launch.h"

void CreateSummoned(const SHOTLAUNCH& /*record*/, cChara& /*chara*/, int /*kind*/, cEdShot& /*definition*/) {}
