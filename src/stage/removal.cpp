// Taking objects off the stage while their lists are walked. A flow run
// during a walk can make any other character vanish; erasing it there would
// leave the walk holding a freed node. So a removal unlinks the object at
// once and marks it removed; every walk skips marked objects, and they are
// erased when the outermost walk has ended.
#include "chara/chara_ids.h"
#include "chara/cpu_chara.h"
#include "chara/item.h"
#include "stage/crowd_index.h"
#include "stage/play_objects.h"
#include "stage/scene_stage.h"
#include "chara/shot.h"

void cSceneStage::RemoveChara(cCpuChara& c) {
  if (c.removed) return;
  c.Unlink();
  c.removed = 1;
  m_bPurgeCharas = 1;
  if (m_nWalkDepth == 0) PurgeRemoved();
}

void cSceneStage::RemoveItem(cItem& item) {
  if (item.removed) return;
  item.removed = 1;
  m_bPurgeItems = 1;
  if (m_nWalkDepth == 0) PurgeRemoved();
}

void cSceneStage::RemoveShot(cShot& shot) {
  if (shot.removed) return;
  shot.ReleaseLinks();
  shot.removed = 1;
  m_bPurgeShots = 1;
  if (m_nWalkDepth == 0) PurgeRemoved();
}

// One sweep of the lists that hold marked objects, and only of those.
void cSceneStage::PurgeRemoved() {
  if (m_bPurgeCharas) {
    for (CharaGroup& group : m_vecGroupObj) group.remove_if([](const cChara* c) { return c->removed != 0; });
    CharaList.remove_if([this](const cCpuChara& c) {
      if (c.removed == 0) return false;
      m_nLaunchedBytes -= c.launchedBytes;
      return true;
    });
    cCrowdIndex::Regather();
    cCharaIds::Regather();
  }
  if (m_bPurgeShots) {
    for (ShotGroup& group : m_vecGroupShot) group.remove_if([](const cShot* s) { return s->removed != 0; });
    ShotList.remove_if([this](const cShot& shot) {
      if (shot.removed == 0) return false;
      m_nShotBytes -= shot.heldBytes;
      return true;
    });
  }
  if (m_bPurgeItems) {
    ItemList.remove_if([this](const cItem& item) {
      if (item.removed == 0) return false;
      m_nLaunchedBytes -= item.launchedBytes;
      return true;
    });
  }
  m_bPurgeCharas = m_bPurgeShots = m_bPurgeItems = 0;
}
