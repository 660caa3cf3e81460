#include "stage/state_hash.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/anim_pattern.h"
#include "base/log.h"
#include "base/timing.h"
#include "chara/chara_world.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "chara/run_flow.h"
#include "data/database/effect_params.h"
#include "front/progress.h"
#include "platform/os/crt_rand.h"
#include "stage/effect_obj.h"
#include "stage/item.h"
#include "stage/live_map.h"
#include "stage/msg_wnd.h"
#include "stage/picture_obj.h"
#include "stage/play_objects.h"
#include "stage/scene_stage.h"
#include "stage/screen_colour.h"
#include "stage/scroll_axis.h"
#include "stage/shot.h"
#include "stage/stage_objects.h"

namespace {

int IdOf(const cStageObj* o) { return o ? o->id : -1; }

void HashBox(cStateHasher& h, const CharaBox& b) {
  h.Add(b.left);
  h.Add(b.top);
  h.Add(b.right);
  h.Add(b.bottom);
  for (std::int32_t v : {b.offsetX, b.offsetY, b.width, b.height, b.baseOffsetX, b.baseOffsetY, b.baseWidth,
                         b.baseHeight})
    h.Add(v);
}

void HashMotion(cStateHasher& h, const MotionState& m) {
  for (std::int32_t v : {m.first, m.second, m.falling, m.jumping, m.jumpStarted, m.jumpLock, m.noGroundCount,
                         m.landingCell, m.prevLandingCell, m.dropFlag, m.graceCounter, m.cellUnder, m.wallSide,
                         m.screenLockX, m.screenLockY, m.lockedLeft, m.lockedTop})
    h.Add(v);
}

void HashParamChanges(cStateHasher& h, const ParamChangeList& list) {
  h.Count(list.size());
  for (const ParamChangeRecord& r : list)
    for (std::int32_t v : r) h.Add(v);
}

}  // namespace

void HashState(cStateHasher& h, const cAnimPattern& a) {
  h.Count(a.Patterns().size());
  h.Add(a.CurrentPattern());
  h.Add(a.CurrentStep());
  h.Add(a.StepCounter());
}

void HashState(cStateHasher& h, const cStageObj& o) {
  h.Add(o.id);
  h.Add(o.life);
  h.Add(o.facing);
  h.Add(o.level);
  h.Add(o.sheetNumber);
  h.Add(o.sheetKind);
  HashState(h, o.anim);
  for (std::int32_t v : {o.screenLeft, o.screenTop, o.screenRight, o.screenBottom, o.drawInsetX, o.drawInsetY,
                         o.drawWidth, o.drawHeight, o.baseDrawInsetX, o.baseDrawInsetY, o.baseDrawWidth,
                         o.baseDrawHeight, o.spare1, o.controlKind, o.inputSlot, o.group})
    h.Add(v);
  h.Add(o.x);
  h.Add(o.y);
  h.Add(o.right);
  h.Add(o.bottom);
  for (std::int32_t v : {o.cellLeft, o.cellTop, o.cellRight, o.cellBottom}) h.Add(v);
  h.Add(o.vx);
  h.Add(o.vy);
  h.Add(o.pushVx);
  h.Add(o.pushVy);
  h.Add(o.deceleration);
  h.Add(o.spare2);
  for (std::int32_t v : {o.decelFlagX, o.decelFlagY, o.scrollFollower, o.judgeWidth, o.judgeHeight,
                         o.baseJudgeWidth, o.baseJudgeHeight, o.screenBound})
    h.Add(v);
  h.Add(o.blockMode);
  h.Add(o.present);
  h.Add(o.onScreen);
  h.Add(o.appearanceMet);
  h.Add(o.removed);
}

void HashState(cStateHasher& h, const cRunCmd& c) {
  h.Add(c.lpCmd != nullptr);
  for (std::int32_t v : {c.bDone, c.nTime, c.nRest, c.nCount, c.bStarted, c.nDirection, c.nOffsetX, c.nOffsetY})
    h.Add(v);
  h.Add(c.dSpeed);
  h.Add(c.dMaxSpeed);
  for (std::int32_t v : {c.nAngle, c.nRadius, c.nStartAngle, c.nEndAngle}) h.Add(v);
  h.Add(c.dVx);
  h.Add(c.dVy);
  h.Add(c.dJumpSpeed);
  h.Add(c.nFaceResult);
  h.Add(c.dAngleAcc);
  h.Add(c.nPrevFacing);
  h.Count(c.trail.size());
  for (const TrailPoint& p : c.trail) {
    h.Add(p.x);
    h.Add(p.y);
  }
}

