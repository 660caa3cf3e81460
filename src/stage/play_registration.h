// Installs what stage play gives the layers below it: the appearance test
// of map cells (CheckBlockCond's evaluator).
#pragma once

void RegisterPlayFrame();
