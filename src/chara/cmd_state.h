// The vanish of characters, shared by the state and vanish commands.
#pragma once

#include <vector>

class cChara;
class cShot;

// A computer character is flagged for removal, a player character's HP
// becomes 0; vanishing another character than the actor asks the scene
// for a defeat check.
void VanishChara(cChara& subject, const cChara& actor);
// Every character whose parent chain leads to `root`, at most 1000 levels.
std::vector<cChara*> Descendants(const cChara& root);
// A shot removed by a command: at once, or only flagged as consumed while
// the hit pass runs (the pass removes it).
void VanishShot(cShot& shot);
