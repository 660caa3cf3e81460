#include "app/pending_services.h"

#include "app/game.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"

// No dialogs, no stage play: every dialog counts as cancelled.
int RunNameEntryDialog() { return 0; }
int RunFileSelectDialog(int, std::string&) { return 0; }
bool StartSessionFromStageFile(const std::string& path, int resolve) {
  return LoadStageFile(path.c_str(), resolve, &StageSnapshot, &HeroDef) != 0;
}

// Plays the first menu track only when no title scene exists and one is listed; a missing loop
// entry means looping.
void PlayTitleMusicWithoutTitleScene() {
  if (HasSceneFactory(kSceneTitle) || SystemData.m_vecMenuBgm.empty()) return;
  const int loop = SystemData.m_vecMenuBgmLoop.empty() ? 1 : SystemData.m_vecMenuBgmLoop[0];
  Game.PlayMenuBgm(SystemData.m_vecMenuBgm[0], loop, 0);
}
void SetLiveStagePath(const std::string&) {}
void RequestStageQuit() {}
void SetStageFps(int) {}
bool StageRunsAbove60() { return false; }
