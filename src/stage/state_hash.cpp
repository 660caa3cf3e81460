/*
 * Computes one 64-bit digest of the whole stage play state and, when the QUILLMOTH_STATEHASH
 * environment variable names a file, appends one "frame digest" line per hashed frame to it.
 * HashStage feeds a fixed sequence into a thread-local cStateHasher: scene counters, heroes, CPU
 * characters, shots, items, group lists, the live map, scroll axes, effects, pictures, message
 * windows, screen effect and colour, progress, the tick counter and the random state. The
 * HashState overloads and MemberHasher walk each class's member lists, and links to other objects
 * go in as ids. Large arrays go through cached ArrayDigests. StateHashFrame marks a frame as owed,
 * and its destructor or FlushStateHash writes that frame once.
 */
#include "stage/state_hash.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <list>
#include <type_traits>
#include <string>

#include "base/anim_pattern.h"
#include "base/log.h"
#include "base/timing.h"
#include "chara/chara_world.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "chara/run_flow.h"
#include "data/database/effect_params.h"
#include "records/progress.h"
#include "platform/os/crt_rand.h"
#include "display/effect_obj.h"
#include "chara/item.h"
#include "display/live_map.h"
#include "display/msg_wnd.h"
#include "display/picture_obj.h"
#include "stage/play_objects.h"
#include "stage/scene_stage.h"
#include "stage/screen_colour.h"
#include "display/scroll_axis.h"
#include "chara/shot.h"
#include "stage/stage_objects.h"

namespace {

// Links hash as the target's id, not its address, so the digest does not depend on where objects
// sit in memory. A null link gives -1.
int IdOf(const cStageObj* o) { return o ? o->id : -1; }

// The four edges go in one Add each, and the eight size fields go in as one Ints run.
void HashBox(cStateHasher& h, const CharaBox& b) {
  h.Add(b.left);
  h.Add(b.top);
  h.Add(b.right);
  h.Add(b.bottom);
  h.Ints({b.offsetX, b.offsetY, b.width, b.height, b.baseOffsetX, b.baseOffsetY, b.baseWidth,
                         b.baseHeight});
}

void HashMotion(cStateHasher& h, const MotionState& m) {
  h.Ints({m.first, m.second, m.falling, m.jumping, m.jumpStarted, m.jumpLock, m.noGroundCount,
                         m.landingCell, m.prevLandingCell, m.dropFlag, m.graceCounter, m.cellUnder, m.wallSide,
                         m.screenLockX, m.screenLockY, m.lockedLeft, m.lockedTop});
}

void HashParamChanges(cStateHasher& h, const ParamChangeList& list) {
  h.Count(list.size());
  for (const ParamChangeRecord& r : list)
    for (std::int32_t v : r) h.Add(v);
}

// HashField overloads are picked by member type when MemberHasher visits a member. Lists put their
// count before their contents.
void HashField(cStateHasher& h, const std::vector<cChara*>& targets) {
  h.Count(targets.size());
  for (const cChara* t : targets) h.Add(IdOf(t));
}
void HashField(cStateHasher& h, cChara* link) { h.Add(IdOf(link)); }
void HashField(cStateHasher& h, const std::vector<CharaRef>& refs) {
  h.Count(refs.size());
  for (const CharaRef& r : refs) {
    h.Add(IdOf(r.chara));
    h.Add(r.slot);
  }
}
void HashField(cStateHasher& h, const ShotLinkList& links) {
  h.Count(links.size());
  for (const ShotLink& l : links) {
    h.Add(IdOf(l.shot));
    h.Add(l.kind);
  }
}
void HashField(cStateHasher& h, const std::vector<cRunFlow>& flows) {
  h.Count(flows.size());
  for (const cRunFlow& f : flows) HashState(h, f);
}
void HashField(cStateHasher& h, const std::list<KeyInvincibility>& list) {
  h.Count(list.size());
  for (const KeyInvincibility& k : list) {
    h.Add(k.key);
    h.Add(k.subSteps);
  }
}
void HashField(cStateHasher& h, const std::list<FlowAnime>& list) {
  h.Count(list.size());
  for (const FlowAnime& a : list) {
    HashState(h, a.player);
    h.Add(a.timed);
    h.Add(a.timeLeft);
    h.Add(a.commandFrames);
    h.Add(a.key);
    h.Add(a.paused);
  }
}
void HashField(cStateHasher& h, const std::list<std::int32_t>& list) {
  h.Count(list.size());
  for (std::int32_t v : list) h.Add(v);
}
// The queued flow changes go in by their count alone.
void HashField(cStateHasher& h, const std::vector<cEdCmd>& cmds) { h.Count(cmds.size()); }
void HashField(cStateHasher& h, const MotionState& m) { HashMotion(h, m); }
void HashField(cStateHasher& h, const CharaBox& b) { HashBox(h, b); }
void HashField(cStateHasher& h, const ParamChangeList& list) { HashParamChanges(h, list); }
void HashField(cStateHasher& h, const cCharaEffectAnim& e) { HashState(h, static_cast<const CharaEffectParam&>(e)); }
void HashField(cStateHasher& h, const cEdChara& d) { HashState(h, d); }
void HashField(cStateHasher& h, const cItem& item) { HashState(h, item); }
void HashField(cStateHasher& h, const cAnimPattern& a) { HashState(h, a); }
// Of an item's definition copy only what the pick-up tests read.
void HashField(cStateHasher& h, const cEdItem& d) { h.Ints({d.hidden, d.pickUpKind}); }
// Any member type without its own overload goes straight to cStateHasher::Add.
template <class T>
void HashField(cStateHasher& h, const T& value) {
  h.Add(value);
}

// Gives the number of int32 slots a member takes in Ints: an array's extent, otherwise 1. For
// example, int[3] gives 3.
template <class T>
constexpr std::size_t IntsIn() {
  if constexpr (std::is_array_v<T>)
    return std::extent_v<T>;
  else
    return 1;
}
// Recovers the member type T from a pointer-to-member type T C::*, to size the Ints buffer.
template <class P>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
  using type = T;
};

