// Feeds arbitrary texts to the code command's expression language on a
// character with targets, the hero, common and stage variables. Any text
// must end: a value or an error, never a crash, a hang or an unbounded
// allocation.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "chara/chara_world.h"
#include "chara/code_cmd.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "data/data_context.h"
#include "data/system/system_data.h"

namespace {

struct FuzzWorld {
  cSystemData system;
  DataContext context;
  std::vector<std::int32_t> common = std::vector<std::int32_t>(1001, 3);
  std::vector<std::int32_t> stage = std::vector<std::int32_t>(1001, -4);
  std::vector<cHero> heroes = std::vector<cHero>(1);
  CpuCharaList charas = CpuCharaList(2);
  FuzzWorld() {
    context.systemData = &system;
    context.commonVariables = &common;
    context.stageVariables = &stage;
    ::World().heroes = &heroes;
    ::World().charas = &charas;
    for (cChara* c : {static_cast<cChara*>(&heroes[0]), static_cast<cChara*>(&charas.front()),
                      static_cast<cChara*>(&charas.back())}) {
      c->variables.assign(9, 1);
      c->targets.assign(4, nullptr);
      c->def.maxHp = 100;
      c->hp = 50;
    }
    heroes[0].targets[0] = &charas.front();
    heroes[0].targets[2] = &charas.back();
  }
  // The slots were set directly: empty them before the characters go.
  ~FuzzWorld() { heroes[0].targets.assign(4, nullptr); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FuzzWorld world;
  DataContextScope scope(world.context);
  const std::string text(reinterpret_cast<const char*>(data), size);
  RunCodeCmd(text, world.heroes[0]);
  return 0;
}
