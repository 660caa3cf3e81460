// make_hostile GAME_FOLDER: writes default\stg4\hostile.stg4_000 into a game
// folder (one made by make_sample, for its pictures): a stage that is
// well-formed data but as heavy as a careless project can make it, for
// measuring whether the player keeps going under it. Beside it,
// summons.stg4_000: one walker that summons a walker like itself every
// frame, each summoned one doing the same; and richsummons.stg4_000, the
// same walker carrying a boss's long definition: 40 flows of 25 commands
// that never run. Two more give the hero flows without end: in
// flowdoubling.stg4_000 placed walkers take, once, an item that adds to the
// hero a flow taking that same item every frame, so that its flows double
// each frame; in bigflows.stg4_000 they take, every frame, an item that
// adds to the hero a flow of 5,000 commands.
//
// The display slips: messages.stg4_000, the self-summoning walker opening a
// message window of 2,000 characters every frame, which stays until the
// stage ends and does not stop the game; placedmessages.stg4_000, four
// placed walkers doing the same without summons; pictures.stg4_000 and
// effectstarts.stg4_000 (the sample has an effects stage), the
// self-summoning walker showing a picture (until the stage ends) or
// starting an effect at itself every frame. Two more self-summoning walkers:
// animesummons.stg4_000, whose animation set (added to the game's
// database) has 4 animations of 5,000 frames, and shotsummons.stg4_000,
// whose walker also fires 16 piercing, harmless, lasting shots every frame;
// and flowanimes.stg4_000, whose walker also plays, every frame, an
// animation (added to the database) that lasts an hour.
//
// It holds flows that restart themselves and each other every frame, three
// nested loops of the largest count, 128 gunners that fire 127 lasting
// shots each every frame, a summoner that calls 127 children (which carry
// the loops again) every second, and warps to the far ends of a wide stage
// and past its edges.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <utility>
#include <vector>

#include "data/data_context.h"
#include "data/database/database.h"
#include "data/event/flow_trigger.h"
#include "data/event/sub_records.h"
#include "data/stage/stage_data.h"
#include "make_sample/sample_defs.h"
#include "platform/os/files.h"

