// Drawing the hero and the computer characters, and what follows when the
// hero's defeat display has ended: a new attempt, the retry menu, or game
// over.
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "data/system/stage_settings.h"
#include "records/progress.h"
#include "records/shell_queries.h"
#include "media/gfx/gfx_device.h"
#include "stage/scene_stage.h"
#include "stage/stage_objects.h"
#include "stage/state_hash.h"

void cSceneStage::DrawHero(int a) {
  // A stage whose set-up stopped has no hero: nothing to draw or end.
  if (HeroVector.empty()) return;
  cHero& hero = HeroVector.front();
  hero.UpdateScreenBox();
  if (!hero.defeated) {
    hero.DrawAttachments(&BackBuffer, a);
    hero.DrawHpGauge(&BackBuffer);
    hero.DrawSpGauge(&BackBuffer);
    return;
  }
  if (hero.DrawDefeated(&BackBuffer, a) == 0) return;
  // The frame's hash line shows the attempt that ended, before anything
  // below changes lives, variables or the stage.
  FlushStateHash(*this);
  // The hero object is rebuilt below: it is not touched after this point.
  if (IsPlayback()) {
    Progress.RestoreVariables(1);
    SetStage(1, 1);
    m_nState = kStageReady;
    return;
  }
  if (!UseLife(Progress)) {
    m_nState = kStageGameOver;
    return;
  }
  if (settings::StatusCarry()) Progress.ClearStoredFlags();
  Progress.RestoreVariables(0);
  if (CurrentPlayMode() == 0 && settings::StoryRetryMenu()) {
    m_nSubStep = 0;
    m_nState = kStageRetry;
    return;
  }
  SetStage(1, 0);
  m_nState = kStageReady;
}

int cSceneStage::DrawChara(cCpuChara& c, int a) {
  if (c.defeated) {
    c.UpdateScreenBox();
    return c.DrawDefeated(&BackBuffer, a) != 0 ? 1 : 0;
  }
  // Unseen characters keep their animation going in play frames only: a
  // frozen frame (banner, pause menu, modal wait) holds them, as it holds
  // the drawn ones, so the animations do not depend on how long a pause
  // lasted (a replay plays without the recording's pauses).
  if (!c.onScreen) {
    if (c.awake) {
      c.UpdateScreenBox();
      c.AdvanceAnime(a);
      c.AdvanceDrawEffect(a);
    }
    return 0;
  }
  c.UpdateScreenBox();
  if (c.def.transparent) {
    c.AdvanceAnime(a);
    c.AdvanceDrawEffect(a);
    c.DrawHpGauge(&BackBuffer);
    c.DrawSpGauge(&BackBuffer);
    return 0;
  }
  c.DrawChara(&BackBuffer, a);
  c.DrawHpGauge(&BackBuffer);
  c.DrawSpGauge(&BackBuffer);
  c.ShowCarriedItemIcon(&BackBuffer);
  return 0;
}
