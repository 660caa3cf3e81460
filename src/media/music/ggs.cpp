/*
 * GGS4Load reports failure on every call, so Init shows a debug box and returns 0.
 */
#include "media/music/ggs.h"

#include "base/log.h"
#include "platform/os/text.h"

int GGS4Load() { return 1; }

int cGgs::Init() {
  if (GGS4Load() != 0) {
    DebugBoxF("%s", Sjis("dllがないテスト").c_str());
    return 0;
  }
  return 1;
}
