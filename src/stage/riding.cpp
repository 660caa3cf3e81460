// Characters against block characters: pushed out, crushed, landing on
// them and riding them. Screen-bound characters are pushed along one axis
// at a time; walking characters are resolved from their upper half, their
// bottom band and the boxes both had before this sub-step's movement.
// Among many characters the block characters near a box are found through
// a grid (crowd_index.h), in the order of the plain walks.
#include <algorithm>

#include "base/log.h"
#include "chara/chara_math.h"
#include "chara/chara_world.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "data/system/stage_settings.h"
#include "data/event/flow_trigger.h"
#include "stage/crowd_index.h"
#include "stage/play_objects.h"
#include "stage/scene_stage.h"

namespace {
// Inclusive pixel bounds: right and bottom are the last covered coordinates, so boxes whose edges
// merely touch count as overlapping.
struct Rect {
  double left, top, right, bottom;
};

// Closed-interval test on both axes; a rectangle with left equal to right acts as a one-pixel
// line, which the edge tests below rely on. E.g. {0,0,9,9} and {9,5,20,6} overlap because 9 <= 9.
bool Overlap(const Rect& a, const Rect& b) {
  return a.left <= b.right && a.right >= b.left && a.top <= b.bottom && a.bottom >= b.top;
}
// Point-in-box with inclusive edges, used by IsCornered for single corner points.
bool Contains(const Rect& r, double px, double py) {
  return px >= r.left && px <= r.right && py >= r.top && py <= r.bottom;
}
Rect BoxOf(const cStageObj& o) { return {o.x, o.y, o.right, o.bottom}; }
// Reads saved2 as left, top, right, bottom; CollideCharas compares two such saved boxes to tell
// which character came from above.
Rect SavedOf(const cChara& c) { return {c.saved2[0], c.saved2[1], c.saved2[2], c.saved2[3]}; }

// Only live, present, undefeated block characters other than the character itself push, carry or
// corner it; the cast lets a cCpuChara be compared by address with any cChara, the hero included.
bool IsCandidate(const cCpuChara& b, const cChara& self) {
  return !b.removed && b.def.blockChara && b.present && !b.defeated && static_cast<const cChara*>(&b) != &self;
}

// Visitors in this file return false to keep walking and true once they have what they need.
template <class Visit>
bool WalkNear(CpuCharaList& list, const Rect& box, Visit visit) {
  return WalkBlockCharasNear(list, {box.left, box.top, box.right, box.bottom}, visit);
}

// The targets one pass over the candidates collects.
struct Targets {
  // A side flag records that at least one candidate pushes from there; the matching coordinate
  // below is the one chosen across all of them.
  bool left = false, right = false, top = false, land = false;
  double leftX = 0, rightX = 0, topY = 0, landY = 0;
  int leftId = -1, rightId = -1, topId = -1;
  double leftVx = 0, rightVx = 0, topVy = 0, landVy = 0;
  // The block character whose top gave the chosen landing; set together with landY.
  cChara* carrier = nullptr;
  // Some candidate overlapped the full box; this alone makes the touch trigger fire.
  bool touched = false;
};

// Keeps the largest x among left pushers, so the character ends clear of all of them; id and vx
// come from that winner. E.g. pushes to 12.5 then 20.5 keep 20.5.
void SetLeft(Targets& t, double x, const cChara& b) {
  if (!t.left || x > t.leftX) {
    t.leftX = x;
    t.leftId = b.id;
    t.leftVx = b.vx;
  }
  t.left = true;
}
// Keeps the smallest x among right pushers, the one reaching farthest left.
void SetRight(Targets& t, double x, const cChara& b) {
  if (!t.right || x < t.rightX) {
    t.rightX = x;
    t.rightId = b.id;
    t.rightVx = b.vx;
  }
  t.right = true;
}
// Keeps the largest y, the lowest ceiling bottom.
void SetTop(Targets& t, double y, const cChara& b) {
  if (!t.top || y > t.topY) {
    t.topY = y;
    t.topId = b.id;
    t.topVy = b.vy;
  }
  t.top = true;
}

// Pushed aside: the walk reads the pusher's own move to keep pace with it.
void MarkPushed(cChara& c, int pusherId) {
  c.pushedAside = 1;
  c.pusherId = pusherId;
}

// The hero's flag-cell flag is cleared by riding and landing on carriers.
void ClearFlagCell(cChara& c) {
  // Only controlKind 0 can be the hero; the dynamic_cast still checks the type before the write.
  if (c.controlKind != 0) return;
  if (cHero* hero = dynamic_cast<cHero*>(&c)) hero->flagCell = 0;
}

// Records the carrier's id and its box at this moment.
void RememberCarrier(cChara& c, const cChara& carrier) {
  c.riddenId = carrier.id;
  c.carrierBox[0] = carrier.x;
  c.carrierBox[1] = carrier.y;
  c.carrierBox[2] = carrier.right;
  c.carrierBox[3] = carrier.bottom;
}

// A copy of the character placed at (x, y): whether solid map cells or
// (unless `exceptId` is -2) block characters other than `exceptId` lie there.
template <class Scene>
bool PlaceFree(Scene& scene, const cChara& c, double x, double y, int exceptId) {
  // The probe gets the character's judge size with inclusive far edges (width 16 at x 10 gives
  // right 25), the cells of its corners and its group, so the corner test sees what the character
  // would.
  cStageObj probe;
  probe.x = x;
  probe.y = y;
  probe.right = x + c.judgeWidth - 1;
  probe.bottom = y + c.judgeHeight - 1;
  probe.cellLeft = CellOf(probe.x);
  probe.cellTop = CellOf(probe.y);
  probe.cellRight = CellOf(probe.right);
  probe.cellBottom = CellOf(probe.bottom);
  probe.group = c.group;
  // Solid map cells at a corner block the place before block characters are looked at.
  if (probe.TestBlockCorners()) return false;
  if (exceptId == -2) return true;
  // OverlapsBlockCharaExcept takes a cChara, so the probe's stage-object part is copied into a
  // blank one.
  cChara shadow;
  static_cast<cStageObj&>(shadow) = static_cast<const cStageObj&>(probe);
  return !scene.OverlapsBlockCharaExcept(shadow, exceptId);
}

// The vertical push a block character gives from above: the jump becomes
// a ceiling hit's fall.
void PushDown(cChara& c, double pusherVy, double y) {
  c.pushVy = 0;
  c.motion.jumping = 1;
  c.motion.jumpStarted = 1;
  c.motion.jumpLock = 1;
  if (!settings::KeepJumpOnCharaHeadHit()) c.knockVy = 0;
  // Takes the pusher's vertical speed and sits at the given y, one pixel under the pusher's
  // bottom.
  c.vy = pusherVy;
  c.y = y;
  c.AfterMoveY();
}
}  // namespace

