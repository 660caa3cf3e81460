// The sample's show stage: backgrounds behind and in front of the map, a
// short time limit with its warning, the status bar, and a director whose
// flow opens a message window with escapes, shows an effect and a picture,
// runs every kind of screen effect in turn and sets the screen colour.
#include <string>
#include <vector>

#include "data/palette/palette.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_loader.h"
#include "make_sample/compare.h"
#include "make_sample/sample.h"
#include "make_sample/sample_chance.h"
#include "make_sample/sample_defs.h"
#include "platform/os/text.h"

namespace {

constexpr const char* kShowStage = "default\\stg4\\show.stg4_000";

// Flow command kinds.
constexpr int kWait = 1;
constexpr int kMessage = 19;
constexpr int kEffect = 29;
constexpr int kScreenEffect = 31;
constexpr int kPicture = 32;
constexpr int kScreenColour = 33;

cEdCmd Wait(int tenths) {
  cEdCmd c = SampleCmd(0, kWait);
  c.time = static_cast<std::int16_t>(tenths);
  return c;
}

cEdCmd Message(const char* text) {
  // Screen centre, 120 up, kept on screen, 4 s, expanded, screen-fixed,
  // refreshed every 30 frames, boxed.
  cEdCmd c = SampleCmd(0, kMessage, {0, 0, 0, 0, -120, 1, 2, 40, 0, 1, 1, 1, 0, 0, 1, 0, 30, 0});
  c.text = Sjis(text);
  return c;
}

std::vector<cEdCmd> DirectorCommands() {
  std::vector<cEdCmd> cmds = {
      Message("コイン#C1_3Z枚  のこり#S1."),
      Wait(10),
      SampleCmd(0, kEffect, {1, 0, 0, 0, 0, 40, 200, 0}),
      SampleCmd(0, kPicture, {1, 0, 0, 0, 0, 0, 1, 50, 2, 30, 0, 0, 0, 0, 0}),
      Wait(20),
  };
  // Screen effects 2..14 of the database: one of every kind, 0.6 s each.
  for (int n = 2; n <= 14; ++n) {
    cmds.push_back(SampleCmd(0, kScreenEffect, {n, 0, 0}));
    cmds.push_back(Wait(6));
  }
  cmds.push_back(SampleCmd(0, kScreenEffect, {0, 0, 0}));
  cmds.push_back(SampleCmd(0, kScreenColour, {255, 96, 0, 60, 0, 10, 0, 0}));
  cmds.push_back(Wait(20));
  cmds.push_back(SampleCmd(0, kScreenColour, {0, 0, 0, 0, 1, 10, 0, 0}));
  cmds.push_back(Wait(20));
  return cmds;
}

cStageData Show(const cEdPalette& p) {
  cStageData s;
  s.name = Sjis("ショー");
  s.width = 40;
  s.height = 15;
  s.xMax = s.width - 1;
  s.yMax = s.height - 1;
  s.xMinLimited = s.xMaxLimited = s.yMinLimited = s.yMaxLimited = 1;
  s.music = 1;
  s.musicLoop = 1;
  // Objects may move anywhere on the map, margins included (without
  // extents the hero, below the first screen, would be out of bounds).
  s.outerExtents[0] = (s.width + 20) * 32 - 640;
  s.outerExtents[1] = (s.height + 20) * 32 - 640;
  s.timeLimitOn = 1;
  s.timeLimit = 30;
  s.timeWarning = 25;
  s.setting31 = 1;  // the status bar
  s.backgrounds[0].fill = 0;
  s.backgrounds[0].picture = "bmp\\back\\sky.bmp";
  s.backgrounds[0].xRatio = 0.5;
  s.backgrounds.push_back(cStageBg());
  cStageBg& mist = s.backgrounds[1];
  mist.fill = 0;
  mist.layer = 1;
  mist.picture = "bmp\\back\\mist.bmp";
  mist.xAuto = 1;
  mist.xRatio = 1.5;
  mist.yRatio = 0;
  for (int x = 0; x < 40; ++x) {
    cEdBlock ground = p.blocks[1];
    ground.x = static_cast<std::uint16_t>(x);
    ground.y = 14;
    s.placedBlocks.push_back(ground);
  }
  cEdBlock front = p.blocks[2];  // drawn in front of the characters
  front.layer = 1;
  front.x = 8;
  front.y = 13;
  s.placedBlocks.push_back(front);
  cEdChara hero = p.charas[1];
  hero.x = 4;
  hero.y = 12;
  cEdChara director = SampleChara("監督", 46, 1);
  director.transparent = 1;  // not drawn
  std::vector<cEdCmd> cmds = DirectorCommands();
  cEdFlow flow = SampleFlow(0, {});
  flow.cmds = cmds;
  director.flows = {flow};
  director.x = 20;
  director.y = 12;
  s.charaPalette = {cEdChara(), director};
  s.placedCharas = {hero, director, ChanceWalker(30, 12)};
  s.SetHitCheckLevel(10);
  return s;
}

bool WriteShow(SampleGame& game) {
  if (game.context.commonPalette == nullptr) return false;
  cStageData stage = Show(*game.context.commonPalette);
  DataContext context = game.context;
  context.liveStage = &stage;
  DataContextScope scope(context);
  return stage.SaveFile(kShowStage);
}

bool CheckShow(SampleGame& game) {
  cStageData live, snapshot;
  cEdChara hero;
  DataContext context = game.context;
  context.liveStage = &live;
  DataContextScope scope(context);
  return LoadStageFile(kShowStage, 0, &snapshot, &hero) == 1 && FileHolds(kShowStage, RecordImage(live));
}

const SamplePartRegistrar registrar({41, "show stage", WriteShow, CheckShow});

}  // namespace
