// The per-frame state hash of stage play (QUILLMOTH_STATEHASH=FILE): after
// every play frame one line "FRAME HASH" is appended to FILE, the 64-bit
// FNV-1a hash of everything that decides the game's course, so that two
// runs of one input can be compared line by line. One hashing call per
// class; each class's members go in in declaration order, links by id.
#pragma once

#include <cstdint>

#include "stage/state_hasher.h"

class cStageObj;
class cChara;
class cCpuChara;
class cHero;
class cItem;
class cShot;
class cScrollAxis;
class cSceneStage;

void HashState(cStateHasher& h, const cStageObj& o);
void HashState(cStateHasher& h, const cChara& c);
void HashState(cStateHasher& h, const cCpuChara& c);
void HashState(cStateHasher& h, const cHero& c);
void HashState(cStateHasher& h, const cItem& item);
void HashState(cStateHasher& h, const cShot& shot);
void HashState(cStateHasher& h, const cScrollAxis& axis);
// The whole live stage: scene counters, axes, map latches, every object,
// the stage and common variables and switches, the random state.
std::uint64_t HashStage(const cSceneStage& scene);

// Appends "FRAME HASH" for the scene's frame count when QUILLMOTH_STATEHASH
// names a file; nothing otherwise.
void WriteStateHash(const cSceneStage& scene);
