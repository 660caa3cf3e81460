// The state switch (vanish, transparent, fixed direction, flying,
// invincible, giant, auto-scroll sync, and the system's auto-scroll) and
// the vanish of characters.
#include <cstdint>
#include <list>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/checked_at.h"
#include "base/log.h"
#include "chara/chara.h"
#include "chara/chara_world.h"
#include "chara/cmd_handlers.h"
#include "chara/cmd_state.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "chara/object_lists.h"
#include "chara/run_flow.h"
#include "chara/stage_services.h"
#include "data/data_context.h"
#include "data/event/command.h"
#include "data/stage/stage_data.h"
#include "chara/shot.h"

namespace {

std::int32_t P(const cEdCmd& cmd, int i) { return CheckedAt(cmd.params, static_cast<std::size_t>(i)); }

// Depth bound for Descendants: a character at this depth is still listed, but its children are
// not.
constexpr int kMaxDescentLevels = 1000;
// The editor's range of the giant size.
constexpr int kMinGiant = 1;
constexpr int kMaxGiant = 10;

// Chosen first, removed after: a removal outside a walk may purge the list.
void VanishShots(const std::vector<cShot*>& shots) {
  for (cShot* shot : shots) VanishShot(*shot);
}

// Without a stage, no check is asked for.
void MarkDefeatCheck() {
  if (StageServices* stage = Stage()) stage->RequestDefeatCheck();
}

}  // namespace

void VanishChara(cChara& subject, const cChara& actor) {
  // controlKind 0 is the kind the state command treats as a cHero.
  if (subject.controlKind == 0) {
    subject.hp = 0;
  } else {
    subject.removalRequest = 1;
  }
  // A character that vanishes itself asks for no defeat check.
  if (&subject != &actor) MarkDefeatCheck();
}

std::vector<cChara*> Descendants(const cChara& root) {
  std::vector<cChara*> found;
  const CharaWorld& w = World();
  if (!w.charas) return found;
  // Children in list order, found by their parent.
  std::unordered_map<const cChara*, std::vector<cChara*>> children;
  for (cCpuChara& c : *w.charas) {
    // The root is left out of every child list, so a chain looping back to it ends there; any
    // other loop ends at the depth bound.
    if (c.parent != nullptr && &c != &root) children[c.parent].push_back(&c);
  }
  // Depth first with an explicit stack, so that a deep chain of parents
  // never recurses: at most 1000 levels below the root.
  struct Visit {
    const cChara* chara;
    int depth;
  };
  // Starts at the root at depth 0; the root itself is never added to the result.
  std::vector<Visit> stack{{&root, 0}};
  while (!stack.empty()) {
    const Visit v = stack.back();
    stack.pop_back();
    if (v.chara != &root) found.push_back(const_cast<cChara*>(v.chara));
    if (v.depth >= kMaxDescentLevels) continue;
    const auto it = children.find(v.chara);
    if (it == children.end()) continue;
    // Children are pushed in reverse so that the stack pops them in list order: a root with
    // children B and C yields B, B's subtree, then C.
    for (auto child = it->second.rbegin(); child != it->second.rend(); ++child) stack.push_back({*child, v.depth + 1});
  }
  return found;
}

void VanishShot(cShot& shot) {
  // A shot already removed or consumed is left as it is, so a second vanish does nothing.
  if (shot.removed || shot.consumed) return;
  StageServices* stage = Stage();
  // The hit pass walks the shot lists: there the shot is only flagged, and
  // the pass removes it.
  if (stage != nullptr && stage->InHits()) {
    shot.consumed = 1;
  } else if (stage != nullptr) {
    // Outside the hit pass, the scene removes the shot at once.
    stage->RemoveShot(shot);
  } else {
    // Without a stage, the shot only drops its links and is marked removed.
    shot.ReleaseLinks();
    shot.removed = 1;
  }
}

