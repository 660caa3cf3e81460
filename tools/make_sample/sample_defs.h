// Building blocks of the sample's palettes and stages: definitions and
// commands in the normal form the loaders keep (switches off, no memos,
// no test-only flows).
#pragma once

#include <cstdint>
#include <initializer_list>

#include "data/defs/block.h"
#include "data/defs/chara.h"
#include "data/defs/item.h"

cEdBlock SampleBlock(const char* name, int graphic, int collision);
cEdChara SampleChara(const char* name, int graphic, int op);
cEdItem SampleItem(const char* name, int graphic);
cEdCmd SampleCmd(int family, int kind, std::initializer_list<std::int32_t> params = {});
cEdFlow SampleFlow(int trigger, std::initializer_list<cEdCmd> cmds);

// A placed copy of a definition (a block, character or item) on stage
// block (x, y).
template <class T>
T PlaceAt(T def, int x, int y) {
  def.x = static_cast<std::uint16_t>(x);
  def.y = static_cast<std::uint16_t>(y);
  return def;
}
