// The per-frame state hash of stage play (QUILLMOTH_STATEHASH=FILE): at the
// end of every play frame that reached its input step, one line
// "FRAME HASH" is appended to FILE: FRAME the attempt's play-frame index
// (0 at every attempt start; in playback the replay's frame index), HASH
// 16 hex digits of the 64-bit FNV-1a hash (state_hasher.h) of everything
// that decides the game's course, so that a recording and its playback can
// be compared line by line. A frame that ends before its input (pause key,
// replay save, the end of a replay) writes nothing, nor do modal loops.
//
// One hashing call per class, members in a fixed order, links by id,
// lists in their own order. Left out on purpose, each for its reason: what
// only draws (surfaces, gauges, opening counters, indicator counters, hit
// area displays), the input device (the replay carries it), the pause
// menu's saved state and the button gate (input handling that playback
// does not repeat), and what only the stage end reads.
#pragma once

#include <cstdint>

#include "stage/state_hasher.h"

class cAnimPattern;
class cStageObj;
class cChara;
class cCpuChara;
class cHero;
class cItem;
class cShot;
class cRunCmd;
class cRunFlow;
class cEdChara;
class cLiveMap;
class cEffectObj;
class cPictureObj;
class cMsgWnd;
class cProgress;
class cSceneStage;
struct cScrollAxis;
struct CharaEffectParam;
struct ScrEffectParam;
struct ScreenColourBlock;

void HashState(cStateHasher& h, const cAnimPattern& a);
void HashState(cStateHasher& h, const cStageObj& o);
// `done`: whether the instance finished in its flow's current run, which
// the flow knows (cRunFlow::IsDone); an instance on its own is not done.
void HashState(cStateHasher& h, const cRunCmd& cmd, bool done = false);
void HashState(cStateHasher& h, const cRunFlow& flow);
void HashState(cStateHasher& h, const CharaEffectParam& e);
// The settings of a character's definition copy that commands change.
void HashState(cStateHasher& h, const cEdChara& def);
void HashState(cStateHasher& h, const cChara& c);
void HashState(cStateHasher& h, const cCpuChara& c);
void HashState(cStateHasher& h, const cHero& c);
void HashState(cStateHasher& h, const cItem& item);
void HashState(cStateHasher& h, const cShot& shot);
void HashState(cStateHasher& h, const cScrollAxis& axis);
void HashState(cStateHasher& h, const cLiveMap& map);
void HashState(cStateHasher& h, const cEffectObj& effect);
void HashState(cStateHasher& h, const cPictureObj& picture);
void HashState(cStateHasher& h, const cMsgWnd& window);
void HashState(cStateHasher& h, const ScrEffectParam& effect);
void HashState(cStateHasher& h, const ScreenColourBlock& colour);
// The play part of the progress: switches, common variables, lives, scores
// and tallies.
void HashState(cStateHasher& h, const cProgress& p);
// The whole live stage: the scene's counters and time left, every object
// with its flows, the group lists, the map, the axes, the display objects,
// the progress, the time-limit tick and the game thread's random state.
std::uint64_t HashStage(const cSceneStage& scene);

// Whether QUILLMOTH_STATEHASH names a file (read once).
bool StateHashOn();

// A play frame that reached its input step owes one line; the line is
// written when the frame ends (this object's end) or, should the frame
// start a new attempt first (the hero's death path), just before that
// attempt is built (FlushStateHash), so it shows the attempt that played.
class StateHashFrame {
 public:
  StateHashFrame(const cSceneStage& scene, int frameIndex);
  ~StateHashFrame();
  StateHashFrame(const StateHashFrame&) = delete;
  StateHashFrame& operator=(const StateHashFrame&) = delete;

 private:
  const cSceneStage& scene_;
};
// Writes the line the current frame owes, if any.
void FlushStateHash(const cSceneStage& scene);

// Numbers drawn by threads other than the game thread between two hashed
// frames are logged as an error ("err ..."): only the game thread may draw
// during stage play. The count of such findings so far.
int ForeignRandFindings();

// Tests: QUILLMOTH_STATEHASH is read again and the file reopened.
void ReopenStateHashForTest();
