// One play frame: the quit check, the pause key, the replay keys, the
// frame's input, the play-time and time-limit counters, then N logic
// sub-steps that move every object and resolve every collision, contact and
// death, and last the drawing. A frame that ends early is not drawn.
#include <climits>

#include "kit/input.h"
#include "base/game_messages.h"
#include "base/checked_at.h"
#include "base/log.h"
#include "base/shell_state.h"
#include "base/timing.h"
#include "chara/chara_ids.h"
#include "chara/chara_math.h"
#include "chara/chara_world.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "records/progress.h"
#include "records/replay.h"
#include "records/replay_keys.h"
#include "records/shell_queries.h"
#include "platform/os/messages.h"
#include "stage/crowd_index.h"
#include "stage/cond_check.h"
#include "chara/item.h"
#include "data/system/stage_settings.h"
#include "data/event/flow_trigger.h"
#include "stage/play_objects.h"
#include "stage/scene_stage.h"
#include "chara/shot.h"
#include "chara/sound_requests.h"
#include "stage/stage_objects.h"
#include "stage/state_hash.h"

namespace {
constexpr int kNoLifeLimit = 2147483647;
constexpr int kPlayTimeCap = 599999;

bool HeroDying() {
  const cHero* hero = StageHero();
  return hero == nullptr || hero->defeated != 0;
}

bool Crushed(const cChara& c) {
  return (c.contactLeft && c.contactRight) || (c.contactAbove && c.contactBelow);
}
}  // namespace

void cSceneStage::CountPlayTime() {
  if (m_nPlayTime >= kPlayTimeCap) return;
  if (m_nPlayedFrames < INT_MAX) m_nPlayedFrames += 1;
  const long long time = static_cast<long long>(m_nPlayedFrames) * 100 / 60;
  m_nPlayTime = time > kPlayTimeCap ? kPlayTimeCap : static_cast<int>(time);
}

int cSceneStage::CountDownTime(int step) {
  if (m_bNoTimeLimit) return 0;
  if (TickCounter(1, 60) == 0) return 0;
  const long long left = static_cast<long long>(m_nTimeLeft) + step;
  if (left >= 1000) {
    m_nTimeLeft = 999;
    return 0;
  }
  if (left <= 0) {
    m_nTimeLeft = 0;
    return 1;
  }
  m_nTimeLeft = static_cast<int>(left);
  return 0;
}

// The hero's defeat after its death was decided: sound 8, the defeat, and
// the stage end when the defeat ended the stage.
void cSceneStage::HeroDeathEnding() {
  SendSoundRequest(8);
  cHero* hero = StageHero();
  if (hero != nullptr && hero->Defeat() == 1) {
    EndStage();
    m_nState = 4;
  }
}

void cSceneStage::StatePlay() {
  if (m_bClosing) {
    PostMessageA(g_hwnd.load(), WM_CLOSE, 0, 0);
    return;
  }
  if (CheckPauseKey() == 1) {
    m_nSubStep = 0;
    m_nState = 3;
    return;
  }
  if (PollReplaySaveKeys()) return;
  if (m_nFrameCount < INT_MAX) m_nFrameCount += 1;

  cInput& input = CheckedAt(InputVector, 0);
  if (IsPlayback()) {
    input.ClearDirection();
    input.ClearButtons();
    std::uint16_t direction = 0, buttons = 0;
    if (Replay.PlayFrame(direction, buttons) != 0) {
      Progress.RestoreVariables(1);
      SetStage(1, 1);
      m_nState = 1;
      return;
    }
    input.m_wDirection = direction;
    input.m_wButtons = buttons;
    input.m_nKeypad = KeyBitsToKeypad(direction);
    input.PushHistory();
    input.RecordSequences();
  } else {
    if (input.m_wButtons == 0)
      m_bButtonGate = 0;
    else if (m_bButtonGate)
      input.m_wButtons = 0;
    input.PushHistory();
    input.RecordSequences();
    if (settings::ReplayRecording()) Replay.RecordFrame(input.m_wDirection, input.m_wButtons);
  }

  // From here on the frame owes its state-hash line, whichever way it ends.
  StateHashFrame hashLine(*this, m_nFrameCount - 1);
  CountPlayTime();
  if (CountDownTime(-1) == 1 && !HeroDying()) {
    HeroDeathEnding();
    return;
  }

  if (cHero* hero = StageHero()) {
    hero->ResetTriggerOnce();
    hero->motion.screenLockX = hero->motion.screenLockY = 0;
  }
  for (cCpuChara& c : CharaList) {
    if (c.removed) continue;
    if (!c.defeated) c.ResetTriggerOnce();
    c.motion.screenLockX = c.motion.screenLockY = 0;
  }

  {
    // One table of ids for the frame's sub-steps: it is filed afresh only
    // after a sub-step erased characters.
    cCharaIds::Session ids(CharaList);
    for (int c = 1; c <= LiveStageValues().subSteps; ++c) {
      if (RunSubStep(c) != 0) return;
    }
  }
  Draw(1, 0, 1, 1);
}