int cSceneStage::CollideCharas(cChara& ch) {
  // Returns 2 when the character is crushed or cornered, else 0; screen-bound characters take the
  // per-axis version only when their blockMode is nonzero.
  if (ch.screenBound != 0) {
    if (ch.blockMode == 0) return 0;
    return CollideCharasScreenBound(ch);
  }
  CpuCharaList& charas = CharaList;
  // The box on entry, before any push here, gives IsCornered its earlier corners.
  const double beforeBox[4] = {ch.x, ch.y, ch.right, ch.bottom};
  const double xBefore = ch.x;
  // The speed and overlap thresholds below scale with 1/n to stay in proportion to one sub-step:
  // with n = 2 a downward speed above 1.0 counts as falling onto a block.
  const int n = SubSteps();
  const int height = ch.judgeHeight;
  const int width = ch.judgeWidth;
  const Rect full = BoxOf(ch);
  // upper is the top half (height 32 gives y..y+16), band the bottom third narrowed by a pixel on
  // each side (height 30 gives bottom-10..bottom), so a block touching only a side edge cannot
  // land the character.
  const Rect upper = {ch.x, ch.y, ch.right, ch.y + height / 2};
  const Rect band = {ch.x + 1, ch.bottom - height / 3, ch.right - 1, ch.bottom};
  const Rect mySaved = SavedOf(ch);
  Targets t;

  // The highest top wins: target puts the character's bottom at b.y - 1. E.g. height 32 and tops
  // 100 and 90 give 68 and 58; 58 is kept and later higher targets are skipped.
  auto landOn = [&](cChara& b) {
    const double target = b.y - height;
    if (t.land && t.landY < target) return;  // a higher landing is already set
    t.land = true;
    t.landY = target;
    t.carrier = &b;
    t.landVy = b.vy;
    RememberCarrier(ch, b);
  };
  // Tests the left and right edges, each as a one-pixel vertical line from top to bottom, against
  // b. A left hit targets b.right + 1.5 (b.right 40 gives 41.5); a right hit targets b.x - width -
  // 0.5.
  auto sideLines = [&](cChara& b, double top, double bottom, bool leftFirst) {
    const Rect bBox = BoxOf(b);
    for (int k = 0; k < 2; ++k) {
      const bool left = (k == 0) == leftFirst;
      const double edge = left ? ch.x : ch.right;
      if (!Overlap({edge, top, edge, bottom}, bBox)) continue;
      if (left) {
        ch.contactLeft = 1;
        SetLeft(t, b.right + 1.5, b);
      } else {
        ch.contactRight = 1;
        SetRight(t, b.x - width - 0.5, b);
      }
    }
  };

  bool sawCandidate = false;
  // One pass sorts every overlapping candidate into landing, ceiling or side push; the character's
  // box does not move during the walk, so each candidate is judged against the same box.
  const bool near = WalkNear(charas, full, [&](cCpuChara& b) {
    if (!IsCandidate(b, ch)) return false;
    sawCandidate = true;
    const Rect bBox = BoxOf(b);
    // A candidate near but not overlapping still counts as seen for the corner test.
    if (!Overlap(full, bBox)) return false;
    t.touched = true;
    const Rect bSaved = SavedOf(b);
    if (Overlap(upper, bBox)) {
      const double dx = std::min(upper.right, bBox.right) - std::max(upper.left, bBox.left) + 1;
      const double dy = std::min(upper.bottom, bBox.bottom) - std::max(upper.top, bBox.top) + 1;
      const bool savedOverlap = Overlap(mySaved, bSaved);
      // Falling onto b: moving down faster than 2/n while the saved boxes already overlapped with
      // its top above b's.
      if (ch.vy > 2.0 / n && savedOverlap && mySaved.top < bSaved.top) {
        ErrorLogF("D Hit");
        if (b.vy < 0) ch.contactBelow = 1;
        landOn(b);
      } else if ((dx - dy > 0.4 / n && ch.bottom > b.bottom) ||
                 (savedOverlap && mySaved.top > bSaved.top && !Overlap(mySaved, bBox))) {
        // Ceiling case: the upper-half overlap is wider than tall by more than 0.4/n with the
        // character reaching below b, or the saved boxes show it started below b's top and clear
        // of b's current box.
        if (b.vy > 0) ch.contactAbove = 1;
        SetTop(t, b.bottom + 1, b);
        // Riding and moving up while hit from above also marks contact below, which together with
        // contactAbove counts as crushed.
        if (ch.riding && ch.vy < 0) ch.contactBelow = 1;
      } else {
        sideLines(b, upper.top, upper.bottom, ch.vx < 0);
      }
    } else {
      // b only touches the lower half: a side push when the overlap is narrower than tall (ox 3,
      // oy 10), else a landing if b reaches the bottom band.
      const double ox = std::min(full.right, bBox.right) - std::max(full.left, bBox.left);
      const double oy = std::min(full.bottom, bBox.bottom) - std::max(full.top, bBox.top);
      if (ox < oy) {
        sideLines(b, full.top, full.bottom, false);
      } else if (Overlap(band, bBox)) {
        if (b.vy < 0) ch.contactBelow = 1;
        landOn(b);
      }
    }
    return false;
  });
  // The grid saw only the characters near the box: the corner test (which
  // finds nothing when there is no candidate at all) is not spared.
  if (near) sawCandidate = true;

  // Restores the x held on entry, pushes the character under the first candidate in walk order
  // overlapping the upper half, and drops all side pushes and side contacts.
  auto pushBelowFirstUpper = [&]() {
    ch.x = xBefore;
    ch.AfterMoveX();
    WalkNear(charas, upper, [&](cCpuChara& b) {
      if (!IsCandidate(b, ch) || !Overlap(upper, BoxOf(b))) return false;
      if (b.vy > 0) ch.contactAbove = 1;
      PushDown(ch, b.vy, b.bottom + 1);
      return true;
    });
    t.left = t.right = false;
    ch.contactLeft = ch.contactRight = 0;
  };

  bool landed = false;
  bool skipToTriggers = false;
  // 1. Pushed down from above.
  if (t.top && !t.land) {
    // A ceiling that is still or coming down always pushes; one moving up (topVy < 0) pushes only
    // where neither map cells nor other block characters lie.
    const bool free = t.topVy >= 0 || PlaceFree(*this, ch, ch.x, t.topY, t.topId);
    if (free) {
      PushDown(ch, t.topVy, t.topY);
      RecheckY(ch);
    }
  }
  // 2. Squeezed from both sides with nothing under or over it.
  if (t.left && t.right && !t.land && !t.top) {
    // Squeezed sideways with no floor or ceiling: pushed under instead, and steps 3 and 4 are
    // skipped.
    pushBelowFirstUpper();
    skipToTriggers = true;
  }
  if (!skipToTriggers) {
    // 3. Landing on the carrier.
    if (t.land && !(t.left && t.right)) {
      // A carrier moving down (landVy > 0) toward a place blocked by map cells ends riding instead
      // of moving the character; -2 ignores other block characters.
      if (t.landVy > 0 && !PlaceFree(*this, ch, ch.x, t.landY, -2)) {
        ch.riding = 0;
      } else {
        ch.pushVy = 0;
        // The ridden triggers fire only on the sub-step riding begins; the hero fires the hero one
        // first.
        if (!ch.riding) {
          ch.riding = 1;
          if (ch.controlKind == 0) t.carrier->FireTriggerWith(kTriggerRiddenByHero, &ch, 0);
          t.carrier->FireTriggerWith(kTriggerRiddenByChara, &ch, 0);
        }
        ch.y = t.landY;
        ch.AfterMoveY();
        ch.vy = 0;
        ch.motion.noGroundCount = 0;
        ch.motion.falling = 0;
        ch.motion.jumping = 0;
        ch.motion.jumpStarted = 0;
        ClearFlagCell(ch);
        landed = true;
      }
    }
    // 4. Pushed aside.
    const bool both = t.left && t.right;
    if (t.left) {
      ch.pushVx = 0;
      // A push from the character's own carrier does not mark it as pushed aside.
      if (!(t.leftId == ch.riddenId && ch.riding)) MarkPushed(ch, t.leftId);
      ch.x = t.leftX;
      ch.AfterMoveX();
    }
    if (t.right) {
      ch.pushVx = 0;
      if (!(t.rightId == ch.riddenId && ch.riding)) MarkPushed(ch, t.rightId);
      ch.x = t.rightX;
      ch.AfterMoveX();
    }
    if (both && !t.land) pushBelowFirstUpper();
  }
  // 5. Triggers.
  const bool flowsRan = t.touched || ch.riding;
  if (flowsRan) {
    ch.FireTrigger(kTriggerTouchedBlockChara);
    if (ch.riding) ch.FireTrigger(kTriggerRidingBlockChara);
  }
  // Riding clears the flag cell on every sub-step, not only when landing.
  if (ch.riding) ClearFlagCell(ch);
  // 6. Crushed. With no block character seen and no flow run since, none
  // can hold a corner: the walk of IsCornered is spared.
  if ((ch.contactLeft && ch.contactRight) || (ch.contactAbove && ch.contactBelow) ||
      ((sawCandidate || flowsRan) && IsCornered(ch, beforeBox)))
    return 2;
  // 7. Stepping back out of solid map cells toward the pusher.
  const bool byContact = settings::BackOffByContact();
  // The setting picks whether the contact flags or this call's push targets decide the directions
  // to back off in.
  const bool sides[4] = {byContact ? ch.contactLeft != 0 : t.left, byContact ? ch.contactRight != 0 : t.right,
                         byContact ? ch.contactAbove != 0 : t.top, byContact ? ch.contactBelow != 0 : t.land};
  for (int side = 0; side < 4; ++side) {
    if (!sides[side]) continue;
    // At most 15 steps of 0.1, up to 1.5 pixels per side, while a corner is in a solid cell; side
    // 0, pushed from the left, backs off left toward the pusher.
    for (int step = 0; step < 15 && ch.TestBlockCornersEx(0); ++step) {
      switch (side) {
        case 0: ch.x -= 0.1; ch.AfterMoveX(); break;
        case 1: ch.x += 0.1; ch.AfterMoveX(); break;
        case 2: ch.y -= 0.1; ch.AfterMoveY(); break;
        default: ch.y += 0.1; ch.AfterMoveY(); break;
      }
    }
  }
  // 8. Riding on.
  if (ch.riding && !landed) {
    // An upward knock-back takes ResetVerticalHit instead of keeping a carrier.
    if (ch.knockVy < 0) {
      ch.ResetVerticalHit(1);
    } else {
      // Keeps the remembered carrier while the strip under the feet still touches it, else takes
      // the first candidate in that strip; none found resets the vertical state.
      cChara* carrier = StandsOnCarrier(ch) ? FindCharaById(ch.riddenId) : FindCarrierBelow(ch);
      if (carrier == nullptr) {
        ch.ResetVerticalHit(1);
      } else {
        ch.motion.noGroundCount = 0;
        RememberCarrier(ch, *carrier);
      }
    }
  }
  return 0;
}

