#include "chara/chara_ids.h"

#include <algorithm>
#include <vector>

#include "base/broad_phase.h"
#include "chara/cpu_chara.h"
#include "chara/list_tail.h"

namespace {

// One table: only one thread runs game logic, one step at a time.
struct IdTable {
  bool open = false;
  CpuCharaList* list = nullptr;
  std::vector<cCpuChara*> byId;  // the list's characters in list order, while their ids rise
  std::vector<int> ids;  // their ids, searched without touching the characters
  CharaListTail taken;
  bool idsRise = true;

  void Forget() {
    byId.clear();
    ids.clear();
    idsRise = true;
  }
  void Clear() {
    Forget();
    taken.Reset();
  }
  // Takes in the characters added at the list's end since the last call.
  void CatchUp() {
    taken.Catch(
        *list, [&] { Forget(); },
        [&](cCpuChara& c) {
          if (!idsRise) return;
          if (!ids.empty() && c.id <= ids.back()) {
            idsRise = false;
            return;
          }
          byId.push_back(&c);
          ids.push_back(c.id);
        });
  }
};

IdTable& Table() {
  static IdTable table;
  return table;
}

}  // namespace

cCharaIds::Session::Session(CpuCharaList& list) : wasOpen_(Table().open) {
  if (wasOpen_) return;
  IdTable& t = Table();
  t.open = true;
  t.list = &list;
  t.Clear();
}

cCharaIds::Session::~Session() {
  if (wasOpen_) return;
  IdTable& t = Table();
  t.open = false;
  t.list = nullptr;
  t.Clear();
}

bool cCharaIds::Find(const CpuCharaList& list, int id, cCpuChara*& out) {
  IdTable& t = Table();
  if (!t.open || t.list != &list || !IndexPays(list.size(), kMinCharas)) return false;
  t.CatchUp();
  if (!t.idsRise) return false;
  const auto it = std::lower_bound(t.ids.begin(), t.ids.end(), id);
  cCpuChara* found = it != t.ids.end() && *it == id ? t.byId[static_cast<std::size_t>(it - t.ids.begin())] : nullptr;
  out = found && !found->removed ? found : nullptr;
  return true;
}

void cCharaIds::Regather() {
  IdTable& t = Table();
  if (t.open) t.Clear();
}
