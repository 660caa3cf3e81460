// The stage's object lists and the set-up steps that fill them: the hero
// and the view, characters and items from their placements, group lists,
// default links and the stage-start trigger.
#include "stage/stage_objects.h"

#include <algorithm>
#include <iterator>

#include "base/checked_at.h"
#include "base/log.h"
#include "chara/chara_ids.h"
#include "chara/chara_world.h"
#include "chara/cpu_chara.h"
#include "chara/loop_expand.h"
#include "chara/hero.h"
#include "data/data_context.h"
#include "data/stage/stage_data.h"
#include "data/system/stage_settings.h"
#include "data/event/flow_trigger.h"
#include "records/progress.h"
#include "media/gfx/surface_table.h"
#include "stage/create_objects.h"
#include "chara/item.h"
#include "display/live_map.h"
#include "stage/scene_stage.h"
#include "chara/shot.h"
#include "stage/scene_services.h"
#include "stage/stage_resources.h"

namespace {

// A cell counts as solid for a group only when its hit state for that group is exactly 1; any
// other value lets characters pass.
bool MapCellSolid(int index, int group) { return LiveMap.HitState(index, group) == 1; }

}  // namespace

// The shared CharaWorld keeps pointers into this scene (axes, current character and flow, defeat
// flag); DetachCharaWorld must run before the scene goes, or they point at freed members.
void AttachCharaWorld(cSceneStage& scene) {
  CharaWorld& world = World();
  world.axisX = &scene.m_AxisX;
  world.axisY = &scene.m_AxisY;
  world.heroes = &HeroVector;
  world.charas = &CharaList;
  world.cellSolid = MapCellSolid;
  world.curChara = &scene.m_pCurChara;
  world.curFlow = &scene.m_pCurFlow;
  world.defeatedByCommand = &scene.m_bDefeatCheck;
  // It answers for whichever stage scene is current, so it stays attached.
  AttachStageServices(SceneServices);
}

// Assigning a default-constructed world resets every pointer at once.
void DetachCharaWorld() { World() = CharaWorld{}; }

// Group lists go first, since they hold raw pointers to heroes and characters; links are undone
// before any list is destroyed, and heroes are cleared last, after the characters that may refer
// to them.
void ClearStageObjects(cSceneStage& scene) {
  for (auto& group : scene.m_vecGroupObj) group.clear();
  for (auto& group : scene.m_vecGroupShot) group.clear();
  // Characters hold links to one another: undone before any is destroyed.
  for (cCpuChara& chara : CharaList) chara.Unlink();
  for (cHero& hero : HeroVector) hero.Unlink();
  ShotList.clear();
  CharaList.clear();
  cCharaIds::Regather();
  ItemList.clear();
  scene.m_nLaunchedBytes = 0;
  scene.m_nShotBytes = 0;
  HeroVector.clear();
}

// Replaces any heroes with one built from the placed hero entry. Setup gets the entry's cell plus
// 10, times 32, plus 16: cell x 3 gives 13 * 32 + 16 = 432. PlaceAtCell then moves it to the
// entry's cell, which a next start has already overwritten, and the copy offset shifts the whole
// box.
void PlaceHero(cSceneStage& scene) {
  cStageData& stage = *CurrentData().liveStage;
  HeroVector.clear();
  HeroVector.emplace_back();
  scene.m_nHeroCount = 1;
  ErrorLog("A");
  cHero& hero = HeroVector.front();
  cEdChara& entry = CheckedAt(stage.placedCharas, stage.FindHeroIndex());
  cProgress& progress = Progress;
  // On a next start the facing is written into the stage's own entry before Setup, so Setup sees
  // it and the entry keeps it afterwards.
  if (progress.m_bNextStart) entry.facing = static_cast<std::uint8_t>(progress.m_nNextStartFacing);
  const int id = scene.m_nNextCharaId++;
  hero.Setup(id, &entry, (entry.x + 10) * 32.0 + 16, (entry.y + 10) * 32.0 + 16, 0);
  if (progress.m_bNextStart) {
    entry.x = static_cast<std::uint16_t>(progress.m_nNextStartX);
    entry.y = static_cast<std::uint16_t>(progress.m_nNextStartY);
  }
  hero.PlaceAtCell(entry.x, entry.y);
  const double dx = entry.GetCopyOffsetX(0, entry.facing);
  const double dy = entry.GetCopyOffsetY(0, entry.facing);
  // x, y, right and bottom all move by the same amount, so the box keeps its size.
  hero.x += dx;
  hero.y += dy;
  hero.right += dx;
  hero.bottom += dy;
  if (settings::StatusCarry(stage)) progress.RestoreExtraStatus(0, &hero.hp, &hero.sp);
  hero.anim.SetPattern(hero.screenBound ? 2 : 0, 1);
  ErrorLog("B");
  // The view centred on the hero's judge box.
  scene.m_AxisX.position = hero.x - 320 + hero.judgeWidth / 2;
  scene.m_AxisX.Clamp(0);
  scene.m_AxisY.position = hero.y - 240 + hero.judgeHeight / 2;
  scene.m_AxisY.Clamp(0);
  hero.UpdateScreenBox();
}