// Each candidate pushes along one axis: with the overlap wider than tall (dx > dy) it pushes up or
// down, otherwise sideways.
int cSceneStage::CollideCharasScreenBound(cChara& ch) {
  CpuCharaList& charas = CharaList;
  Targets t;
  double bottomY = 0, bottomVy = 0;
  int bottomId = -1;
  bool bottom = false;
  const Rect box = BoxOf(ch);
  WalkNear(charas, box, [&](cCpuChara& b) {
    if (!IsCandidate(b, ch)) return false;
    const Rect bBox = BoxOf(b);
    if (!Overlap(box, bBox)) return false;
    t.touched = true;
    // Overlap width plus one: ch.right - b.x when b's left lies inside ch, else b.right - ch.x.
    // E.g. ch 0..15 and b.x 12 give 4.
    const double dx = (b.x >= ch.x && b.x <= ch.right ? ch.right - b.x : b.right - ch.x) + 1;
    const double dy = (b.y >= ch.y && b.y <= ch.bottom ? ch.bottom - b.y : b.bottom - ch.y) + 1;
    if (dx > dy) {
      // The edge lines are shortened by a pixel at each end, so a touch at a corner alone is no
      // top or bottom contact.
      if (Overlap({ch.x + 1, ch.y, ch.right - 1, ch.y}, bBox)) {
        ch.contactAbove = 1;
        SetTop(t, b.bottom + 1, b);
      }
      if (Overlap({ch.x + 1, ch.bottom, ch.right - 1, ch.bottom}, bBox)) {
        ch.contactBelow = 1;
        const double target = b.y - ch.judgeHeight;
        // Among floors the highest target, the smallest y, wins.
        if (!bottom || target < bottomY) {
          bottomY = target;
          bottomVy = b.vy;
          bottomId = b.id;
        }
        bottom = true;
      }
    } else {
      if (Overlap({ch.x, ch.y + 1, ch.x, ch.bottom - 1}, bBox)) {
        ch.contactLeft = 1;
        SetLeft(t, b.right + 1, b);
      }
      if (Overlap({ch.right, ch.y + 1, ch.right, ch.bottom - 1}, bBox)) {
        ch.contactRight = 1;
        SetRight(t, b.x - ch.judgeWidth, b);
      }
    }
    return false;
  });
  if (t.touched) ch.FireTrigger(kTriggerTouchedBlockChara);
  (void)bottomId;
  const bool any = t.left || t.right || t.top || bottom;
  // blockMode 2 returns 2 on any push and moves nothing.
  if (ch.blockMode == 2) return any ? 2 : 0;
  if (t.left) {
    ch.pushVx = 0;
    // A left pusher moving left while the character is not: the contact is dropped and
    // ResolveAcross pushes vertically instead.
    if (t.leftVx < 0 && !(ch.vx < 0)) {
      ch.contactLeft = 0;
      ResolveAcross(ch, 1);
    } else {
      ch.x = t.leftX;
      MarkPushed(ch, t.leftId);
      ch.AfterMoveX();
    }
  }
  if (t.right) {
    ch.pushVx = 0;
    if (t.rightVx > 0 && !(ch.vx > 0)) {
      ch.contactRight = 0;
      ResolveAcross(ch, 1);
    } else {
      ch.x = t.rightX;
      MarkPushed(ch, t.rightId);
      ch.AfterMoveX();
    }
  }
  if (t.top) {
    ch.pushVy = 0;
    if (t.topVy < 0 && !(ch.vy < 0)) {
      ch.contactAbove = 0;
      ResolveAcross(ch, 0);
    } else {
      ch.y = t.topY;
      ch.AfterMoveY();
    }
  }
  if (bottom) {
    ch.pushVy = 0;
    if (bottomVy > 0 && !(ch.vy > 0)) {
      ch.contactBelow = 0;
      ResolveAcross(ch, 0);
    } else {
      ch.y = bottomY;
      ch.AfterMoveY();
    }
  }
  return 0;
}

