// Feeds arbitrary bytes to the stage-file reader and, when a stage with a
// hero loads, builds it as stage play does: the settings copy and the hero
// entry a load leaves, then the set-up of an attempt (records, music, scroll
// axes, the live map, the hero and the view, the placed characters, items
// and blocks, the stage-start flows) and a second attempt over it. Any
// input must give a clean set-up or a refusal.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "kit/game.h"
#include "kit/input.h"
#include "base/shell_state.h"
#include "base/record_file.h"
#include "base/shell_state.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_loader.h"
#include "records/progress.h"
#include "platform/os/messages.h"
#include "loader_target.h"
#include "stage/scene_stage.h"

namespace {

struct World {
  World() {
    fuzz::StartGameData();
    InputVector.assign(1, cInput());
    AppActive = 1;
  }
};

// What the set-up posted (a close on a refused map) goes nowhere here.
void DropMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  cStageData stage;
  fuzz::LiveStageContext context(stage);
  auto file = cRecordFile::FromBytes(std::vector<std::uint8_t>(data, data + size));
  if (!file || !stage.Load(*file) || !stage.HasHero()) return 0;

  CopySettings(StageSnapshot, stage);
  HeroDef = stage.placedCharas[static_cast<std::size_t>(stage.FindHeroIndex())];
  Progress.Reset();
  Progress.m_nLivesAtStart = Progress.m_nLivesLeft = 3;
  Game.m_nPlayMode = 0;
  Game.m_nTitleChoice = 0;
  StartupStage = 0;
  {
    auto scene = std::make_unique<cSceneStage>();
    g_pSceneStage = scene.get();
    scene->SetStage(0, 1);
    scene->SetStage(1, 0);
    g_pSceneStage = nullptr;
  }
  DropMessages();
  return 0;
}
