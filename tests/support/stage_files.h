// Stage files written by code into the current folder: a playable one (a
// hero, nothing else) and its copy with a broken trailer word.
#pragma once

#include <string>

namespace qmtest {

// data\stg4\NAME.stg4_000 with one placed hero; false when it cannot be written.
bool WritePlayableStage(const std::string& name);
// data\stg4\NAME.stg4_000: the playable stage whose hero has a flow that
// runs a code text nested deeper than the player evaluates, 1000 times.
bool WriteRefusingStage(const std::string& name);
// data\stg4\NAME.stg4_000: the playable stage whose last word is not the trailer.
bool WriteDamagedStage(const std::string& name);

}  // namespace qmtest
