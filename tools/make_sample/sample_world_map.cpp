// The sample game's world map: sea, roads and three stage points.
#include "data/tables/path_table.h"
#include "data/worldmap/world_map.h"
#include "make_sample/compare.h"
#include "make_sample/sample.h"
#include "platform/os/text.h"

namespace {

cWorldMapData sampleMap;

bool WriteWorldMap(SampleGame&) {
  cWorldMapData& m = sampleMap;
  m.SetDefaults();
  m.name = Sjis("ほしのしま");
  m.SetSize(20, 15);
  m.startX = 3;
  m.startY = 7;
  m.backPictureOn = 1;
  m.backPicture = "bmp\\WorldBack.bmp";
  const char* const chipNames[] = {"海", "岩", "山", "森", "壁", "草原", "砂浜", "橋", "道", "雲"};
  m.chips.assign(10, cWorldChip());
  for (int i = 0; i < 10; ++i) {
    m.chips[static_cast<std::size_t>(i)].picture = i;
    m.chips[static_cast<std::size_t>(i)].blocked = i < 5 ? 1 : 0;
    m.chips[static_cast<std::size_t>(i)].name = Sjis(chipNames[i]);
  }
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 20; ++x) m.Cell(x, y) = (x > 1 && x < 18 && y > 2 && y < 12) ? 5 : 0;
  for (int x = 3; x <= 15; ++x) m.Cell(x, 7) = 8;
  struct Point {
    int x;
    const char* title;
    const char* file;
  } points[] = {{3, "草原", "field.stg4_000"}, {9, "塔", "tower.stg4_000"}, {15, "にぎやかな森", "forest.stg4_000"}};
  for (const Point& p : points) {
    cWorldEvent e;
    e.x = p.x;
    e.y = 7;
    e.name = Sjis(p.title);
    e.entries[0].title = Sjis(p.title);
    e.entries[0].stageFile = p.file;
    e.entries[0].icon = 1;
    m.events.push_back(e);
  }
  m.events[1].entries[0].progressSwitch = 1;
  m.events[2].entries[0].requiredTotal = 500;
  cWorldEvent road;
  road.x = 6;
  road.y = 7;
  road.entries[0].kind = 1;
  m.events.push_back(road);
  return m.SaveFile(PathTable[kPathWorldMap + 1]);
}

bool CheckWorldMap(SampleGame&) {
  cWorldMapData loaded;
  return loaded.LoadFile(PathTable[kPathWorldMap + 1]) && loaded.events.size() == 4 &&
         FileHolds(PathTable[kPathWorldMap + 1], RecordImage(loaded));
}

const SamplePartRegistrar registrar({35, "world map", WriteWorldMap, CheckWorldMap});

}  // namespace
