#include "base/checked_at.h"

#include <cstdio>
#include <string>

#include "base/closing_notice.h"
#include "base/shell_state.h"
#include "base/log.h"
#include "platform/os/messages.h"

namespace checked_detail {

void ReportBadIndex(char kind, int index, size_t count, size_t elementSize) {
  // A loop over bad indexes repeats this until the close takes effect: the
  // first is written, the rest counted. Each still asks for the close, so a
  // thread whose frame met one knows that it closed the program.
  if (FirstClosingNotice("bad indexes")) {
    char line[96];
    std::snprintf(line, sizeof(line), "err %c[%d] ( %d , %d )", kind, index, static_cast<int>(count),
                  static_cast<int>(elementSize));
    ErrorLog(line);
    GameLog("%s", line);
  }
  PostMessageA(g_hwnd.load(), WM_CLOSE, 0, 0);
}

}  // namespace checked_detail
