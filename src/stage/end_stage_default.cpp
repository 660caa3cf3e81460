// Until the stage end exists: the stage clears without tallies or
// rankings, and the next scene is the title.
#include "app/game.h"
#include "stage/scene_stage.h"
#include "stage/sound_requests.h"

void cSceneStage::EndStage() {
  SendSoundRequest(14);
  m_bRankingShown = 0;
  m_bNewRanking = 0;
  m_vecRankPos.assign(kRankingKindCount, -1);
}

void cSceneStage::ShowRanking() {}

int cSceneStage::DecideNextScene() { return kSceneTitle; }