// Pushes along one axis only: flag 1 applies top then bottom, flag 0 left then right, so when both
// apply the later one stands.
void cSceneStage::ResolveAcross(cChara& ch, int axisFlag) {
  CpuCharaList& charas = CharaList;
  Targets t;
  double bottomY = 0;
  bool bottom = false;
  const Rect box = BoxOf(ch);
  WalkNear(charas, box, [&](cCpuChara& b) {
    if (!IsCandidate(b, ch)) return false;
    const Rect bBox = BoxOf(b);
    if (!Overlap(box, bBox)) return false;
    if (axisFlag == 1) {
      const double dx = (b.x >= ch.x && b.x <= ch.right ? ch.right - b.x : b.right - ch.x) + 1;
      if (dx == 0) return false;
      if (Overlap({ch.x + 1, ch.y, ch.right - 1, ch.y}, bBox)) SetTop(t, b.bottom + 1, b);
      if (Overlap({ch.x + 1, ch.bottom, ch.right - 1, ch.bottom}, bBox)) {
        const double target = b.y - ch.judgeHeight;
        if (!bottom || target < bottomY) bottomY = target;
        bottom = true;
      }
    } else {
      const double dy = (b.y >= ch.y && b.y <= ch.bottom ? ch.bottom - b.y : b.bottom - ch.y) + 1;
      if (dy == 0) return false;
      if (Overlap({ch.x, ch.y + 1, ch.x, ch.bottom - 1}, bBox)) SetLeft(t, b.right + 1, b);
      if (Overlap({ch.right, ch.y + 1, ch.right, ch.bottom - 1}, bBox)) SetRight(t, b.x - ch.judgeWidth, b);
    }
    return false;
  });
  if (axisFlag == 1) {
    if (t.top) {
      ch.y = t.topY;
      ch.AfterMoveY();
    }
    if (bottom) {
      ch.y = bottomY;
      ch.AfterMoveY();
    }
    return;
  }
  if (t.left) {
    ch.x = t.leftX;
    if (!(t.leftId == ch.riddenId && ch.riding)) MarkPushed(ch, t.leftId);
    ch.AfterMoveX();
  }
  if (t.right) {
    ch.x = t.rightX;
    if (!(t.rightId == ch.riddenId && ch.riding)) MarkPushed(ch, t.rightId);
    ch.AfterMoveX();
  }
}