// 1 when the frame must end.
int cSceneStage::RunSubStep(int c) {
  WalkGuard guard(*this);
  // Opened here too for a sub-step run on its own; the purge at the guard's
  // end reports the erased characters to it.
  cCharaIds::Session ids(CharaList);
  m_nCurSubStep = c;
  m_nSubStepTotal = WrapAdd(m_nSubStepTotal, 1);
  UpdateAppearance();
  const bool heroDying = HeroDying();

  // One walk for the life countdown and the sub-step's start: a removal
  // only marks the character and unlinks it, and the start touches nothing
  // but the character's own counters, contacts and saved box, so each
  // character ends as it would after two walks.
  for (cCpuChara& ch : CharaList) {
    if (ch.removed) continue;
    if (!heroDying && !ch.defeated && ch.life != kNoLifeLimit) {
      ch.life = ch.life > INT_MIN ? ch.life - 1 : -1;
      if (ch.life < 0) {
        RemoveChara(ch);
        continue;
      }
    }
    ch.TickInvincible();
    ch.ClearContacts();
    ch.SavePosition();
  }
  if (!heroDying) {
    for (cItem& item : ItemList) {
      if (item.removed || item.life == kNoLifeLimit) continue;
      item.life = item.life > INT_MIN ? item.life - 1 : -1;
      if (item.life < 0) RemoveItem(item);
    }
  }
  cHero* hero = StageHero();
  if (hero != nullptr) {
    hero->TickInvincible();
    hero->ClearContacts();
    hero->SavePosition();
    hero->SaveDirection();
    hero->SaveLandingCell();
  }

  AxisX().Step();
  AxisY().Step();

  if (!HeroDying()) {
    if (PassBlockCharas() != 0) return 1;
  }
  if (!HeroDying() && hero != nullptr) {
    if (HeroStep(*hero) != 0) return 1;
  }
  if (!HeroDying()) {
    if (PassOtherCharas() != 0) return 1;
  }
  StepShots(c);
  if (c == 1 && !HeroDying()) RemoveOutOfRange();
  if (!HeroDying() && hero != nullptr) {
    int r = TakeBlockItem(*hero);
    if (r == 0) r = ResolveHits();
    if (FrameEndingResult(r)) return 1;
  }
  if (!HeroDying() && hero != nullptr) {
    if (FrameEndingResult(CheckItemPickup(*hero))) return 1;
  }
  return 0;
}

// Results 1 (the stage ends) and 2 (the hero dies) of block items, hits and
// pick-ups end the frame.
bool cSceneStage::FrameEndingResult(int result) {
  if (result == 1) {
    EndStage();
    m_nState = 4;
    return true;
  }
  if (result == 2) {
    HeroDeathEnding();
    return true;
  }
  return false;
}

// A character's flows reported its death: the defeat rule, then the setting
// that keeps defeated characters on the stage. 1 when the frame ends.
int cSceneStage::FlowDeath(cCpuChara& ch) {
  const int result = ApplyCharaDefeat(ch, CharaList);
  if (settings::KeepDefeatedCharas()) {
    if (result == 1)
      RemoveChara(ch);
    else
      SendSoundRequest(9);
  } else {
    RemoveChara(ch);
  }
  return result != 0 ? 1 : 0;
}

// Killed by a deadly block, a fall or a crush: sound 9 and the defeat rule
// whatever the setting; the character stays, dying.
int cSceneStage::HardDeath(cCpuChara& ch) {
  SendSoundRequest(9);
  const int result = ApplyCharaDefeat(ch, CharaList);
  if (result == 1) {
    RemoveChara(ch);
    return 1;
  }
  return result != 0 ? 1 : 0;
}

// A computer character's move of one sub-step against the map: whether a
// deadly block or a fall killed it and whether it left the stage area.
cSceneStage::MoveOutcome cSceneStage::MoveAndCollide(cCpuChara& ch) {
  MoveOutcome out;
  if (ch.MoveX() == 4) out.leaves = true;
  if (CollideX(ch) == 2) out.killed = true;
  ch.ApplyGravity();
  const int moveY = ch.MoveY();
  if (moveY == 7) out.killed = true;
  if (moveY == 8) out.leaves = true;
  if (CollideY(ch) == 2) out.killed = true;
  return out;
}

