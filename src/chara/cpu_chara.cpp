/*
 * Puts a computer-controlled character on the stage and runs its per-frame parts. Setup copies the
 * definition into the character, sizes its judgement, body and shot boxes from the live stage
 * settings, and hands its flows to AddFlows. PlaceOnGrid sets its position from cell numbers. Each
 * frame, UpdateActive and TestActivate decide through range and a shared switch vector whether it
 * wakes. MoveX and MoveY add knockback and push to its speed and keep it in the area.
 * BeginFlowStep and EndFlowStep bracket a flow step by setting and clearing the world's
 * current-character pointers.
 */
#include "chara/cpu_chara.h"

#include "chara/chara_math.h"
#include "data/system/stage_settings.h"
#include "chara/chara_world.h"
#include "chara/stage_sizes.h"

cCpuChara::cCpuChara() = default;

// The base is default-built first; AssignAll then copies the members through AssignDerived.
cCpuChara::cCpuChara(const cCpuChara& other) : cChara() { AssignAll(other); }

cCpuChara& cCpuChara::operator=(const cCpuChara& other) {
  AssignAll(other);
  return *this;
}

cCpuChara::~cCpuChara() = default;

void cCpuChara::AssignAll(const cChara& other) { AssignDerived(*this, other); }

void cCpuChara::Setup(int newId, const cEdChara* definition, const cItem* carried, double ox, double oy,
                      int copyIndex, cChara* summoner) {
  (void)summoner;
  // Copied once, straight into the character's own definition.
  if (definition) {
    const bool wasBlock = def.blockChara != 0;
    def = *definition;
    // The block flag from before and after the copy is passed on, so a change between block and
    // non-block is noted.
    NoteBlockFlag(wasBlock, def.blockChara != 0);
    if (def.size == 0) def.size = 1;
  }
  // Spawn gets the character's own copy, not the caller's definition, and null when there was
  // none.
  Spawn(definition ? &def : nullptr, ox, oy, copyIndex);
  const cStageData& stage = LiveStageValues();
  const bool floats = def.flying != 0;
  int insetX = 0, insetY = 0, w = 32, h = 32;
  if (!def.blockChara) {
    const BoxSize judge = JudgeSize(stage, false, floats);
    w = judge.width;
    h = judge.height;
    // The judgement box is centred across the 32-pixel cell. A 24x24 box gets insetX 4, and insetY
    // 8 when feet-anchored or 4 when centred.
    insetX = (32 - w) / 2;
    insetY = judge.feetAnchored ? 32 - h : (32 - h) / 2;
  }
  Init(newId, def.op, def.inputNumber, def.group, def.graphic, nullptr, 0, insetX, insetY, w, h, 32, 32, def.facing,
       def.flying, copyIndex);
  const BoxSize shotSize = CharaAgainstShotSize(stage);
  // A block character gets fresh boxes, with the shot box over the whole 32x32 cell.
  if (def.blockChara) {
    bodyBox = CharaBox();
    shotBox = CharaBox();
    shotBox.SetBoth(0, 0, 32, 32);
  } else {
    switch (def.hitRange) {
      case 0: {
        const BoxSize body = BodySize(stage, false, floats);
        SetJudgeBox(body.feetAnchored, body.width, body.height);
        break;
      }
      case 1: SetJudgeBox(0, shotSize.width, shotSize.height); break;
      case 2: {
        const BoxSize s = ShotAgainstCharaSize(stage);
        SetJudgeBox(0, s.width, s.height);
        break;
      }
      // Case 3 keeps the judge size Init set; any other hitRange value leaves the boxes as Init
      // left them.
      case 3: SetJudgeBox(0, judgeWidth, judgeHeight); break;
      default: break;
    }
    // The shot box is centred on the cell's middle, 16, corrected by the draw inset.
    shotBox.SetBoth(16 - HalfDiv(shotSize.width) - drawInsetX, 16 - HalfDiv(shotSize.height) - drawInsetY,
                    shotSize.width, shotSize.height);
  }
  SetScale(SizeFactor(), 1);
  awake = 0;
  indicatorCounter = 0;
  if (carried) {
    item = *carried;
  } else {
    // Without a carried item only the sheet number is cleared; the item's other fields keep what
    // they held.
    item.sheetNumber = 0;
  }
  // activityRange 1 widens the vertical range, 2 the horizontal and 3 both; UpdateActive passes
  // these flags to IsOnScreenEx.
  rangeWidenedX = def.activityRange == 2 || def.activityRange == 3;
  rangeWidenedY = def.activityRange == 1 || def.activityRange == 3;
  activated = 0;
  spare4[0] = spare4[1] = 0;
  anim.SetPattern(floats ? 0 : 1, 1);
  AddFlows(def.flows, 0, 0);
}

void cCpuChara::PlaceOnGrid(int column, int row) {
  // Cell numbers are shifted by the axis margin through WrapAdd, then scaled to 32-pixel cells
  // plus the base draw inset; only x gets the extra 0.5.
  x = static_cast<double>(WrapAdd(column, AxisX().margin)) * 32 + baseDrawInsetX + 0.5;
  y = static_cast<double>(WrapAdd(row, AxisY().margin)) * 32 + baseDrawInsetY;
  Rescale(SizeFactor(), 1);
  AfterMoveX();
  AfterMoveY();
}

