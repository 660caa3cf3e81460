// The summoned object of one launch position: a block put into the map, a
// computer character or an item, created by the stage's creation
// operations from the palette entry the definition names.
#include "base/checked_at.h"
#include "chara/chara.h"
#include "data/data_context.h"
#include "data/palette/palette.h"
#include "data/stage/stage_data.h"
#include "stage/create_objects.h"
#include "chara/item.h"
#include "stage/launch.h"
#include "stage/scene_stage.h"
#include "chara/shot_launch.h"
#include "stage/stage_objects.h"

namespace {

template <class T>
const T& PaletteEntry(const cEdShot& d, std::vector<T> cEdPalette::*common, std::vector<T> cStageData::*stage) {
  const DataContext& data = CurrentData();
  static std::vector<T> none;
  std::vector<T>& list = d.nSummonPalette == 0 ? (data.commonPalette ? data.commonPalette->*common : none)
                                               : (data.liveStage ? data.liveStage->*stage : none);
  return CheckedAt(list, d.nSummonIndex);
}

}  // namespace

void CreateSummoned(const SHOTLAUNCH& record, cChara& chara, int kind, cEdShot& d) {
  cSceneStage* scene = StageScene();
  if (!scene) return;
  const double x = record.x, y = record.y;
  switch (kind) {
    case kLaunchBlock:
      CreateBlockAtLaunch(x, y, d, PaletteEntry(d, &cEdPalette::blocks, &cStageData::blockPalette));
      break;
    case kLaunchChara: {
      const cEdChara& def = PaletteEntry(d, &cEdPalette::charas, &cStageData::charaPalette);
      const int facing = d.bInvertFacing ? (chara.facing == 1 ? 0 : 1) : chara.facing;
      int group = def.group;  // also for a group choice outside 0..2
      if (d.nSummonGroup == 1) group = chara.def.group;
      if (d.nSummonGroup == 2) group = d.nGroup;
      CreateCharaAtLaunch(CharaList, x, y, group, facing, d, def, &scene->m_nNextCharaId, &chara);
      break;
    }
    case kLaunchItem:
      CreateItemAtLaunch(ItemList, x, y, d, PaletteEntry(d, &cEdPalette::items, &cStageData::itemPalette),
                         &scene->m_nNextItemId);
      break;
    default:
      break;
  }
}