void HashState(cStateHasher& h, const cRunFlow& f) {
  h.Add(f.nIndex);
  h.Add(f.nKey);
  h.Add(f.lpFlow != nullptr);
  h.Add(f.bCondLatch);
  h.Count(f.vecKeyCond.size());
  h.Add(f.bKeyOn);
  h.Add(f.bKeyLatch);
  h.Count(f.vecCmd.size());
  for (const cRunCmd& c : f.vecCmd) HashState(h, c);
  h.Count(f.vecAnimSched.size());
  for (const AnimSchedule& s : f.vecAnimSched)
    for (std::int32_t v : {s.startTime, s.startTimeCopy, s.anime, s.startOffset, s.length, s.commandFrames, s.hold})
      h.Add(v);
  for (std::int32_t v : {f.bRun, f.bPause, f.bDelete, f.bRemove, f.nCmdPos, f.nElapsed, f.nInputDir, f.bFired,
                         f.bStarted, f.bAfterMsg, f.bBreak, f.bInstantRun})
    h.Add(v);
  HashParamChanges(h, f.paramChanges);
}

void HashState(cStateHasher& h, const CharaEffectParam& e) {
  h.Add(e.number);
  for (int v : {e.variant, e.mode, e.repeat, e.reservedCounter}) h.Add(v);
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
  h.Add(d.facing);
  h.Add(d.graphic);
  h.Add(d.sheet);
  h.Add(d.column);
  h.Add(d.animeSet);
  h.Add(d.z);
  h.Add(d.transparent);
  h.Add(d.appearEffect);
  h.Add(d.defeatEffect);
  h.Add(d.op);
  h.Add(d.inputNumber);
  h.Add(d.group);
  h.Add(d.charaId);
  h.Add(d.flying);
  h.Add(d.fixedFacing);
  h.Add(d.invincible);
  h.Add(d.blockChara);
  h.Add(d.size);
  h.Add(d.scrollSync);
  h.Add(d.sightShape);
  h.Add(d.sightRange);
  h.Add(d.maxHp);
  h.Add(d.maxSp);
  h.Add(d.stopEase);
  h.Add(d.hitRange);
  h.Add(d.bodyPower);
  h.Add(d.bodyImpact);
  h.Add(d.hitEffect);
  h.Add(d.defence);
  h.Add(d.impactResist);
  h.Add(d.score);
  h.Add(d.activationOn);
  h.Add(d.activationSwitch);
  h.Add(d.activityRange);
  h.Add(d.stayActive);
  h.Add(d.x);
  h.Add(d.y);
  h.Add(d.extra);
  h.Count(d.flows.size());
}

void HashState(cStateHasher& h, const cChara& c) {
  HashState(h, static_cast<const cStageObj&>(c));
  h.Count(c.targets.size());
  for (const cChara* t : c.targets) h.Add(IdOf(t));
  h.Add(IdOf(c.parent));
  h.Count(c.backRefs.size());
  for (const CharaRef& r : c.backRefs) {
    h.Add(IdOf(r.chara));
    h.Add(r.slot);
  }
  h.Count(c.shotLinks.size());
  for (const ShotLink& l : c.shotLinks) {
    h.Add(IdOf(l.shot));
    h.Add(l.kind);
  }
  h.Add(c.relay);
  h.Add(c.relayKey);
  h.Add(c.flowSerial);
  h.Count(c.runFlows.size());
  for (const cRunFlow& f : c.runFlows) HashState(h, f);
  h.Add(c.vecSwitchRun);
  h.Add(c.vecSwitchEnd);
  h.Add(c.vecSwitchStart);
  h.Add(c.bSwitchEnd);
  h.Add(c.bFlowRemove);
  h.Add(c.flowBusy);
  h.Add(c.originX);
  h.Add(c.originY);
  h.Add(c.commandMoved);
  h.Add(c.knockVx);
  h.Add(c.knockVy);
  h.Add(c.knocked);
  h.Add(c.prevKnockVy);
  h.Add(c.frozen);
  HashMotion(h, c.motion);
  h.Add(c.defeated);
  h.Add(c.defeatCounter);
  for (std::int32_t v : {c.contactLeft, c.contactRight, c.contactAbove, c.contactBelow, c.pushedAside, c.riding,
                         c.riddenId})
    h.Add(v);
  h.Add(c.carrierBox);
  h.Add(c.spare3);
  h.Add(c.saved1);
  h.Add(c.saved2);
  h.Add(c.hp);
  h.Add(c.sp);
  h.Add(c.variables);
  h.Add(c.invincibleTimer);
  h.Count(c.keyInvincible.size());
  for (const KeyInvincibility& k : c.keyInvincible) {
    h.Add(k.key);
    h.Add(k.subSteps);
  }
  h.Count(c.flowAnimes.size());
  for (const FlowAnime& a : c.flowAnimes) {
    HashState(h, a.player);
    h.Add(a.timed);
    h.Add(a.timeLeft);
    h.Add(a.commandFrames);
    h.Add(a.key);
    h.Add(a.paused);
  }
  HashState(h, static_cast<const CharaEffectParam&>(c.drawEffect));
  for (std::int32_t v : {c.removalRequest, c.appeared, c.sightDistance, c.hidden}) h.Add(v);
  HashBox(h, c.bodyBox);
  HashBox(h, c.shotBox);
  h.Add(c.animeSet);
  HashState(h, c.def);
}

