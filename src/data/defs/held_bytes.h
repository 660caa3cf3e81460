// What a definition takes in memory: the record itself and all it owns
// (strings, lists, sub-records, the flows and commands nested in them, the
// field tables a record carries). Bounds on what a stage may hold weigh
// each copy of a definition by it: a character carrying forty long flows
// takes a thousand times what a plain walker takes.
#pragma once

#include <cstddef>

class cEdChara;
class cEdCmd;
class cEdFlow;
class cEdItem;

std::size_t HeldBytes(const cEdChara& chara);
std::size_t HeldBytes(const cEdItem& item);
std::size_t HeldBytes(const cEdFlow& flow);
std::size_t HeldBytes(const cEdCmd& cmd);