// Looks the carrier up by id and keeps it only while it is a live block character touching the
// strip from the feet to five pixels below.
bool cSceneStage::StandsOnCarrier(const cChara& ch) {
  const cChara* carrier = FindCharaById(ch.riddenId);
  if (carrier == nullptr || carrier->removed || !carrier->def.blockChara) return false;
  return Overlap({ch.x, ch.bottom, ch.right, ch.bottom + 5}, BoxOf(*carrier));
}

// First candidate in walk order touching that strip, or null.
cChara* cSceneStage::FindCarrierBelow(const cChara& ch) {
  const Rect strip = {ch.x, ch.bottom, ch.right, ch.bottom + 5};
  cChara* carrier = nullptr;
  WalkNear(CharaList, strip, [&](cCpuChara& b) {
    if (!IsCandidate(b, ch) || !Overlap(strip, BoxOf(b))) return false;
    carrier = &b;
    return true;
  });
  return carrier;
}

// Cornered only when each of the four corners is held by a candidate now or in the entry box;
// bottom corners use bottom - 1. Screen-bound characters with blockMode 0 never are.
bool cSceneStage::IsCornered(const cChara& ch, const double before[4]) {
  if (ch.screenBound != 0 && ch.blockMode == 0) return false;
  const double nowX[4] = {ch.x, ch.right, ch.x, ch.right};
  const double nowY[4] = {ch.y, ch.y, ch.bottom - 1, ch.bottom - 1};
  const double thenX[4] = {before[0], before[2], before[0], before[2]};
  const double thenY[4] = {before[1], before[1], before[3] - 1, before[3] - 1};
  for (int corner = 0; corner < 4; ++corner) {
    // Whether any candidate holds the corner now or held it before: two
    // points, looked for one at a time (the grid finds points cheaply).
    bool held = false;
    for (int when = 0; when < 2 && !held; ++when) {
      const double px = when == 0 ? nowX[corner] : thenX[corner];
      const double py = when == 0 ? nowY[corner] : thenY[corner];
      WalkNear(CharaList, {px, py, px, py}, [&](const cCpuChara& b) {
        held = IsCandidate(b, ch) && Contains(BoxOf(b), px, py);
        return held;
      });
    }
    // One free corner clears the character.
    if (!held) return false;
  }
  return true;
}