// Hashes the members a class lists (chara/member_visit.h), links by id.
template <class T>
class MemberHasher {
 public:
  // Holds references only, so it must not outlive the hasher or the object.
  MemberHasher(cStateHasher& h, const T& object) : h_(h), object_(object) {}
  template <class M>
  void operator()(M m) {
    // Members whose visit tag is not kHashed are skipped at compile time.
    if constexpr (member_visit::kHashed<M>) HashField(h_, object_.*member_visit::Pointer(m));
  }
  template <class... M>
  void Ints(M... m) {
    // The buffer size is the compile-time sum of slots. For example, an int, an int[2] and a
    // pointer give 4.
    std::int32_t values[(IntsIn<typename MemberOf<decltype(member_visit::Pointer(m))>::type>() + ...)];
    std::int32_t* out = values;
    (Put(out, object_.*member_visit::Pointer(m)), ...);
    h_.Ints(values, std::size(values));
  }

 private:
  template <class V>
  static void Put(std::int32_t*& out, const V& value) {
    // Arrays go in element by element, pointers as IdOf, and everything else cast to int32.
    if constexpr (std::is_array_v<V>) {
      for (const auto& v : value) *out++ = v;
    } else if constexpr (std::is_pointer_v<V>) {
      *out++ = IdOf(value);
    } else {
      *out++ = static_cast<std::int32_t>(value);
    }
  }
  cStateHasher& h_;
  const T& object_;
};

template <class T>
void HashOwnMembers(cStateHasher& h, const T& object) {
  MemberHasher<T> hasher(h, object);
  // Links go in before state. Derived HashState overloads hash their base first, so member order
  // is part of the digest.
  T::VisitLinks(hasher);
  T::VisitState(hasher);
}

// A large array that seldom changes (the map, the switches, the variables)
// goes in as its size and its own digest, the same function over its
// words; the digest is worked out again only when the array's words differ
// from the copy kept with it.
class ArrayDigest {
 public:
  template <class T>
  void Add(cStateHasher& h, const std::vector<T>& values) {
    // The cached bytes are the vector's raw storage, so only integral element types are allowed.
    static_assert(std::is_integral_v<T>);
    Add(h, values.data(), values.size() * sizeof(T), [&](cStateHasher& d) { d.Add(values); });
  }
  // `fill` feeds the words whose bytes `data` holds.
  template <class Fill>
  void Add(cStateHasher& h, const void* data, std::size_t bytes, const Fill& fill) {
    const auto* p = static_cast<const unsigned char*>(data);
    // The digest is recomputed when there is none yet, when the byte count changed, or when any
    // byte differs. The memcmp is skipped when the size is 0.
    if (!valid_ || copy_.size() != bytes || (bytes != 0 && std::memcmp(copy_.data(), p, bytes) != 0)) {
      copy_.assign(p, p + bytes);
      cStateHasher d;
      fill(d);
      digest_ = d.Value();
      valid_ = true;
    }
    // The count is in bytes, not elements: a 100-entry int32 array adds 400.
    h.Count(bytes);
    h.Word(digest_);
  }

