// An item on the stage, or the item a computer character carries. It keeps
// a full copy of its definition, so the pick-up, the appearance test and
// its event commands read the copy and never the palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "chara/stage_obj.h"
#include "data/defs/item.h"

struct DDSURFACEDATA;
class cEdCmd;

// Flattens the loop commands of an item's command list so that the pick-up
// runs a flat list; registered by the flow code (nothing until then).
using ItemCommandExpander = void (*)(std::vector<cEdCmd>& commands);
void SetItemCommandExpander(ItemCommandExpander expander);

class cItem : public cStageObj {
 public:
  cItem();
  cItem(const cItem& other) = default;
  cItem& operator=(const cItem& other) = default;
  ~cItem() override = default;

  // A size factor of 0 becomes 1 in the caller's definition. A carried item
  // is present at once and keeps factor 1.
  void InitFromDef(int id, cEdItem& def, int carried);
  void PlaceAtCell(int column, int row);
  void RescaleHook(int newFactor, int oldFactor) override;  // slot 4
  // The item at its screen box, its mark over it when shown; paused draws
  // the current frame without advancing the animation.
  void DrawIcon(DDSURFACEDATA* target, int paused);
  int SizeFactor() const { return def.size == 0 ? 1 : def.size; }

  cEdItem def;
  std::int32_t carried = 0;
  // What it held when launched (0 placed or carried), counted against the
  // stage's bound.
  std::size_t launchedBytes = 0;

  // The member lists (chara/member_visit.h); the copy is the compiler's.
  template <class V>
  static void VisitLinks(V&) {}
  template <class V>
  static void VisitState(V& v) {
    v(&cItem::def);
    v.Ints(&cItem::carried);
    v(NotHashed{&cItem::launchedBytes});
  }
};