namespace {

constexpr const char* kStageFile = "default\\stg4\\hostile.stg4_000";
constexpr const char* kSummonsStageFile = "default\\stg4\\summons.stg4_000";
constexpr const char* kRichSummonsStageFile = "default\\stg4\\richsummons.stg4_000";
constexpr const char* kMessagesStageFile = "default\\stg4\\messages.stg4_000";
constexpr const char* kPlacedMessagesStageFile = "default\\stg4\\placedmessages.stg4_000";
constexpr const char* kPicturesStageFile = "default\\stg4\\pictures.stg4_000";
constexpr const char* kEffectsStageFile = "default\\stg4\\effectstarts.stg4_000";
constexpr int kMessageChars = 2000, kMessageLine = 80;
constexpr const char* kFlowDoublingStageFile = "default\\stg4\\flowdoubling.stg4_000";
constexpr const char* kBigFlowsStageFile = "default\\stg4\\bigflows.stg4_000";
constexpr const char* kAnimeSummonsStageFile = "default\\stg4\\animesummons.stg4_000";
constexpr const char* kShotSummonsStageFile = "default\\stg4\\shotsummons.stg4_000";
constexpr const char* kFlowAnimesStageFile = "default\\stg4\\flowanimes.stg4_000";
constexpr int kLongAnimeFrames = 5000;
constexpr int kLastingAnimeTenths = 36000;  // an hour
constexpr int kWalkerShots = 16;
constexpr int kIdleFlows = 40, kIdleFlowCommands = 25;
constexpr int kBigFlowCommands = 5000;
constexpr int kItemTakers = 4;
constexpr int kWidth = 1000, kHeight = 15;
constexpr int kGunners = 128;
constexpr int kMostShots = 127;  // the shot count is one signed byte

// Flow command kinds.
enum Kind {
  kWait = 1,
  kStraight = 2,
  kShot = 11,
  kSummonChara = 14,
  kFlowOp = 16,
  kMessage = 19,
  kWarp = 20,
  kTakeItem = 25,
  kPlayAnime = 28,
  kEffect = 29,
  kPicture = 32,
  kCode = 37,
  kLoop = 39
};
// Event command kinds (an item's commands).
enum EventKind { kChangeFlows = 1 };
enum FlowOp { kStart = 0 };
enum FlowScope { kThisFlow = 0, kFlowsWithId = 2 };

cEdCmd Cmd(int kind, std::initializer_list<std::int32_t> params = {}, int tenths = 0) {
  cEdCmd c = SampleCmd(0, kind);
  c.Validate();  // the kind's parameter count
  c.time = static_cast<std::int16_t>(tenths);
  std::size_t i = 0;
  for (std::int32_t p : params)
    if (i < c.params.size()) c.params[i++] = p;
  return c;
}

cEdCmd Instant(int kind, std::initializer_list<std::int32_t> params = {}) {
  cEdCmd c = Cmd(kind, params);
  c.noWait = 1;
  return c;
}

cEdFlow Flow(std::initializer_list<cEdCmd> cmds, int id = 0) {
  cEdFlow f = SampleFlow(0, cmds);
  f.id = static_cast<std::uint8_t>(id);
  return f;
}

cEdChara Placed(cEdChara c, int x, int y) {
  c.x = static_cast<std::uint16_t>(x);
  c.y = static_cast<std::uint16_t>(y);
  return c;
}

// A computer character awake wherever the camera is.
cEdChara Busy(const char* name, int graphic, std::vector<cEdFlow> flows) {
  cEdChara c = SampleChara(name, graphic, 1);
  c.flying = 1;
  c.group = 2;
  c.maxHp = 30000;
  c.activityRange = 3;
  c.flows = std::move(flows);
  return c;
}

// Three loops of the largest count, each holding the next.
cEdFlow NestedLoops() {
  cEdCmd count = Instant(kCode);
  count.text = "S1 = S1 + 1";
  return Flow({Cmd(kLoop, {INT_MAX, 3}), Cmd(kLoop, {INT_MAX, 2}), Cmd(kLoop, {INT_MAX, 1}), count});
}

// A flow that starts itself over at once, and two that start each other.
std::vector<cEdFlow> Restarters() {
  return {Flow({Instant(kFlowOp, {kStart, kThisFlow, 0, 0})}),
          Flow({Instant(kFlowOp, {kStart, kFlowsWithId, 2, 0})}, 1),
          Flow({Instant(kFlowOp, {kStart, kFlowsWithId, 1, 0})}, 2)};
}

// 127 shots in a ring every frame that never move and last an hour.
cEdFlow Volley() {
  cEdCmd c = Cmd(kShot);
  CreateSubRecord(c.shot);
  cEdShot& s = *c.shot;
  s.nShotCount = kMostShots;
  s.nLaunchKind = 4;
  s.nGraphic = 36;
  s.nSpeed = 0;
  s.nBlockPass = 1;
  s.bUserGroup = 1;
  s.nPower = 1;
  s.bLifeLimit = 1;
  s.nLife = 32767;
  return Flow({c});
}

// 127 children of the stage palette's first character every second: the
// summon acts on its first sub-step and every tenth after while its time
// lasts, so it lasts one tenth and a wait fills the rest of the second.
cEdFlow Summons() {
  cEdCmd c = Cmd(kSummonChara, {}, 1);
  CreateSubRecord(c.shot);
  c.shot->nShotCount = kMostShots;
  c.shot->nLaunchKind = 4;
  c.shot->nFormation[0] = 40;
  c.shot->nSummonPalette = 1;
  c.shot->nSummonIndex = 1;
  return Flow({c, Cmd(kWait, {}, 9)});
}

cEdCmd WarpToCell(int x, int y) {
  cEdCmd c = Cmd(kWarp);
  CreateSubRecord(c.move);
  c.move->specMode = 5;
  c.move->coordKind = 1;
  c.move->targetXBlocks = static_cast<std::int16_t>(x);
  c.move->targetYBlocks = static_cast<std::int16_t>(y);
  return c;
}

cEdCmd WarpBy(int direction, int halfBlocks) {
  cEdCmd c = Instant(kWarp);
  CreateSubRecord(c.move);
  c.move->direction = static_cast<std::int8_t>(direction);
  c.move->distance = static_cast<std::int16_t>(halfBlocks);
  return c;
}

// Back and forth between the stage's ends, one frame each, and by the
// largest distance and to the largest cell, which lie outside the stage.
cEdFlow FarWarps() {
  return Flow({WarpToCell(kWidth - 3, kHeight - 3), WarpBy(0, SHRT_MAX), WarpBy(1, SHRT_MAX),
               WarpToCell(SHRT_MAX, SHRT_MAX), WarpToCell(2, kHeight - 3)});
}

// A stage `width` blocks wide with no time limit, ground on its last row
// and the invincible hero near its left end.
cStageData GroundStage(const char* name, int width) {
  cStageData s;
  s.name = name;
  s.width = width;
  s.height = kHeight;
  s.xMax = width - 1;
  s.yMax = kHeight - 1;
  s.outerExtents[0] = (s.width + 20) * 32 - 640;
  s.outerExtents[1] = (s.height + 20) * 32 - 640;
  s.timeLimitOn = 0;
  s.backgrounds[0].fill = 1;
  s.backgrounds[0].fillColour = 8;
  s.blockPalette = {cEdBlock(), SampleBlock("stone", 2, 1)};
  for (int x = 0; x < width; ++x) {
    cEdBlock ground = s.blockPalette[1];
    ground.x = static_cast<std::uint16_t>(x);
    ground.y = kHeight - 1;
    s.placedBlocks.push_back(ground);
  }
  cEdChara hero = SampleChara("hero", 1, 0);
  hero.invincible = 1;
  s.placedCharas.push_back(Placed(hero, 2, kHeight - 3));
  return s;
}

cStageData Hostile() {
  cStageData s = GroundStage("hostile", kWidth);
  s.placedCharas.front().flows = {FarWarps()};
  cEdChara child = Busy("child", 31, Restarters());
  child.flows.push_back(NestedLoops());
  s.charaPalette = {cEdChara(), child};
  for (int i = 0; i < kGunners; ++i) {
    cEdChara gunner = Busy("gunner", 31, {Volley()});
    if (i % 16 == 0) gunner.flows.push_back(FarWarps());
    s.placedCharas.push_back(Placed(gunner, 4 + (i % 32) * 30, 1 + i / 32));
  }
  cEdChara looper = Busy("looper", 31, Restarters());
  looper.flows.push_back(NestedLoops());
  for (int i = 0; i < 4; ++i) s.placedCharas.push_back(Placed(looper, 10 + i * 200, 8));
  s.placedCharas.push_back(Placed(Busy("summoner", 16, {Summons()}), 20, 10));
  return s;
}

// A boss's move set that only a flow command would start: straight moves
// and waits, and a volley every fifth command.
cEdFlow IdleFlow() {
  cEdFlow f = SampleFlow(kTriggerByFlowCommand, {});
  for (int i = 0; i < kIdleFlowCommands; ++i) {
    if (i % 5 == 4) {
      f.cmds.push_back(Volley().cmds.front());
      continue;
    }
    cEdCmd c = Cmd(i % 2 ? kWait : kStraight, {}, 5);
    if (c.kind == kStraight) CreateSubRecord(c.move);
    f.cmds.push_back(c);
  }
  return f;
}

cEdChara Walker(std::vector<cEdCmd> everyFrame) {
  cEdChara walker = SampleChara("walker", 31, 1);
  walker.activityRange = 3;
  cEdFlow flow = Flow({});
  flow.cmds = std::move(everyFrame);
  walker.flows = {flow};
  return walker;
}

// A walker on the ground that summons the stage palette's first character,
// itself, beside itself on every frame and runs `alsoEachFrame` after it;
// `idleFlows` more flows of moves, waits and volleys that only a flow
// command would start.
cStageData SelfSummoning(int idleFlows, std::vector<cEdCmd> alsoEachFrame = {}) {
  cStageData s = GroundStage("self-summoning", 40);
  cEdCmd summon = Instant(kSummonChara);
  CreateSubRecord(summon.shot);
  summon.shot->nShotCount = 1;
  summon.shot->nRefKind = 2;  // beside the summoner
  summon.shot->nSummonPalette = 1;
  summon.shot->nSummonIndex = 1;
  alsoEachFrame.insert(alsoEachFrame.begin(), summon);
  cEdChara walker = Walker(alsoEachFrame);
  walker.flows.insert(walker.flows.end(), static_cast<std::size_t>(idleFlows), IdleFlow());
  s.charaPalette = {cEdChara(), walker};
  s.placedCharas.push_back(Placed(walker, 20, kHeight - 3));
  return s;
}

// A message window of 2,000 characters over the screen's centre that stays
// until the stage ends and does not stop the game.
cEdCmd LongMessage() {
  cEdCmd c = Instant(kMessage, {0, 0, 0, 0, 0, 0, 1});
  for (int i = 0; i < kMessageChars; ++i) c.text += i % kMessageLine == kMessageLine - 1 ? '\n' : 'M';
  return c;
}

// The database's first picture at the screen's centre, in front of the
// map, until the stage ends.
cEdCmd LastingPicture() { return Instant(kPicture, {1, 0, 0, 0, 0, 0, 1, 100, 1, 0, 0, 1}); }

// The database's first effect at the acting character.
cEdCmd EffectAtSelf() { return Instant(kEffect, {1, 1, 0, 0, 0, 0, 100, 0}); }

// Four walkers placed apart, each opening the long message every frame.
cStageData PlacedMessages() {
  cStageData s = GroundStage("placed messages", 40);
  const cEdChara walker = Walker({LongMessage()});
  for (int i = 0; i < 4; ++i) s.placedCharas.push_back(Placed(walker, 8 + i * 8, kHeight - 3));
  return s;
}

// The stage item palette's first entry, got as if picked up.
cEdCmd TakeStageItem() { return Cmd(kTakeItem, {1, 1}); }

// An item whose one command adds `flow` to the hero.
cEdItem FlowGivingItem(cEdFlow flow) {
  cEdCmd add = SampleCmd(cEdCmd::kEventFamily, kChangeFlows, {0, 0});
  add.flows = {std::move(flow)};
  cEdItem item = SampleItem("flow giver", 1);
  item.cmds = {add};
  return item;
}

// Walkers on the ground running `flow`, and the item in the stage palette.
cStageData ItemTakers(const char* name, cEdFlow flow, cEdItem item) {
  cStageData s = GroundStage(name, 40);
  s.itemPalette = {cEdItem(), std::move(item)};
  cEdChara walker = SampleChara("walker", 31, 1);
  walker.activityRange = 3;
  walker.flows = {std::move(flow)};
  for (int i = 0; i < kItemTakers; ++i) s.placedCharas.push_back(Placed(walker, 10 + i * 6, kHeight - 3));
  return s;
}

cStageData FlowDoubling() {
  return ItemTakers("flow doubling", Flow({TakeStageItem(), Cmd(kWait, {}, SHRT_MAX)}),
                    FlowGivingItem(Flow({TakeStageItem()})));
}

cStageData BigFlows() {
  cEdFlow big = Flow({});
  big.cmds.assign(kBigFlowCommands, Cmd(kWait, {}, 1));
  return ItemTakers("big flows", Flow({TakeStageItem()}), FlowGivingItem(std::move(big)));
}

// The walker of a self-summoning stage, in its palette and placed.
template <class Change>
cStageData WithWalker(cStageData s, Change change) {
  change(s.charaPalette[1]);
  change(s.placedCharas.back());
  return s;
}

// Appended to the game folder's database (read into `db`): a set of 4
// animations of `frames` frames each, and an animation of one frame that
// lasts `tenths`; their indexes, -1 when the database could not be read or
// written.
struct AddedAnimes {
  int set = -1;
  int lasting = -1;
};

AddedAnimes AddLongAnimes(cDatabase& db, int frames, int tenths) {
  DataContext context;
  context.database = &db;
  DataContextScope scope(context);
  if (!db.Load(DataFolder::kDefault)) return {};
  cEdAnimeSet set;
  for (cEdAnime& a : set.animations) {
    a.frames.assign(static_cast<std::size_t>(frames), cEdAnimeFrame());
    for (int i = 0; i < frames; ++i) a.frames[static_cast<std::size_t>(i)].cell = i % 4;
  }
  db.animeSets.push_back(set);
  cEdAnime lasting;
  lasting.frames.assign(1, cEdAnimeFrame());
  lasting.frames[0].duration = tenths;
  db.animes.push_back(lasting);
  if (!db.SaveFiles(DataFolder::kDefault)) return {};
  return {static_cast<int>(db.animeSets.size()) - 1, static_cast<int>(db.animes.size()) - 1};
}

// The volley's shots, `count` of them, that hurt nothing, never end and
// pierce every character.
cEdCmd LastingHarmlessShots(int count) {
  cEdCmd c = Volley().cmds.front();
  c.noWait = 1;
  cEdShot& s = *c.shot;
  s.nShotCount = static_cast<std::int8_t>(count);
  s.nPower = 0;
  s.bPierceChara = 1;
  s.bLifeLimit = 0;
  return c;
}

// Saving validates a character's animation set against `database`'s.
bool Write(cStageData stage, const char* file, cDatabase* database = nullptr) {
  DataContext context;
  context.liveStage = &stage;
  context.database = database;
  DataContextScope scope(context);
  if (!stage.SaveFile(file)) {
    std::fprintf(stderr, "make_hostile: writing %s failed\n", file);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_hostile GAME_FOLDER\n");
    return 2;
  }
  std::error_code ec;
  std::filesystem::current_path(argv[1], ec);
  if (ec || !platform::MakeDirectory("default\\stg4")) {
    std::fprintf(stderr, "make_hostile: cannot use %s\n", argv[1]);
    return 1;
  }
  if (!Write(Hostile(), kStageFile) || !Write(SelfSummoning(0), kSummonsStageFile) ||
      !Write(SelfSummoning(kIdleFlows), kRichSummonsStageFile) || !Write(FlowDoubling(), kFlowDoublingStageFile) ||
      !Write(BigFlows(), kBigFlowsStageFile))
    return 1;
  if (!Write(SelfSummoning(0, {LongMessage()}), kMessagesStageFile) ||
      !Write(PlacedMessages(), kPlacedMessagesStageFile) ||
      !Write(SelfSummoning(0, {LastingPicture()}), kPicturesStageFile) ||
      !Write(SelfSummoning(0, {EffectAtSelf()}), kEffectsStageFile))
    return 1;
  cDatabase database;
  const AddedAnimes added = AddLongAnimes(database, kLongAnimeFrames, kLastingAnimeTenths);
  if (added.set < 0) {
    std::fprintf(stderr, "make_hostile: adding animations to %s failed\n", argv[1]);
    return 1;
  }
  auto longAnimes = [&](cEdChara& c) { c.animeSet = static_cast<std::int16_t>(added.set); };
  auto firing = [](cEdChara& c) { c.flows.front().cmds.push_back(LastingHarmlessShots(kWalkerShots)); };
  // A flow of its own, which the summons that the stage refuses do not hold up.
  auto animating = [&](cEdChara& c) { c.flows.push_back(Flow({Instant(kPlayAnime, {added.lasting})})); };
  if (!Write(WithWalker(SelfSummoning(0), longAnimes), kAnimeSummonsStageFile, &database) ||
      !Write(WithWalker(SelfSummoning(0), firing), kShotSummonsStageFile) ||
      !Write(WithWalker(SelfSummoning(0), animating), kFlowAnimesStageFile, &database))
    return 1;
  std::printf("make_hostile: wrote %s, %s, %s, %s and %s into %s\n", kStageFile, kSummonsStageFile,
              kRichSummonsStageFile, kFlowDoublingStageFile, kBigFlowsStageFile, argv[1]);
  std::printf("make_hostile: wrote %s, %s, %s, %s, %s, %s and %s into %s\n", kMessagesStageFile,
              kPlacedMessagesStageFile, kPicturesStageFile, kEffectsStageFile, kAnimeSummonsStageFile,
              kShotSummonsStageFile, kFlowAnimesStageFile, argv[1]);
  return 0;
}