 private:
  std::vector<unsigned char> copy_;
  std::uint64_t digest_ = 0;
  bool valid_ = false;
};

// One cache per array kind. cellWords is scratch storage kept so the map's word buffer is reused
// from frame to frame.
struct ArrayDigests {
  ArrayDigest cells, switches, variables, stageVariables;
  std::vector<std::uint64_t> cellWords;
};
ArrayDigests& Digests() {
  // Each thread keeps its own caches, matching the thread-local hasher in HashStage.
  thread_local ArrayDigests digests;
  return digests;
}

}  // namespace

// Only the pattern count and the play position go in, not the patterns themselves.
void HashState(cStateHasher& h, const cAnimPattern& a) {
  h.Count(a.Patterns().size());
  h.Add(a.CurrentPattern());
  h.Add(a.CurrentStep());
  h.Add(a.StepCounter());
}

void HashState(cStateHasher& h, const cStageObj& o) { HashOwnMembers(h, o); }

// A long flow holds tens of thousands of instances: their words go in as
// one run, the same words in the same order as one Add or Ints each.
void HashState(cStateHasher& h, const cRunCmd& c, bool done) {
  using H = cStateHasher;
  // IntPair packs two ints into one word and DoubleWord takes a double's word. The done flag
  // shares a word with nTime, and lpCmd counts only by whether it is set.
  const std::uint64_t words[] = {
      c.lpCmd != nullptr ? 1u : 0u,
      H::IntPair(done ? 1 : 0, c.nTime),
      H::IntPair(c.nRest, c.nCount),
      H::IntPair(c.bStarted, c.nDirection),
      H::IntPair(c.nOffsetX, c.nOffsetY),
      H::DoubleWord(c.dSpeed),
      H::DoubleWord(c.dMaxSpeed),
      H::IntPair(c.nAngle, c.nRadius),
      H::IntPair(c.nStartAngle, c.nEndAngle),
      H::DoubleWord(c.dVx),
      H::DoubleWord(c.dVy),
      H::DoubleWord(c.dJumpSpeed),
      H::DoubleWord(c.dAngleAcc[0]),
      H::DoubleWord(c.dAngleAcc[1]),
      H::IntPair(c.nFaceResult, c.nPrevFacing),
      c.trail.size(),
  };
  h.Words(words, std::size(words));
  for (const TrailPoint& p : c.trail) {
    h.Add(p.x);
    h.Add(p.y);
  }
}

void HashState(cStateHasher& h, const cRunFlow& f) {
  h.Ints({f.nIndex, f.nKey, f.lpFlow != nullptr, f.bCondLatch, static_cast<std::int32_t>(f.vecKeyCond.size()),
          f.bKeyOn, f.bKeyLatch});
  h.Count(f.vecCmd.size());
  // Each command's done flag comes from the flow itself (IsDone).
  for (const cRunCmd& c : f.vecCmd) HashState(h, c, f.IsDone(c));
  h.Count(f.vecAnimSched.size());
  for (const AnimSchedule& s : f.vecAnimSched)
    h.Ints({s.startTime, s.startTimeCopy, s.anime, s.startOffset, s.length, s.commandFrames, s.hold});
  h.Ints({f.bRun, f.bPause, f.bDelete, f.bRemove, f.nCmdPos, f.nElapsed, f.nInputDir, f.bFired,
                         f.bStarted, f.bAfterMsg, f.bBreak, f.bInstantRun});
  HashParamChanges(h, f.paramChanges);
}