// Does nothing without a hero or when the sight shape is 0; the range is narrowed to a signed byte
// before being passed on.
void CreateHeroSightMask() {
  if (HeroVector.empty()) return;
  const cEdChara& def = HeroVector.front().def;
  if (def.sightShape == 0) return;
  CreateSightMask(&SurfaceTable[65], &SurfaceTable[66], static_cast<std::int8_t>(def.sightRange), def.sightShape);
}

std::vector<int> PlacedCarriedItems(const cStageData& stage) {
  // The stored placement records have no carried-item field: no placed
  // character carries an item.
  return std::vector<int>(stage.placedCharas.size(), -1);
}

// Characters come only from entries with op 1. One that carries an item gets a new item built from
// that placed item, and `used` marks the item so the second loop does not also place it loose.
// Group lists are filled from heroes and characters only, never from items.
void CreateObjectsFromPlacements(cSceneStage& scene, cStageData& stage, const std::vector<int>& carriedItems) {
  std::vector<std::uint8_t> used(stage.placedItems.size(), 0);
  ErrorLog("11");
  for (std::size_t i = 0; i < stage.placedCharas.size(); ++i) {
    const cEdChara& entry = stage.placedCharas[i];
    if (entry.op != 1) continue;
    // A carried-item list shorter than the placements counts as no item for the rest.
    const int itemIndex = i < carriedItems.size() ? carriedItems[i] : -1;
    if (itemIndex < 0) {
      CreateCharaFromPlacement(CharaList, entry.x, entry.y, &scene.m_nNextCharaId, entry, nullptr);
      continue;
    }
    cItem item;
    item.InitFromDef(scene.m_nNextItemId, CheckedAt(stage.placedItems, itemIndex), 1);
    ++scene.m_nNextItemId;
    CreateCharaFromPlacement(CharaList, entry.x, entry.y, &scene.m_nNextCharaId, entry, &item);
    if (itemIndex < static_cast<int>(used.size())) used[static_cast<std::size_t>(itemIndex)] = 1;
  }
  ErrorLog("12");
  for (std::size_t i = 0; i < stage.placedItems.size(); ++i) {
    if (used[i]) continue;
    const cEdItem& entry = stage.placedItems[i];
    CreateItemFromPlacement(ItemList, entry.x, entry.y, &scene.m_nNextItemId, entry);
  }
  ErrorLog("C");
  for (cHero& hero : HeroVector) scene.GroupObjects(hero.group).push_back(&hero);
  for (cCpuChara& chara : CharaList) scene.GroupObjects(chara.group).push_back(&chara);
  ErrorLog("D");
}

// The expansion state is reset before any object is created from the placements.
void CreatePlacedObjects(cSceneStage& scene) {
  cStageData& stage = *CurrentData().liveStage;
  ResetStageExpansion();
  CreateObjectsFromPlacements(scene, stage, PlacedCarriedItems(stage));
}

void cSceneStage::RemoveChara(CpuCharaList::iterator it) { RemoveChara(*it); }

// Default links are set on every character before any trigger runs. Without StartAllTrigger the
// appearance test runs first, so `present` is current; `next` is taken before each trigger so
// removing the current character does not break the walk.
void StartStageObjects(cSceneStage& scene) {
  for (cHero& hero : HeroVector) hero.LinkDefaultRefs(nullptr);
  for (cCpuChara& chara : CharaList) chara.LinkDefaultRefs(nullptr);
  const bool all = settings::StartAllTrigger() != 0;
  if (!all) scene.UpdateAppearance();
  cSceneStage::WalkGuard walk(scene);
  // Heroes receive the stage-start trigger before any computer character.
  for (cHero& hero : HeroVector) hero.FireTrigger(kTriggerStageStart);
  for (auto it = CharaList.begin(); it != CharaList.end();) {
    auto next = std::next(it);
    // `present` holds the appearance test just run, in which an empty
    // condition list holds (the latch is set only by a list that held).
    if (!it->removed && (all || it->present)) {
      it->FireTrigger(kTriggerStageStart);
      if (it->removalRequest) {
        scene.RemoveChara(it);
      } else if (it->hp <= 0) {
        const cCpuChara* defeated = &*it;
        scene.ApplyCharaDefeat(*it, CharaList);
        // The defeat may have taken it off the list already.
        auto still = std::find_if(CharaList.begin(), CharaList.end(),
                                  [&](const cCpuChara& c) { return &c == defeated; });
        if (still != CharaList.end()) scene.RemoveChara(still);
      }
    }
    it = next;
  }
  // Run again because the triggers and removals above can change which characters appear.
  scene.UpdateAppearance();
}

void StartHeroAnimation() {
  for (cHero& hero : HeroVector) hero.anim.SetPattern(hero.screenBound ? 2 : 0, 1);
}

// The hero is drawn first; a character whose DrawChara returns true is removed, and `next` is
// saved beforehand so the removal does not break the loop.
void DrawStageObjects(cSceneStage& scene) {
  scene.DrawHero(0);
  cSceneStage::WalkGuard walk(scene);
  for (auto it = CharaList.begin(); it != CharaList.end();) {
    auto next = std::next(it);
    if (!it->removed && scene.DrawChara(*it, 0)) scene.RemoveChara(it);
    it = next;
  }
}
