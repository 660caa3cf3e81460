// Set-up shared by the stage benchmarks: scroll axes for a map of a given
// size seen through a 640 x 480 view, and objects placed with a box.
#pragma once

#include "chara/stage_obj.h"
#include "display/live_map.h"
#include "display/scroll_axis.h"

inline void SetBenchAxis(cScrollAxis& axis, int index, int size, int view) {
  axis = cScrollAxis();
  axis.axisIndex = index;
  axis.viewSize = view;
  axis.margin = 10;
  axis.base = 320;
  axis.limit = (size + 10) * 32;
  axis.minimum = 320;
  axis.maximum = axis.limit;
  axis.objectBound = (size + 20) * 32;
  axis.cellCount = size + 20;
  axis.shift = index == 0 ? cLiveMap::ShiftForWidth(size) : 0;
  axis.pitch = index == 0 ? (1 << axis.shift) : size + 20;
}

inline void PlaceBenchBox(cStageObj& o, double x, double y, int w, int h) {
  o.judgeWidth = o.baseJudgeWidth = w;
  o.judgeHeight = o.baseJudgeHeight = h;
  o.x = x;
  o.y = y;
  o.KeepInAreaXByMode(-1);
  o.KeepInAreaYByMode(-1);
}