void HashState(cStateHasher& h, const CharaEffectParam& e) {
  h.Add(e.number);
  h.Ints({e.variant, e.mode, e.repeat, e.reservedCounter});
  h.Add(e.start);
  h.Add(e.end);
  h.Add(e.current);
  h.Add(e.step);
  h.Add(e.counter);
  h.Add(e.duration);
  h.Add(e.work1);
  h.Add(e.work2);
}

void HashState(cStateHasher& h, const cEdChara& d) {
  h.Ints({d.facing, d.graphic, d.sheet, d.column, d.animeSet, d.z, d.transparent, d.appearEffect, d.defeatEffect,
          d.op, d.inputNumber, d.group, d.charaId, d.flying, d.fixedFacing, d.invincible, d.blockChara, d.size,
          d.scrollSync, d.sightShape, d.sightRange, d.maxHp, d.maxSp, d.stopEase, d.hitRange, d.bodyPower,
          d.bodyImpact, d.hitEffect, d.defence, d.impactResist, d.score, d.activationOn, d.activationSwitch,
          d.activityRange, d.stayActive, d.x, d.y, static_cast<std::int32_t>(d.extra)});
  // The flows of a definition go in by count only.
  h.Count(d.flows.size());
}

void HashState(cStateHasher& h, const cChara& c) {
  // A cChara goes in as its stage object part and then its own members. cCpuChara and cHero add
  // theirs after that.
  HashState(h, static_cast<const cStageObj&>(c));
  HashOwnMembers(h, c);
}

void HashState(cStateHasher& h, const cItem& item) {
  HashState(h, static_cast<const cStageObj&>(item));
  HashOwnMembers(h, item);
}

void HashState(cStateHasher& h, const cCpuChara& c) {
  HashState(h, static_cast<const cChara&>(c));
  HashOwnMembers(h, c);
}

void HashState(cStateHasher& h, const cHero& c) {
  HashState(h, static_cast<const cChara&>(c));
  HashOwnMembers(h, c);
}

void HashState(cStateHasher& h, const cShot& s) {
  HashState(h, static_cast<const cStageObj&>(s));
  HashOwnMembers(h, s);
}

void HashState(cStateHasher& h, const cScrollAxis& a) {
  h.Add(a.position);
  h.Ints({a.atEdge, a.axisIndex, a.viewSize, a.minimum, a.maximum, a.base, a.limit, a.margin,
                         a.objectBound, a.cellCount, a.pitch, a.shift});
  h.Add(a.autoSpeed);
  h.Add(a.autoScroll);
}

void HashState(cStateHasher& h, const cLiveMap& map) {
  h.Add(map.m_nColumns);
  h.Add(map.m_nRows);
  h.Add(map.m_nShift);
  h.Add(map.m_nPitch);
  // Columns, rows, shift and pitch go in directly, then the cells through the cell cache.
  h.Count(map.m_vecCells.size());
  // One word a cell: the block number's 32 bits, the latch above them.
  std::vector<std::uint64_t>& words = Digests().cellWords;
  words.resize(map.m_vecCells.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    const cMapCell& cell = map.m_vecCells[i];
    // For example, block 5 with latch 1 becomes 0x100000005. A negative block keeps its 32 bits
    // through the uint32 cast.
    words[i] = static_cast<std::uint32_t>(cell.block) | static_cast<std::uint64_t>(cell.latch) << 32;
  }
  // The cache compares the words' 8 bytes each and, when they changed, feeds the words one by one
  // in cell order.
  Digests().cells.Add(h, words.data(), words.size() * sizeof(std::uint64_t), [&](cStateHasher& d) {
    for (std::uint64_t w : words) d.Word(w);
  });
}

void HashState(cStateHasher& h, const cEffectObj& e) {
  h.Add(e.effectNumber);
  h.Add(e.x);
  h.Add(e.y);
  h.Add(e.width);
  h.Add(e.height);
  h.Add(e.scaled);
  HashState(h, e.animation);
  h.Add(e.modal);
}

void HashState(cStateHasher& h, const cPictureObj& p) {
  h.Add(p.pictureNumber);
  h.Ints({p.positionKind, p.blockX, p.blockY, p.offsetX, p.offsetY, p.width, p.height, p.scaled, p.layer,
                p.closeMode, p.charaId, p.framesLeft, p.modal, p.screenFixed, p.hasId, p.id});
}

