// Building blocks of the sample's palettes and stages: definitions and
// commands in the normal form the loaders keep (switches off, no memos,
// no test-only flows).
#pragma once

#include <initializer_list>

#include "data/defs/block.h"
#include "data/defs/chara.h"
#include "data/defs/item.h"

cEdBlock SampleBlock(const char* name, int graphic, int collision);
cEdChara SampleChara(const char* name, int graphic, int op);
cEdItem SampleItem(const char* name, int graphic);
cEdCmd SampleCmd(int family, int kind, std::initializer_list<std::int32_t> params = {});
cEdFlow SampleFlow(int trigger, std::initializer_list<cEdCmd> cmds);