int cCpuChara::UpdateActive(std::vector<std::uint8_t>& switches) {
  inRange = IsOnScreenEx(rangeWidenedX, rangeWidenedY) ? 1 : 0;
  if (!inRange) return 0;
  // While in range, the character sets its activation switch when it has one and the number lies
  // inside the vector; nothing here clears the switch.
  if (def.activationOn && def.activationSwitch >= 0 && static_cast<std::size_t>(def.activationSwitch) < switches.size())
    switches[static_cast<std::size_t>(def.activationSwitch)] = 1;
  return 1;
}

int cCpuChara::TestActivate(const std::vector<std::uint8_t>& switches) {
  bool wake = inRange != 0;
  // Out of range, a set switch wakes the character, even one set by another character's
  // UpdateActive.
  if (!wake && def.activationOn && def.activationSwitch >= 0 &&
      static_cast<std::size_t>(def.activationSwitch) < switches.size())
    wake = switches[static_cast<std::size_t>(def.activationSwitch)] != 0;
  if (!wake) {
    // Finishing a movement through the air.
    if (def.flying) return 0;
    // A flying character stays asleep. A ground character still mid-jump wakes to finish it, and a
    // fall wakes it only once it has been activated before.
    if (motion.jumping)
      wake = true;
    else if (activated && motion.falling)
      wake = true;
    else
      return 0;
  }
  activated = 1;
  // stayActive 1 widens both range flags for good, so later UpdateActive calls judge range widened
  // on both axes.
  if (def.stayActive == 1) {
    rangeWidenedX = 1;
    rangeWidenedY = 1;
  }
  UpdateScreenBox();
  return 1;
}

void cCpuChara::ScaleHitBoxes(int factor) {
  // A block character's boxes follow the judge size unscaled.
  if (def.blockChara) {
    bodyBox.offsetX = bodyBox.offsetY = 0;
    bodyBox.width = judgeWidth;
    bodyBox.height = judgeHeight;
    shotBox.offsetX = shotBox.offsetY = 0;
    shotBox.width = judgeWidth;
    shotBox.height = judgeHeight;
    return;
  }
  bodyBox.Scale(factor);
  shotBox.Scale(factor);
}

void cCpuChara::AfterX() {
  // The boxes follow the integer position from DoubleToInt.
  const int ix = DoubleToInt(x);
  bodyBox.UpdateX(ix);
  shotBox.UpdateX(ix);
}

void cCpuChara::AfterY() {
  const int iy = DoubleToInt(y);
  bodyBox.UpdateY(iy);
  shotBox.UpdateY(iy);
}

cItem* cCpuChara::CarriedItem() { return &item; }

int cCpuChara::AfterMoveX() { return KeepInAreaXByMode(2); }
int cCpuChara::AfterMoveY() { return KeepInAreaYByMode(2); }

int cCpuChara::MoveX() {
  // Knockback replaces the speed outright and push is then ignored. Push is decelerated first,
  // then added.
  if (knockVx != 0) {
    vx = knockVx;
  } else if (pushVx != 0) {
    Decelerate(pushVx, decelFlagX);
    vx += pushVx;
  }
  const int code = MoveXStep(2);
  AfterMoveX();
  // Step code 3 is reported as 4; other codes pass through.
  return code == 3 ? 4 : code;
}

int cCpuChara::MoveY() {
  // The vertical impulse is applied before any push.
  ApplyImpulseY();
  const bool floats = def.flying != 0;
  // Push moves only flying characters vertically, and only without knockback.
  if (knockVy == 0 && floats && pushVy != 0) {
    Decelerate(pushVy, decelFlagY);
    vy += pushVy;
  }
  const int code = MoveYStep(2);
  AfterMoveY();
  // Codes are remapped by kind: for floaters 3 and 6 become 8, for others 5 and 6 become 7.
  if (floats) return code == 3 || code == 6 ? 8 : code;
  return code == 5 || code == 6 ? 7 : code;
}

void cCpuChara::BeginFlowStep() {
  CharaWorld& w = World();
  // Each world pointer is written only when it is set.
  if (w.curChara) *w.curChara = this;
  if (w.defeatedByCommand) *w.defeatedByCommand = 0;
  const bool floats = def.flying != 0;
  // Horizontal speed restarts each step: the scroll speed for a scroll follower, and 0 under the
  // old auto-scroll rule or for a character that does not follow the scroll. Vertical speed is
  // reset only for floaters, so others carry theirs into the step.
  if (settings::OldAutoScroll()) {
    vx = 0;
    if (floats) vy = 0;
  } else if (scrollFollower) {
    vx = ScrollingSpeed(AxisX());
    if (floats) vy = ScrollingSpeed(AxisY());
  } else {
    vx = 0;
    if (floats) vy = 0;
  }
  frozen = 0;
  decelFlagX = decelFlagY = 1;
  hidden = 0;
  commandMoved = 0;
  // The grace counter counts down to 0 and stays there.
  if (motion.graceCounter > 0) --motion.graceCounter;
  StartFlowAnimes();
}

int cCpuChara::EndFlowStep() {
  CharaWorld& w = World();
  if (w.curChara) *w.curChara = nullptr;
  if (w.curFlow) *w.curFlow = nullptr;
  // With no command move and no push, the pattern goes back to 2 for flyers and 0 otherwise.
  if (!commandMoved && pushVx == 0 && pushVy == 0) anim.ChangePattern(def.flying ? 2 : 0, 1);
  // 1 reports that hp has reached 0 or below.
  return hp <= 0 ? 1 : 0;
}

int IsBoxOverlap(const cStageObj& o, double left, double top, double r, double b) {
  // Edges are inclusive: a box whose left edge equals o.right still overlaps, so boxes that only
  // touch count.
  return o.x <= r && left <= o.right && o.y <= b && top <= o.bottom ? 1 : 0;
}