void HashState(cStateHasher& h, const cItem& item) {
  HashState(h, static_cast<const cStageObj&>(item));
  h.Add(item.def.hidden);
  h.Add(item.def.pickUpKind);
  h.Add(item.carried);
}

void HashState(cStateHasher& h, const cCpuChara& c) {
  HashState(h, static_cast<const cChara&>(c));
  h.Add(c.inRange);
  h.Add(c.awake);
  HashState(h, c.item);
  h.Add(c.rangeWidenedX);
  h.Add(c.rangeWidenedY);
  h.Add(c.activated);
  h.Add(c.spare4);
}

void HashState(cStateHasher& h, const cHero& c) {
  HashState(h, static_cast<const cChara&>(c));
  h.Add(c.jumpHold);
  h.Add(c.jumpReady);
  h.Add(c.jumpRelease);
  h.Add(c.floorAccelBase);
  h.Add(c.jumpDone);
  h.Add(c.spare5);
  h.Add(c.prevFacing);
  h.Add(c.savedBoxValid);
  h.Add(c.savedBox);
  h.Add(c.restoreRequest);
  h.Count(c.touchedItems.size());
  for (std::int32_t id : c.touchedItems) h.Add(id);
  h.Add(c.floorKind);
  h.Add(c.floorValue);
  h.Add(c.floorCount);
  h.Add(c.flagCell);
  h.Add(c.itemCellWait);
  h.Add(c.spare6);
  h.Add(c.frameCounter);
  HashBox(h, c.itemBox);
  h.Count(c.pendingFlowChanges.size());
  HashParamChanges(h, c.paramChanges);
}

void HashState(cStateHasher& h, const cShot& s) {
  HashState(h, static_cast<const cStageObj&>(s));
  for (std::int32_t v : {s.ownerId, s.projectile, s.rangeSteps, s.lifeSteps, s.motionStep, s.swordFrame}) h.Add(v);
  h.Add(s.acceleration);
  h.Add(s.homingSpeed);
  h.Add(s.baseVx);
  h.Add(s.baseVy);
  for (std::int32_t v : {s.accelerating, s.motionStart, s.motionEnd, s.motionDone}) h.Add(v);
  for (double v : {s.wavePhase, s.waveSpare, s.waveSin, s.waveCos, s.hitLeft, s.hitTop, s.hitRight, s.hitBottom})
    h.Add(v);
  for (std::int32_t v : {s.hitInsetX, s.hitInsetY, s.hitWidth, s.hitHeight, s.baseHitInsetX, s.baseHitInsetY,
                         s.baseHitWidth, s.baseHitHeight})
    h.Add(v);
  h.Add(s.hitList);
  h.Add(IdOf(s.targetLink));
  h.Add(IdOf(s.ownerLink));
  h.Add(s.consumed);
  h.Add(s.hitTrigger);
  h.Add(s.hitTriggerKey);
  h.Add(s.power);
  h.Add(s.impact);
  h.Add(s.hitEffect);
  h.Add(s.sizeFactor);
  h.Add(s.removeAfterHit);
  h.Add(s.pierceChara);
  h.Add(s.pierceBlock);
  h.Add(s.erasable);
  h.Add(s.eraseValue);
  h.Add(s.rewardKind);
  h.Add(s.rewardIndex);
}