// Killed: its defeat; left the area: removed without one; else the
// knock-back decays. 1 when the frame ends.
int cSceneStage::SettleMove(cCpuChara& ch, bool killed, bool leaves) {
  if (killed) return HardDeath(ch);
  if (leaves) {
    RemoveChara(ch);
  } else {
    ch.DecayImpactX();
    ch.DecayImpactY();
  }
  return 0;
}

int cSceneStage::PassBlockCharas() {
  for (cCpuChara& ch : CharaList) {
    if (ch.removed || !ch.def.blockChara || ch.defeated || !ch.present || !ch.awake) continue;
    ch.FireTrigger(kTriggerAlways);
    if (ch.RunFlows(0) != 0) {
      if (FlowDeath(ch) != 0) return 1;
      continue;
    }
    if (m_bDefeatCheck && CheckDefeats() == 1) return 1;
    if (ch.removed) continue;
    const MoveOutcome move = MoveAndCollide(ch);
    if (SettleMove(ch, move.killed, move.leaves) != 0) return 1;
  }
  return 0;
}

int cSceneStage::PassOtherCharas() {
  // The collisions and id look-ups of the pass go through an index of the
  // list, so that a crowd costs time in proportion to its size.
  cCrowdIndex::Session crowd(CharaList);
  for (cCpuChara& ch : CharaList) {
    if (ch.removed || ch.def.blockChara || ch.defeated || !ch.present || !ch.awake) continue;
    ch.FireTrigger(kTriggerAlways);
    if (ch.RunFlows(0) != 0) {
      if (ch.removalRequest) {
        RemoveChara(ch);
        continue;
      }
      if (FlowDeath(ch) != 0) return 1;
      continue;
    }
    if (m_bDefeatCheck && CheckDefeats() == 1) return 1;
    if (ch.removed) continue;
    if (ch.riding) RideAlong(ch);
    MoveOutcome move = MoveAndCollide(ch);
    if (CollideCharas(ch) == 2) move.killed = true;
    RecheckX(ch);
    RecheckY(ch);
    if (SettleMove(ch, move.killed || Crushed(ch), move.leaves) != 0) return 1;
  }
  return 0;
}

// The hero's step; 1 when the frame ends. Every "Dead" line goes to the
// error log before the hero's death.
int cSceneStage::HeroStep(cHero& hero) {
  auto dead = [&](const char* tag) {
    ErrorLogF("%s", tag);
    HeroDeathEnding();
    return 1;
  };
  hero.FireTrigger(kTriggerAlways);
  if (hero.RunFlows(0) != 0) {
    HeroDeathEnding();
    return 1;
  }
  if (m_nStageChange == 1) {
    EndStage();
    m_nState = 4;
    return 1;
  }
  if (m_nStageChange == 2) {
    HeroDeathEnding();
    return 1;
  }
  if (m_bDefeatCheck && CheckDefeats() == 1) return 1;
  const int floor = ApplyFloorEffect(hero);
  if (floor == 1) {
    EndStage();
    m_nState = 4;
    return 1;
  }
  if (floor == 2) {
    HeroDeathEnding();
    return 1;
  }
  if (hero.riding) RideAlong(hero);
  hero.MoveX();
  PushAtViewEdgeX(hero);
  if (CollideX(hero) == 2) return dead("Dead 1");
  PushAtViewEdgeX(hero);
  hero.ApplyGravity();
  if (hero.MoveY() == 7) return dead("Dead 2");
  if (PushAtViewEdgeY(hero) == 2) return dead("Dead 3");
  if (CollideY(hero) == 2) return dead("Dead 4");
  if (PushAtViewEdgeY(hero) == 2) return dead("Dead 5");
  if (Crushed(hero) && hero.RestoreSavedBox() == 0) {
    hero.RestoreBox();
    return dead("Dead SP");
  }
  if (CollideCharas(hero) == 2 && !hero.defeated && hero.RestoreSavedBox() == 0) return dead("Dead 6");
  if ((hero.contactLeft || hero.contactRight) && RecheckX(hero) == 2 && !hero.defeated) {
    if (hero.RestoreSavedBox() != 0) return 1;
    return dead("Dead 7");
  }
  if ((hero.contactAbove || hero.contactBelow) && RecheckY(hero) == 2 && !hero.defeated &&
      hero.RestoreSavedBox() == 0)
    return dead("Dead 8");
  if (Crushed(hero) && hero.RestoreSavedBox() == 0) {
    hero.RestoreBox();
    return dead("Dead 9");
  }
  hero.DecayImpactX();
  hero.DecayImpactY();
  return 0;
}

