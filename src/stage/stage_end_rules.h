// The rules of a stage's end that need no scene, and the stage end's own
// answer to the name-entry dialog.
#pragma once

#include <cstdint>
#include <string>

// Extra lives earned by a stage score going from `previous` to `score` with
// one life every `step` points: score / step - previous / step (0 for step 0).
int ExtraLivesFor(std::int32_t previous, std::int32_t score, std::int32_t step);
// Lives after one extra life: one more while below 99; never fewer.
std::int32_t LivesAfterExtraLife(std::int32_t lives);

// The name the ranking entry registers (the scene's), or null without a
// stage scene; the name-entry dialog edits it.
std::string* StageRegistrationName();
