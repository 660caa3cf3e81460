// A character the player does not steer: enemies, allies, moving platforms
// (block characters) and summoned characters. It carries an item it drops
// when defeated, wakes by its active range or its appearance group, and
// moves inside the outer bounds of the map.
#pragma once

#include <cstddef>
#include <cstdint>

#include "chara/chara.h"
#include "chara/item.h"

class cCpuChara : public cChara {
 public:
  cCpuChara();
  cCpuChara(const cCpuChara& other);
  cCpuChara& operator=(const cCpuChara& other);
  ~cCpuChara() override;

  void Setup(int id, const cEdChara* def, const cItem* item, double originX, double originY, int copyIndex,
             cChara* summoner);
  void PlaceOnGrid(int column, int row);
  int UpdateActive(std::vector<std::uint8_t>& switches);
  int TestActivate(const std::vector<std::uint8_t>& switches);
  void ShowCarriedItemIcon(DDSURFACEDATA* target);

  void ScaleHitBoxes(int factor) override;  // slot 3
  void AfterX() override;                   // slot 5
  void AfterY() override;                   // slot 6
  void AssignAll(const cChara& other) override;
  cItem* CarriedItem() override;            // slot 14
  int AfterMoveX() override;                // slot 15
  int AfterMoveY() override;                // slot 16
  int MoveX() override;                     // slot 17
  int MoveY() override;                     // slot 18
  int RunFlows(int dying) override;         // slot 19
  void StartJump(cRunCmd& cmd, const cRunFlow* flow) override;    // slot 20

  // The frame-start and frame-end parts of the flow step around the flows.
  void BeginFlowStep();
  int EndFlowStep();

  std::int32_t inRange = 0;
  std::int32_t awake = 0;
  std::int32_t indicatorCounter = 0;
  std::int32_t rangeWidenedX = 0, rangeWidenedY = 0;
  std::int32_t activated = 0;
  std::int32_t spare4[2] = {};
  // Last: the appearance and wake tests read the small members above, next
  // to the definition's end, every sub-step.
  cItem item;
  // What it held when launched (0 placed), counted against the stage's
  // bound; after the members every sub-step reads.
  std::size_t launchedBytes = 0;

  // The member lists (chara/member_visit.h).
  template <class V>
  static void VisitLinks(V&) {}
  template <class V>
  static void VisitState(V& v) {
    using C = cCpuChara;
    v.Ints(&C::inRange, &C::awake, &C::rangeWidenedX, &C::rangeWidenedY, &C::activated, &C::spare4);
    v(&C::item);
    v(NotHashed{&C::indicatorCounter});
    v(NeitherCopiedNorHashed{&C::launchedBytes});
  }
};

// Whether the object's judge box and the rectangle overlap, edges included.
int IsBoxOverlap(const cStageObj& object, double left, double top, double right, double bottom);
