#include "support/game_log.h"

#include "base/attempt_notices.h"
#include "base/log.h"

namespace qmtest {

bool CreateFreshGameLog(const char* path) {
  if (!CreateGameLog(path)) return false;
  EndRunNotices();  // its counts go to the log emptied next
  return CreateGameLog(path);
}

}  // namespace qmtest
