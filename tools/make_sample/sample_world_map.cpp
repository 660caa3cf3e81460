// The sample game's world map: larger than the view, a road along an island
// with four stage points (one passable, one replayable, one that ends the
// game, one with a second entry offered by a common variable), a side road
// closed by a wall, and the start beside the first stage.
#include "data/tables/path_table.h"
#include "data/worldmap/world_map.h"
#include "make_sample/compare.h"
#include "make_sample/sample.h"
#include "platform/os/text.h"

namespace {

cWorldMapData sampleMap;

constexpr int kSea = 0, kMountain = 2, kGrass = 5, kRoad = 8;

cWorldEventEntry StageEntry(const char* title, const char* file, int clearSwitch, int icon) {
  cWorldEventEntry e;
  e.kind = 0;
  e.icon = icon;
  e.clearSwitch = clearSwitch;
  e.title = Sjis(title);
  e.stageFile = file;
  return e;
}

cWorldEvent Point(int x, int y, const char* name, std::vector<cWorldEventEntry> entries) {
  cWorldEvent e;
  e.x = x;
  e.y = y;
  e.name = Sjis(name);
  e.entries = std::move(entries);
  return e;
}

bool WriteWorldMap(SampleGame&) {
  cWorldMapData& m = sampleMap;
  m.SetDefaults();
  m.name = Sjis("ほしのしま");
  m.SetSize(32, 20);
  m.startX = 4;
  m.startY = 10;
  m.backPictureOn = 1;
  m.backPicture = "bmp\\WorldBack.bmp";
  const char* const chipNames[] = {"海", "岩", "山", "森", "壁", "草原", "砂浜", "橋", "道", "雲"};
  m.chips.assign(10, cWorldChip());
  for (int i = 0; i < 10; ++i) {
    m.chips[static_cast<std::size_t>(i)].picture = i;
    m.chips[static_cast<std::size_t>(i)].blocked = i < 5 ? 1 : 0;
    m.chips[static_cast<std::size_t>(i)].name = Sjis(chipNames[i]);
  }
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 32; ++x) m.Cell(x, y) = (x > 1 && x < 30 && y > 2 && y < 17) ? kGrass : kSea;
  for (int x = 6; x <= 12; x += 3) m.Cell(x, 6) = kMountain;
  for (int x = 3; x <= 26; ++x) m.Cell(x, 10) = kRoad;
  for (int y = 11; y <= 14; ++y) m.Cell(10, y) = kRoad;

  // 1: the first stage, neither passable nor replayable: standing on it
  // asks at once, and the cursor steps back on "no".
  m.events.push_back(Point(5, 10, "草原", {StageEntry("はじまりの草原", "data\\stg4\\field.stg4", 1, 0)}));
  // 2: offered once the first is cleared; may be walked past, played again.
  cWorldEventEntry tower = StageEntry("見はらしの塔", "data\\stg4\\tower.stg4", 2, 1);
  tower.progressSwitch = 1;
  tower.passable = 1;
  tower.replayable = 1;
  m.events.push_back(Point(12, 10, "塔", {tower}));
  // 3: at night (common variable 1 at 1 or more) the forest is a course of
  // its own; clearing either starts the map over.
  cWorldEventEntry night = StageEntry("夜の森", "data\\stg4\\forest.stg4", 3, 2);
  night.variable = 1;
  night.value = 1;
  night.comparison = 2;
  night.numbered = 1;
  night.number1 = 2;
  night.number2 = 1;
  night.afterClear = 1;
  cWorldEventEntry day = StageEntry("にぎやかな森", "data\\stg4\\forest.stg4", 3, 2);
  day.afterClear = 1;
  m.events.push_back(Point(18, 10, "森", {night, day}));
  // 4: the last stage, after the third; its clear is the ending.
  cWorldEventEntry castle = StageEntry("ほしの城", "data\\stg4\\tower.stg4", 4, 3);
  castle.progressSwitch = 3;
  castle.afterClear = 2;
  m.events.push_back(Point(25, 10, "城", {castle}));

  cWorldEvent road = Point(8, 10, "道", {StageEntry("", "", 0, 4)});
  road.entries[0].kind = 1;
  m.events.push_back(road);
  cWorldEvent wall = Point(10, 13, "壁", {StageEntry("", "", 0, 5)});
  wall.entries[0].kind = 2;
  m.events.push_back(wall);
  return m.SaveFile(PathTable[kPathWorldMap + 1]);
}

bool CheckWorldMap(SampleGame&) {
  cWorldMapData loaded;
  return loaded.LoadFile(PathTable[kPathWorldMap + 1]) && loaded.events.size() == 6 &&
         loaded.events[2].entries.size() == 2 && FileHolds(PathTable[kPathWorldMap + 1], RecordImage(loaded));
}

const SamplePartRegistrar registrar({35, "world map", WriteWorldMap, CheckWorldMap});

}  // namespace