void HashState(cStateHasher& h, const cScrollAxis& a) {
  h.Add(a.position);
  for (std::int32_t v : {a.atEdge, a.axisIndex, a.viewSize, a.minimum, a.maximum, a.base, a.limit, a.margin,
                         a.objectBound, a.cellCount, a.pitch, a.shift})
    h.Add(v);
  h.Add(a.autoSpeed);
  h.Add(a.autoScroll);
}

void HashState(cStateHasher& h, const cLiveMap& map) {
  h.Add(map.m_nColumns);
  h.Add(map.m_nRows);
  h.Add(map.m_nShift);
  h.Add(map.m_nPitch);
  h.Count(map.m_vecCells.size());
  for (const cMapCell& cell : map.m_vecCells) {
    h.Add(cell.block);
    h.Add(cell.latch);
  }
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
  for (int v : {p.positionKind, p.blockX, p.blockY, p.offsetX, p.offsetY, p.width, p.height, p.scaled, p.layer,
                p.closeMode, p.charaId, p.framesLeft, p.modal, p.screenFixed, p.hasId, p.id})
    h.Add(v);
}

void HashState(cStateHasher& h, const cMsgWnd& w) {
  h.Add(w.kind);
  h.Add(w.text);
  for (int v : {w.iconSheet, w.iconCell, w.iconRow, w.positionKind, w.blockX, w.blockY, w.offsetX, w.offsetY,
                w.keepOnScreen, w.closeMode, w.screenFixed, w.hasId, w.id, w.charaId, w.framesLeft, w.modal})
    h.Add(v);
}

void HashState(cStateHasher& h, const ScrEffectParam& e) {
  for (int v : {e.number, e.variant, e.mode, e.repeat, e.reservedCounter}) h.Add(v);
  h.Add(e.current);
  h.Add(e.shake);
  h.Add(e.step);
  for (int v : {e.work1, e.work2, e.fixed}) h.Add(v);
  h.Add(e.counter);
  h.Add(e.duration);
}

void HashState(cStateHasher& h, const ScreenColourBlock& c) {
  h.Add(c.colourSet);
  h.Add(c.red);
  h.Add(c.green);
  h.Add(c.blue);
  for (int v : {c.strength, c.mode, c.duration, c.flash, c.flashCount, c.active, c.counter, c.cyclesDone,
                c.transparency})
    h.Add(v);
  h.Add(c.prevRed);
  h.Add(c.prevGreen);
  h.Add(c.prevBlue);
  h.Add(c.prevStrength);
  h.Add(c.prevTransparency);
}

void HashState(cStateHasher& h, const cProgress& p) {
  h.Add(p.m_vecSwitch);
  h.Add(p.m_vecVariable);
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
  h.Add(m_vecStageVar);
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
  cStateHasher h;
  scene.HashCounters(h);
  h.Count(HeroVector.size());
  for (const cHero& hero : HeroVector) HashState(h, hero);
  h.Count(CharaList.size());
  for (const cCpuChara& c : CharaList) HashState(h, c);
  h.Count(scene.m_vecGroupObj.size());
  for (const auto& group : scene.m_vecGroupObj) {
    h.Count(group.size());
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
  h.Add(TickCounterCount());
  h.Add(platform::RandState());
  return h.Value();
}

// --- the per-frame line ------------------------------------------------------

namespace {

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
  if (path != nullptr && *path != '\0') hashLog.file = std::fopen(path, "a");
}

// Draws of other threads since the last hashed frame.
void CheckForeignDraws() {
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
  if (!hashLog.read) OpenLog();
  return hashLog.file != nullptr;
}

StateHashFrame::StateHashFrame(const cSceneStage& scene, int frameIndex) : scene_(scene) {
  if (!StateHashOn()) return;
  hashLog.owedFrame = frameIndex < 0 ? 0 : frameIndex;
}

StateHashFrame::~StateHashFrame() {
  FlushStateHash(scene_);
}

void FlushStateHash(const cSceneStage& scene) {
  if (hashLog.owedFrame < 0) return;
  const int frame = hashLog.owedFrame;
  hashLog.owedFrame = -1;
  if (hashLog.file == nullptr) return;
  CheckForeignDraws();
  std::fprintf(hashLog.file, "%d %016" PRIx64 "\n", frame, HashStage(scene));
  std::fflush(hashLog.file);
}

int ForeignRandFindings() { return hashLog.foreignFindings; }

void ReopenStateHashForTest() {
  if (hashLog.file != nullptr) std::fclose(hashLog.file);
  hashLog = HashLog{};
  OpenLog();
}
