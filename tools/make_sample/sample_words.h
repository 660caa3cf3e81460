// The stage's word sheet (bmp\Word.bmp) in the cells stage play cuts from it.
#pragma once

#include "make_sample/media_writers.h"

Canvas StageWords();
