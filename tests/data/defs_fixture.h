// Shared pieces of the definition, palette and stage tests: a data context
// with a small database, a common palette and a live stage of its own.
#pragma once

#include <gtest/gtest.h>

#include "data/data_context.h"
#include "data/palette/palette.h"
#include "data/stage/stage_data.h"
#include "event_fixture.h"

namespace defstest {

struct DefsContext : evtest::EventContext {
  cEdPalette common;
  cStageData live;
  DefsContext() {
    context.commonPalette = &common;
    context.liveStage = &live;
  }
};

struct DefsTest : ::testing::Test {
  DefsContext data;
  DataContextScope scope{data.context};
};

// While it lives, saving validates against palettes of 100 entries each, so
// that a test can write references its own palettes would clear.
struct RoomyPalettes {
  DefsContext roomy;
  DataContextScope scope{roomy.context};
  RoomyPalettes() {
    roomy.common.blocks.resize(100);
    roomy.common.charas.resize(100);
    roomy.common.items.resize(100);
    roomy.live.blockPalette.resize(100);
    roomy.live.charaPalette.resize(100);
    roomy.live.itemPalette.resize(100);
  }
};

// A list of n definitions, element i named "d<i>".
template <class T>
std::vector<T> Named(std::size_t n) {
  std::vector<T> list(n);
  for (std::size_t i = 0; i < n; ++i) list[i].name = "d" + std::to_string(i);
  return list;
}

}  // namespace defstest
