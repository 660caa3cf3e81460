#include "stage/crowd_index.h"

#include <cstring>
#include <utility>

#include "chara/box_edge.h"
#include "chara/cpu_chara.h"
#include "chara/list_tail.h"

namespace {

// The one index: only one thread runs game logic, and one pass at a time
// holds it open.
struct IndexState {
  bool open = false;
  CpuCharaList* list = nullptr;

  // Block characters by box.
  bool filed = false;
  bool givenUp = false;
  int refilings = 0;
  CharaListTail blockGathered;
  std::vector<cCpuChara*> members;  // the list's block characters, in list order; ordinals of the grid
  std::vector<HitGridBox> boxes;  // their boxes as filed, by ordinal
  cHitGrid grid;
  std::vector<std::uint32_t> ordinals;  // a query's answer
  std::uint64_t boxChangesSeen = 0;  // filedBoxWatch.changes when last compared
  std::uint64_t blockFlagChangesSeen = 0;  // filedBoxWatch.blockFlagChanges when last gathered
};

IndexState& State() {
  static IndexState state;
  return state;
}

bool Pays(const IndexState& s) { return IndexPays(s.list->size(), cCrowdIndex::kMinCharas); }

HitGridBox LiveBox(const cCpuChara& c) { return {c.x, c.y, c.right, c.bottom}; }

// Bit for bit, so that a box with an edge that is not a number still
// compares equal to itself.
bool SameBox(const HitGridBox& a, const HitGridBox& b) { return std::memcmp(&a, &b, sizeof(HitGridBox)) == 0; }

// Files the members' boxes and watches their edges, so that any later
// change of them is reported.
void File(IndexState& s) {
  s.grid.Clear();
  s.boxes.clear();
  for (cCpuChara* c : s.members) {
    for (BoxEdge* edge : {&c->x, &c->y, &c->right, &c->bottom}) edge->Watch();
    s.boxes.push_back(LiveBox(*c));
    s.grid.Add(s.boxes.back());
  }
  s.grid.Build();
  s.boxChangesSeen = filedBoxWatch.changes;
  s.filed = true;
}

// Forgets the block characters gathered and lets go of their edges.
void DropBlockCharas(IndexState& s) {
  UnwatchFiledBoxes();
  s.filed = false;
  s.members.clear();
  s.blockGathered.Reset();
  s.blockFlagChangesSeen = filedBoxWatch.blockFlagChanges;
}

// Whether the filed boxes are those of the live list, filing them again
// when not (within the pass's budget). False: walk the list.
bool BoxesCurrent(IndexState& s) {
  if (!s.open || s.givenUp || !Pays(s)) return false;
  // A character of the pass became or stopped being a block character: the
  // members are gathered afresh, which counts as a filing of the pass.
  const bool regathered = filedBoxWatch.blockFlagChanges != s.blockFlagChangesSeen;
  if (regathered) DropBlockCharas(s);
  bool refile = !s.filed;
  s.blockGathered.Catch(
      *s.list,
      [&] {
        s.members.clear();
        refile = true;
      },
      [&](cCpuChara& c) {
        if (!c.def.blockChara) return;
        s.members.push_back(&c);
        refile = true;
      });
  // An edge of a filed box was written since: compare, as the edges may
  // have come back to their filed values (a warp taken back).
  if (s.filed && filedBoxWatch.changes != s.boxChangesSeen) {
    s.boxChangesSeen = filedBoxWatch.changes;
    for (std::size_t i = 0; i < s.boxes.size() && !refile; ++i)
      refile = !SameBox(s.boxes[i], LiveBox(*s.members[i]));
  }
  if (!refile) return true;
  if ((s.filed || regathered) && ++s.refilings > cCrowdIndex::kMaxRefilings && CurrentHitBroadPhase() != HitBroadPhase::kAlways) {
    s.givenUp = true;
    return false;
  }
  File(s);
  return true;
}

std::vector<std::vector<cCpuChara*>>& SpareFound() {
  static std::vector<std::vector<cCpuChara*>> spare;
  return spare;
}

}  // namespace

cCrowdIndex::Session::Session(CpuCharaList& list) : wasOpen_(State().open) {
  if (wasOpen_) return;
  IndexState& s = State();
  s.open = true;
  s.list = &list;
  s.givenUp = false;
  s.refilings = 0;
  Regather();
}

cCrowdIndex::Session::~Session() {
  if (wasOpen_) return;
  IndexState& s = State();
  s.open = false;
  s.list = nullptr;
  // The removed among them may be erased once the pass is over.
  DropBlockCharas(s);
  s.boxes.clear();
  s.grid.Clear();
}

void cCrowdIndex::Regather() {
  IndexState& s = State();
  DropBlockCharas(s);
}

bool cCrowdIndex::QueryBlockCharas(const HitGridBox& box, std::vector<cCpuChara*>& out) {
  IndexState& s = State();
  if (!BoxesCurrent(s) || !s.grid.Query(box, s.ordinals)) return false;
  out.clear();
  for (std::uint32_t ordinal : s.ordinals) out.push_back(s.members[ordinal]);
  return true;
}

BlockCharaFound::BlockCharaFound() {
  if (SpareFound().empty()) return;
  found_ = std::move(SpareFound().back());
  SpareFound().pop_back();
}

BlockCharaFound::~BlockCharaFound() { SpareFound().push_back(std::move(found_)); }
