// The stage clear's choice of what follows the stage.
#pragma once

#include <cstdint>
#include <string>

class cEdCmd;

// Writes the next-part request and the next stage's name by the command's
// mode, and the progress's world-map cursor and next start as it asks.
void ChooseNextStage(const cEdCmd& cmd, std::int32_t& nextPart, std::string& nextStage);
