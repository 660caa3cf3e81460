// The stage clear: asks the scene to end the stage and chooses the next
// stage, the world-map cursor and the hero's start in the next stage.
#include <cstdint>
#include <string>

#include "base/checked_at.h"
#include "base/log.h"
#include "base/path_helpers.h"
#include "chara/chara.h"
#include "chara/chara_world.h"
#include "chara/cmd_handlers.h"
#include "chara/cmd_stage.h"
#include "chara/hero.h"
#include "chara/run_flow.h"
#include "chara/stage_services.h"
#include "data/event/command.h"
#include "data/worldmap/world_map.h"
#include "records/progress.h"
#include "platform/os/text.h"

namespace {

std::int32_t P(const cEdCmd& cmd, int i) { return CheckedAt(cmd.params, static_cast<std::size_t>(i)); }

// Keeps a cursor cell on the map: at most the last cell, and never
// negative, so that a hostile parameter cannot store a cell off the map.
std::int32_t ClampCell(std::int32_t v, std::int32_t size) {
  if (v > size - 1) v = size - 1;
  if (v < 0) v = 0;
  return v;
}

int HeroFacingNow() {
  const CharaWorld& w = World();
  if (!w.heroes || w.heroes->empty()) return 0;
  return w.heroes->front().facing;
}

}  // namespace

void ChooseNextStage(const cEdCmd& cmd, std::int32_t& nextPart, std::string& nextStage) {
  switch (P(cmd, 0)) {
    case 0:
      nextPart = static_cast<std::int32_t>(static_cast<std::uint32_t>(Progress.m_nPartNumber) + 1u);
      nextStage.clear();
      break;
    case 1:
      nextPart = P(cmd, 1);
      nextStage.clear();
      break;
    case 2:
      nextPart = Progress.m_nPartNumber;
      if (!cmd.text.empty()) {
        std::string name = cmd.text;
        StripExtension(name);
        nextStage = name + ".";
      } else {
        ErrorBoxF(Sjis("ステージファイル %s が不正です。\nステージファイルとして認識できません。").c_str(), "");
        nextStage.clear();
      }
      break;
    case 3:
      nextPart = 0;
      nextStage.clear();
      break;
    default: break;
  }
  if (P(cmd, 2)) {
    Progress.m_nMapX = ClampCell(P(cmd, 3), WorldMap.width);
    Progress.m_nMapY = ClampCell(P(cmd, 4), WorldMap.height);
    Progress.m_nMapFacing = 0;
  }
  if (P(cmd, 5)) {
    Progress.m_bNextStart = 1;
    Progress.m_nNextStartX = P(cmd, 6);
    Progress.m_nNextStartY = P(cmd, 7);
    const int facing = P(cmd, 8);
    Progress.m_nNextStartFacing = facing == 2 ? HeroFacingNow() : facing;
  } else {
    Progress.m_bNextStart = 0;
  }
}

void StageClearCmdEvent(const EventCommandContext& ctx) {
  cEdCmd& cmd = ctx.cmd;
  StageServices* stage = Stage();
  if (!stage) return;
  ChooseNextStage(cmd, stage->NextPart(), stage->NextStage());
}

void StageClearCmd(const CommandContext& ctx) {
  cChara& chara = ctx.chara;
  cRunCmd& cmd = ctx.cmd;
  if (!cmd.lpCmd) return;
  StageServices* stage = Stage();
  if (!stage) return;
  StageClearCmdEvent({chara, ctx.flow, *cmd.lpCmd});
  stage->StageChange() = 1;
}
