#include "stage/state_hash.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "chara/chara_world.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "front/progress.h"
#include "platform/os/crt_rand.h"
#include "stage/item.h"
#include "stage/live_map.h"
#include "stage/play_objects.h"
#include "stage/scene_stage.h"
#include "stage/scroll_axis.h"
#include "stage/shot.h"
#include "stage/stage_objects.h"

namespace {
int IdOf(const cChara* c) { return c ? c->id : -1; }
}  // namespace

void HashState(cStateHasher& h, const cStageObj& o) {
  h.Add(o.id);
  h.Add(o.life);
  h.Add(o.facing);
  h.Add(o.level);
  h.Add(o.sheetNumber);
  h.Add(o.sheetKind);
  h.Add(o.anim.CurrentPattern());
  h.Add(o.anim.CurrentStep());
  h.Add(o.controlKind);
  h.Add(o.group);
  h.Add(o.x);
  h.Add(o.y);
  h.Add(o.right);
  h.Add(o.bottom);
  h.Add(o.vx);
  h.Add(o.vy);
  h.Add(o.pushVx);
  h.Add(o.pushVy);
  h.Add(o.deceleration);
  h.Add(o.decelFlagX);
  h.Add(o.decelFlagY);
  h.Add(o.judgeWidth);
  h.Add(o.judgeHeight);
  h.Add(o.screenBound);
  h.Add(o.blockMode);
  h.Add(o.present);
  h.Add(o.onScreen);
  h.Add(o.appearanceMet);
  h.Add(o.removed);
}

void HashState(cStateHasher& h, const cChara& c) {
  HashState(h, static_cast<const cStageObj&>(c));
  for (const cChara* t : c.targets) h.Add(IdOf(t));
  h.Add(IdOf(c.parent));
  h.Add(c.relay);
  h.Add(c.relayKey);
  h.Add(c.flowSerial);
  h.Add(c.runFlows.size());
  h.Add(c.vecSwitchRun);
  h.Add(c.vecSwitchEnd);
  h.Add(c.vecSwitchStart);
  h.Add(c.commandMoved);
  h.Add(c.knockVx);
  h.Add(c.knockVy);
  h.Add(c.knocked);
  h.Add(c.prevKnockVy);
  h.Add(c.frozen);
  const MotionState& m = c.motion;
  for (std::int32_t v : {m.falling, m.jumping, m.jumpStarted, m.jumpLock, m.noGroundCount, m.landingCell,
                         m.prevLandingCell, m.cellUnder, m.wallSide, m.dropFlag, m.graceCounter})
    h.Add(v);
  h.Add(c.defeated);
  h.Add(c.contactLeft);
  h.Add(c.contactRight);
  h.Add(c.contactAbove);
  h.Add(c.contactBelow);
  h.Add(c.pushedAside);
  h.Add(c.riding);
  h.Add(c.riddenId);
  for (double v : c.carrierBox) h.Add(v);
  for (double v : c.saved2) h.Add(v);
  h.Add(c.hp);
  h.Add(c.sp);
  h.Add(c.variables);
  h.Add(c.invincibleTimer);
  h.Add(c.keyInvincible.size());
  for (const KeyInvincibility& k : c.keyInvincible) {
    h.Add(k.key);
    h.Add(k.subSteps);
  }
  h.Add(c.removalRequest);
  h.Add(c.hidden);
  h.Add(c.animeSet);
}

void HashState(cStateHasher& h, const cCpuChara& c) {
  HashState(h, static_cast<const cChara&>(c));
  h.Add(c.inRange);
  h.Add(c.awake);
  h.Add(c.activated);
}

void HashState(cStateHasher& h, const cHero& c) {
  HashState(h, static_cast<const cChara&>(c));
  h.Add(c.jumpHold);
  h.Add(c.jumpReady);
  h.Add(c.jumpRelease);
  h.Add(c.prevFacing);
  h.Add(c.touchedItems.size());
  for (std::int32_t id : c.touchedItems) h.Add(id);
  h.Add(c.floorKind);
  h.Add(c.floorValue);
  h.Add(c.floorCount);
  h.Add(c.flagCell);
  h.Add(c.itemCellWait);
  h.Add(c.frameCounter);
}

void HashState(cStateHasher& h, const cItem& item) {
  HashState(h, static_cast<const cStageObj&>(item));
  h.Add(item.carried);
}

void HashState(cStateHasher& h, const cShot& shot) {
  HashState(h, static_cast<const cStageObj&>(shot));
  h.Add(shot.ownerId);
  h.Add(shot.projectile);
  h.Add(shot.consumed);
  h.Add(shot.hitList);
}

void HashState(cStateHasher& h, const cScrollAxis& axis) {
  h.Add(axis.position);
  h.Add(axis.atEdge);
  h.Add(axis.minimum);
  h.Add(axis.maximum);
  h.Add(axis.autoSpeed);
  h.Add(axis.autoScroll);
}

void cSceneStage::HashCounters(cStateHasher& h) const {
  h.Add(m_nState);
  h.Add(m_nSubStep);
  h.Add(m_nSavedState);
  h.Add(m_nSavedSubStep);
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
  h.Add(m_bButtonGate.load());
  h.Add(m_bDefeatCheck);
  h.Add(m_vecStageVar);
  h.Add(m_vecAppearSwitch);
  h.Add(m_nNextCharaId);
  h.Add(m_nNextItemId);
  h.Add(m_nNextShotId);
  h.Add(m_bRemoveChara);
  h.Add(m_bRemoveBlockChara);
  h.Add(m_bRemoveItem);
  h.Add(m_vecChangedCell);
  h.Add(m_nFramesSinceStart);
}

std::uint64_t HashStage(const cSceneStage& scene) {
  cStateHasher h;
  scene.HashCounters(h);
  HashState(h, AxisX());
  HashState(h, AxisY());
  h.Add(LiveMap.m_vecCells.size());
  for (const cMapCell& cell : LiveMap.m_vecCells) {
    h.Add(cell.block);
    h.Add(cell.latch);
  }
  for (const cHero& hero : HeroVector) HashState(h, hero);
  for (const cCpuChara& c : CharaList) HashState(h, c);
  for (const cItem& item : ItemList) HashState(h, item);
  for (const cShot& shot : ShotList) HashState(h, shot);
  h.Add(Progress.m_vecSwitch);
  h.Add(Progress.m_vecVariable);
  h.Add(platform::RandState());
  return h.Value();
}

void WriteStateHash(const cSceneStage& scene) {
  const char* path = std::getenv("QUILLMOTH_STATEHASH");
  if (path == nullptr || *path == '\0') return;
  std::FILE* file = std::fopen(path, "a");
  if (file == nullptr) return;
  std::fprintf(file, "%d %016" PRIx64 "\n", scene.FrameCount(), HashStage(scene));
  std::fclose(file);
}