void HashState(cStateHasher& h, const cMsgWnd& w) {
  h.Add(w.kind);
  h.Add(w.text);
  h.Ints({w.iconSheet, w.iconCell, w.iconRow, w.positionKind, w.blockX, w.blockY, w.offsetX, w.offsetY,
                w.keepOnScreen, w.closeMode, w.screenFixed, w.hasId, w.id, w.charaId, w.framesLeft, w.modal});
}

void HashState(cStateHasher& h, const ScrEffectParam& e) {
  h.Ints({e.number, e.variant, e.mode, e.repeat, e.reservedCounter});
  h.Add(e.current);
  h.Add(e.shake);
  h.Add(e.step);
  h.Ints({e.work1, e.work2, e.fixed});
  h.Add(e.counter);
  h.Add(e.duration);
}

void HashState(cStateHasher& h, const ScreenColourBlock& c) {
  h.Add(c.colourSet);
  h.Add(c.red);
  h.Add(c.green);
  h.Add(c.blue);
  h.Ints({c.strength, c.mode, c.duration, c.flash, c.flashCount, c.active, c.counter, c.cyclesDone,
                c.transparency});
  h.Add(c.prevRed);
  h.Add(c.prevGreen);
  h.Add(c.prevBlue);
  h.Add(c.prevStrength);
  h.Add(c.prevTransparency);
}

void HashState(cStateHasher& h, const cProgress& p) {
  // Switches and variables go through their caches, so an unchanged array costs one compare per
  // frame.
  Digests().switches.Add(h, p.m_vecSwitch);
  Digests().variables.Add(h, p.m_vecVariable);
  h.Add(p.m_nLivesLeft);
  h.Add(p.m_nPartScore);
  h.Add(p.m_nStageScore);
  h.Add(p.m_nTimeTally);
  h.Add(p.m_nClearTimeTally);
  h.Add(p.m_nHpTally);
  h.Add(p.m_nSpTally);
}

// Left out: the saved state and sub-state of the pause menu and the button
// gate (input handling that playback does not repeat), the banners, the
// changed-cell list (every toggling summon empties it first), and the
// next-part request, ranking places and result scores, which only the stage
// end reads after the last play frame.
void cSceneStage::HashCounters(cStateHasher& h) const {
  h.Add(m_nState);
  h.Add(m_nSubStep);
  h.Add(m_nStageChange);
  h.Add(m_nHeroCount);
  h.Add(m_nCurSubStep);
  h.Add(m_nSubStepTotal);
  h.Add(m_vecShotTest);
  h.Add(m_nTimeLeft);
  h.Add(m_bNoTimeLimit);
  h.Add(m_nFrameCount);
  h.Add(m_nPlayedFrames);
  h.Add(m_nPlayTime);
  h.Add(m_nSeed);
  h.Add(m_bDefeatCheck);
  // Stage variables go through their own cache, like the progress arrays.
  Digests().stageVariables.Add(h, m_vecStageVar);
  h.Add(m_vecAppearSwitch);
  h.Add(m_nNextCharaId);
  h.Add(m_nNextItemId);
  h.Add(m_nNextShotId);
  h.Add(m_bRemoveChara);
  h.Add(m_bRemoveBlockChara);
  h.Add(m_bRemoveItem);
  h.Add(m_nFramesSinceStart);
  h.Add(m_bStatusBar);
  h.Add(m_nWalkDepth);
  h.Add(m_bInHits);
}