void cSceneStage::StepShots(int c) {
  for (cShot& shot : ShotList) {
    if (shot.removed) continue;
    if (shot.Move() != 0) {
      RemoveShot(shot);
      continue;
    }
    shot.ApplyGravity();
    shot.MoveY();
    shot.MoveX();
    if (c == 1 && shot.projectile != 0 &&
        shot.IsOutOfActiveRange(LiveStageValues().margins[shot.controlKind == 0 ? 3 : 4])) {
      RemoveShot(shot);
      continue;
    }
    if (shot.HitsBlock() != 0) RemoveShot(shot);
  }
}

void cSceneStage::RemoveOutOfRange() {
  const cStageData& stage = LiveStageValues();
  const int switches[2] = {m_bRemoveChara, m_bRemoveBlockChara};
  for (int pass = 0; pass < 2; ++pass) {
    if (!switches[pass]) continue;
    for (cCpuChara& ch : CharaList) {
      if (ch.removed || ch.defeated || !ch.present) continue;
      if ((ch.def.blockChara != 0) != (pass == 1)) continue;
      if (ch.IsOutOfActiveRange(stage.margins[pass])) RemoveChara(ch);
    }
  }
  if (m_bRemoveItem) {
    for (cItem& item : ItemList)
      if (!item.removed && item.IsOutOfActiveRange(stage.margins[2])) RemoveItem(item);
  }
}

void cSceneStage::UpdateAppearance() {
  if (cHero* hero = StageHero()) {
    hero->present = 1;
    hero->onScreen = 1;
  }
  std::fill(m_vecAppearSwitch.begin(), m_vecAppearSwitch.end(), 0);
  for (cCpuChara& ch : CharaList) {
    if (ch.removed) continue;
    if (CheckCharaCond(ch)) {
      ch.present = 1;
      ch.onScreen = ch.IsOnScreen();
      ch.UpdateActive(m_vecAppearSwitch);
    } else {
      ch.present = 0;
      ch.onScreen = 0;
    }
  }
  for (cCpuChara& ch : CharaList) {
    if (ch.removed) continue;
    ch.awake = (ch.present && ch.TestActivate(m_vecAppearSwitch)) ? 1 : 0;
  }
  for (cItem& item : ItemList) {
    if (item.removed) continue;
    if (CheckItemCond(item)) {
      item.present = 1;
      item.onScreen = item.IsOnScreen();
    } else {
      item.present = 0;
      item.onScreen = 0;
    }
  }
  for (cShot& shot : ShotList) {
    shot.present = 1;
    shot.onScreen = shot.IsOnScreen();
  }
}

namespace {
// The shared rule of the appearance and start tests: an empty list holds; a
// once-only list holds for good once its latch is set; otherwise the
// conditions decide and a true result sets the latch.
template <class Latch>
bool CondRule(const std::vector<cEdCond>& conds, int once, Latch& latch, int mode, cChara* subject) {
  if (conds.empty()) return true;
  if (once != 0 && latch != 0) return true;
  if (!StageCondsHold(conds, mode, subject)) return false;
  latch = 1;
  return true;
}
}  // namespace

bool cSceneStage::CheckCharaCond(cCpuChara& ch) {
  return CondRule(ch.def.conds, ch.def.once, ch.appearanceMet, ch.def.condMode, &ch);
}

bool cSceneStage::CheckItemCond(cItem& item) {
  return CondRule(item.def.conds, item.def.once, item.appearanceMet, item.def.condMode, StageHero());
}


int cSceneStage::DefeatChara(cChara& ch) {
  if (ch.controlKind == 0) return 2;
  if (ch.defeated) return 0;
  return ch.Defeat();
}

int cSceneStage::ApplyCharaDefeat(cChara& ch, CpuCharaList& /*list*/) {
  const int result = DefeatChara(ch);
  if (result == 1) {
    EndStage();
    m_nState = 4;
    return 1;
  }
  if (result == 2) {
    HeroDeathEnding();
    return 2;
  }
  return 0;
}

int cSceneStage::CheckDefeats() {
  WalkGuard guard(*this);
  cHero* hero = StageHero();
  if (hero != nullptr && hero->hp <= 0) {
    HeroDeathEnding();
    return 1;
  }
  for (cCpuChara& ch : CharaList) {
    if (ch.removed) continue;
    if (ch.removalRequest) {
      RemoveChara(ch);
      continue;
    }
    if (ch.hp > 0) continue;
    const int result = ApplyCharaDefeat(ch, CharaList);
    if (settings::KeepDefeatedCharas()) {
      if (result == 1) {
        RemoveChara(ch);
        return 1;
      }
      SendSoundRequest(9);
    } else {
      RemoveChara(ch);
    }
    if (result != 0) return 1;
  }
  return 0;
}
