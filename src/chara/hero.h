// The player's character: reads the player's input device, moves the
// camera, jumps under key control, switches flight, picks up items and
// runs their event commands, and shows its hit areas.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "chara/chara.h"
#include "data/event/command.h"
#include "data/event/param_catalogue.h"

class cInput;

// The key state of a running flow for a jump: -1 the flow has no key
// conditions, 0 its last key condition does not hold now, 1 it holds.
int RunningFlowKeyState(const cRunFlow* flow, const cInput* device);

// One hit area drawn over the hero.
struct HitAreaDisplay {
  std::int32_t kind = 0;     // 0 judge box, 1 body box, 2 item box, 3 shot box
  std::int32_t mode = 0;     // 0 hidden, 1 frame, 2 filled
  std::int32_t palette = 0;
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  std::int32_t counter = 0;  // colour step, 0..31
};

class cHero : public cChara {
 public:
  cHero();
  cHero(const cHero& other);
  cHero& operator=(const cHero& other);
  ~cHero() override;

  void Setup(int id, const cEdChara* def, double originX, double originY, int level);
  void SetFlying(int on, int scale, int saveBox, int restoreRequest);
  void BuildHitList();
  // Hides cStageObj::UpdateScreenBox: its own truncation keeps the hero
  // steady on an auto-scrolling screen.
  void UpdateScreenBox();
  void SaveDirection() { prevFacing = facing; }
  void SaveLandingCell() { motion.prevLandingCell = motion.landingCell; }
  int RestoreSavedBox();
  int IsNotTouching(int itemId) const;
  void ForgetTouching(int itemId);
  // Runs an event-command list (item pick-ups, block items): 0, 1 or 2.
  int RunEventCmds(std::vector<cEdCmd>& cmds);
  void SpawnEffect(int iconSheet, int iconCell, int iconRow);
  void DrawAttachments(DDSURFACEDATA* target, int draw);
  void DrawOverlay(DDSURFACEDATA* target);

  void ScaleHitBoxes(int factor) override;  // slot 3
  void AfterX() override;                   // slot 5
  void AfterY() override;                   // slot 6
  void AssignAll(const cChara& other) override;
  int AfterMoveX() override;                // slot 15: FollowCameraX
  int AfterMoveY() override;                // slot 16: FollowCameraY
  int MoveX() override;                     // slot 17
  int MoveY() override;                     // slot 18
  int RunFlows(int dying) override;         // slot 19
  void StartJump(cRunCmd& cmd, const cRunFlow* flow) override;    // slot 20: JumpControl
  int FollowCameraX() { return AfterMoveX(); }
  int FollowCameraY() { return AfterMoveY(); }
  void JumpControl(cRunCmd& cmd, const cRunFlow* flow) { StartJump(cmd, flow); }

  void BeginFlowStep();
  int EndFlowStep();
  // The flow changes queued while the hero's flows ran, in order.
  void RunPendingFlowChanges();

  cInput* input = nullptr;       // points into InputVector
  std::int32_t jumpHold = 0;
  std::int32_t jumpReady = 1;
  std::int32_t jumpRelease = 0;
  double floorAccelBase = 0;     // 4 / S
  std::int32_t jumpDone = 0;     // a jump was handled in this sub-step
  std::int32_t spare5[2] = {};
  std::int32_t prevFacing = 0;
  std::int32_t savedBoxValid = 0;
  double savedBox[4] = {};       // x, y, right, bottom
  std::int32_t restoreRequest = 0;
  std::list<std::int32_t> touchedItems;
  std::int32_t floorKind = 0;
  double floorValue = 0;
  std::int32_t floorCount = 0;
  std::int32_t flagCell = 0;       // stands on a flag cell
  std::int32_t itemCellWait = 0;   // sub-steps before an item cell gives again
  std::int32_t spare6 = 0;
  std::int32_t frameCounter = 0;
  CharaBox itemBox;
  std::vector<HitAreaDisplay> hitAreas;
  std::vector<cEdCmd> pendingFlowChanges;
  // Parameter changes queued by the arrange command of event lists.
  ParamChangeList paramChanges;

  // The member lists (chara/member_visit.h). The input device is not
  // hashed: the replay carries it.
  template <class V>
  static void VisitLinks(V& v) {
    v(NotHashed{&cHero::input});
  }
  template <class V>
  static void VisitState(V& v) {
    using C = cHero;
    v.Ints(&C::jumpHold, &C::jumpReady, &C::jumpRelease, &C::jumpDone, &C::spare5, &C::prevFacing,
           &C::savedBoxValid, &C::restoreRequest, &C::floorKind, &C::floorCount, NotCopied{&C::flagCell},
           NotCopied{&C::itemCellWait}, &C::spare6, &C::frameCounter);
    v(&C::floorAccelBase);
    v(&C::savedBox);
    v(&C::floorValue);
    v(&C::touchedItems);
    v(&C::itemBox);
    v(&C::pendingFlowChanges);
    v(&C::paramChanges);
    v(NotHashed{&C::hitAreas});
  }
};
