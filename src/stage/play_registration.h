// Installs what stage play gives the layers below it: the appearance test
// of map cells (CheckBlockCond's evaluator) and the map cell test the
// characters' corner checks use.
#pragma once

void RegisterPlayFrame();