std::uint64_t HashStage(const cSceneStage& scene) {
  // One buffer per thread, kept from frame to frame.
  thread_local cStateHasher h;
  // Reset clears what the previous frame left in the shared hasher.
  h.Reset();
  scene.HashCounters(h);
  h.Count(HeroVector.size());
  for (const cHero& hero : HeroVector) HashState(h, hero);
  h.Count(CharaList.size());
  for (const cCpuChara& c : CharaList) HashState(h, c);
  h.Count(scene.m_vecGroupObj.size());
  for (const auto& group : scene.m_vecGroupObj) {
    h.Count(group.size());
    // Group members go in by id only, since the objects themselves are hashed in the lists above.
    for (const cChara* c : group) h.Add(IdOf(c));
  }
  h.Count(ShotList.size());
  for (const cShot& shot : ShotList) HashState(h, shot);
  h.Count(scene.m_vecGroupShot.size());
  for (const auto& group : scene.m_vecGroupShot) {
    h.Count(group.size());
    for (const cShot* s : group) h.Add(IdOf(s));
  }
  h.Count(ItemList.size());
  for (const cItem& item : ItemList) HashState(h, item);
  HashState(h, LiveMap);
  HashState(h, scene.m_AxisX);
  HashState(h, scene.m_AxisY);
  h.Count(scene.m_lstEffect.size());
  for (const cEffectObj& e : scene.m_lstEffect) HashState(h, e);
  h.Count(scene.m_lstPicture.size());
  for (const cPictureObj& p : scene.m_lstPicture) HashState(h, p);
  h.Count(scene.m_lstMsgWnd.size());
  for (const cMsgWnd& w : scene.m_lstMsgWnd) HashState(h, w);
  HashState(h, static_cast<const ScrEffectParam&>(scene.m_ScrEffect));
  HashState(h, scene.m_ScreenColour);
  HashState(h, Progress);
  // The tick counter and the random state come last, so any difference in timing or random draws
  // changes the digest.
  h.Add(TickCounterCount());
  h.Add(platform::RandState());
  return h.Value();
}

// --- the per-frame line ------------------------------------------------------

namespace {

// read marks that the environment was consulted. owedFrame is -1 while no frame is owed.
// foreignBase is the count of other threads' random draws at the last hashed frame.
struct HashLog {
  bool read = false;
  std::FILE* file = nullptr;
  int owedFrame = -1;
  bool foreignBaseSet = false;
  std::uint64_t foreignBase = 0;
  int foreignFindings = 0;
};
HashLog hashLog;

void OpenLog() {
  hashLog.read = true;
  const char* path = std::getenv("QUILLMOTH_STATEHASH");
  // An unset or empty variable means no log. The file opens for appending, so repeated runs add to
  // it.
  if (path != nullptr && *path != '\0') hashLog.file = std::fopen(path, "a");
}

// Draws of other threads since the last hashed frame.
void CheckForeignDraws() {
  // All random draws minus this thread's draws gives other threads' total. The first call only
  // sets the base. For example, base 10 and now 13 logs 3 and counts one finding.
  const std::uint64_t foreign = platform::RandDrawsAll() - platform::RandDrawsHere();
  if (hashLog.foreignBaseSet && foreign != hashLog.foreignBase) {
    ++hashLog.foreignFindings;
    GameLogErr("err random numbers drawn by another thread during stage play: %llu",
               static_cast<unsigned long long>(foreign - hashLog.foreignBase));
  }
  hashLog.foreignBase = foreign;
  hashLog.foreignBaseSet = true;
}

}  // namespace

bool StateHashOn() {
  // Opens lazily on the first query. If fopen failed, logging stays off until
  // ReopenStateHashForTest.
  if (!hashLog.read) OpenLog();
  return hashLog.file != nullptr;
}

StateHashFrame::StateHashFrame(const cSceneStage& scene, int frameIndex) : scene_(scene) {
  if (!StateHashOn()) return;
  // Only records the frame owed, with negative indices clamped to 0. The hash is taken when the
  // object leaves scope, after the frame's work.
  hashLog.owedFrame = frameIndex < 0 ? 0 : frameIndex;
}

StateHashFrame::~StateHashFrame() {
  FlushStateHash(scene_);
}

void FlushStateHash(const cSceneStage& scene) {
  if (hashLog.owedFrame < 0) return;
  const int frame = hashLog.owedFrame;
  // The owed frame is cleared before writing, so a second flush for the same frame writes nothing.
  hashLog.owedFrame = -1;
  if (hashLog.file == nullptr) return;
  CheckForeignDraws();
  // Each line is the decimal frame number, a space and 16 hex digits. It is flushed at once, so
  // the file holds every line written before the program stops.
  std::fprintf(hashLog.file, "%d %016" PRIx64 "\n", frame, HashStage(scene));
  std::fflush(hashLog.file);
}

int ForeignRandFindings() { return hashLog.foreignFindings; }

void ReopenStateHashForTest() {
  if (hashLog.file != nullptr) std::fclose(hashLog.file);
  // Clears every field, including the findings count and the foreign base, then reads the
  // environment again.
  hashLog = HashLog{};
  OpenLog();
}