void StateCmdEvent(const EventCommandContext& ctx) {
  cChara& chara = ctx.chara;
  cEdCmd& cmd = ctx.cmd;
  const int subjectKind = P(cmd, 0);
  const int state = P(cmd, 1);
  const int value = P(cmd, 2);
  // Subject kind 5 is the system's auto-scroll: state 0 sets the X axis and state 1 the Y axis.
  // The axis gets the value together with the stage's auto speed for that axis.
  if (subjectKind == 5) {
    cScrollAxis& axis = state == 1 ? AxisY() : AxisX();
    if (state != 0 && state != 1) return;
    cStageData* stage = CurrentData().liveStage;
    // Without a live stage the speed is 0, and no scroll setting is written back.
    const int speed = stage ? (state == 1 ? stage->yAutoSpeed : stage->xAutoSpeed) : 0;
    axis.SetAutoScroll(value, speed);
    if (stage) (state == 1 ? stage->yScroll : stage->xScroll) = value;
    return;
  }
  cChara* subject = &chara;
  // Kinds 1 to 4 pick the actor's target slots 0 to 3, and an empty slot ends the command. Any
  // kind other than 0 to 5 does nothing.
  if (subjectKind >= 1 && subjectKind <= 4) {
    subject = CheckedAt(chara.targets, static_cast<std::size_t>(subjectKind - 1));
    if (!subject) return;
  } else if (subjectKind != 0) {
    return;
  }
  switch (state) {
    case 0: VanishChara(*subject, chara); break;
    case 1: subject->def.transparent = static_cast<std::uint8_t>(value); break;
    case 2: subject->def.fixedFacing = static_cast<std::uint8_t>(value); break;
    case 3:
      if (subject->controlKind == 0) {
        // Only controlKind 0 can fly this way; parameters 3 and 4 go to SetFlying.
        static_cast<cHero*>(subject)->SetFlying(value, 1, P(cmd, 3), P(cmd, 4));
      }
      break;
    case 4: subject->def.invincible = static_cast<std::uint8_t>(value); break;
    case 5: {
      // A signed byte holds the size: keep it to the editor's range.
      int size = value;
      if (size < kMinGiant) size = kMinGiant;
      if (size > kMaxGiant) size = kMaxGiant;
      // The old factor is read before def.size changes, so SetScale resizes from it; a value of 25
      // is clamped to 10 first.
      const int old = subject->SizeFactor();
      subject->SetScale(size, old);
      subject->def.size = static_cast<std::int8_t>(size);
      // A cHero rebuilds its hit list after the resize.
      if (subject->controlKind == 0) static_cast<cHero*>(subject)->BuildHitList();
      break;
    }
    case 6:
      // Sets both the running follower flag and the definition's sync flag.
      subject->scrollFollower = value;
      subject->def.scrollSync = static_cast<std::uint8_t>(value);
      break;
    default: break;
  }
}

void StateCmd(const CommandContext& ctx) {
  if (ctx.cmd.lpCmd) StateCmdEvent({ctx.chara, ctx.flow, *ctx.cmd.lpCmd});
}

void VanishCmdEvent(const EventCommandContext& ctx) {
  cChara& chara = ctx.chara;
  cEdCmd& cmd = ctx.cmd;
  const int what = P(cmd, 0);
  const CharaWorld& w = World();
  switch (what) {
    case 0: {
      const int group = P(cmd, 1);
      // Parameter 2 equal to 1 also reaches off-screen characters; any other value reaches only
      // those on screen.
      const bool everywhere = P(cmd, 2) == 1;
      auto consider = [&](cChara& c) {
        if (!c.present || c.group != group) return;
        if (!everywhere && !c.onScreen) return;
        VanishChara(c, chara);
      };
      // Heroes and computer characters both count, and the actor itself may vanish with no defeat
      // check.
      if (w.heroes) {
        for (cHero& h : *w.heroes) consider(h);
      }
      if (w.charas) {
        for (cCpuChara& c : *w.charas) consider(c);
      }
      break;
    }
    case 1: {
      const int group = P(cmd, 1);
      const bool everywhere = P(cmd, 2) == 1;
      std::vector<cShot*> going;
      // Removed, absent, other-group and (unless everywhere) off-screen shots are skipped. The
      // rest are gathered first and vanished afterwards.
      for (cShot& shot : ShotList) {
        if (shot.removed || !shot.present || shot.group != group) continue;
        if (!everywhere && !shot.onScreen) continue;
        going.push_back(&shot);
      }
      VanishShots(going);
      break;
    }
    case 2:
    case 3:
    case 4:
    // Mode 2 vanishes the descendants, 3 only the actor's shots, 4 the actor's shots plus the
    // descendants and their shots, and 5 the descendants and their shots. The actor itself never
    // vanishes here.
    case 5: {
      std::vector<cChara*> descendants;
      // Mode 3 needs no descendants. Only present descendants are kept, and they alone decide
      // whose shots go in modes 4 and 5.
      if (what != 3) {
        for (cChara* c : Descendants(chara)) {
          if (c->present) descendants.push_back(c);
        }
      }
      // Whose shots go: the actor's own (3, 4) and the descendants' (4, 5).
      std::unordered_set<const cChara*> owners;
      if (what == 3 || what == 4) owners.insert(&chara);
      if (what == 4 || what == 5) owners.insert(descendants.begin(), descendants.end());
      if (!owners.empty()) {
        std::vector<cShot*> going;
        for (cShot& shot : ShotList) {
          // A shot goes when its owner link is one of the chosen owners; a shot with no owner link
          // never goes.
          if (!shot.removed && shot.ownerLink != nullptr && owners.count(shot.ownerLink) != 0) going.push_back(&shot);
        }
        VanishShots(going);
      }
      // The descendants vanish only after their shots have been gathered and vanished.
      for (cChara* c : descendants) VanishChara(*c, chara);
      break;
    }
    default: break;
  }
}

void VanishCmd(const CommandContext& ctx) {
  if (ctx.cmd.lpCmd) VanishCmdEvent({ctx.chara, ctx.flow, *ctx.cmd.lpCmd});
}
