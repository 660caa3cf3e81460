// The local date and time, as GetLocalTime gives it.
#pragma once

#include "platform/os/win_types.h"

void GetLocalTime(SYSTEMTIME* out);

namespace platform {
// Test seam: while set, GetLocalTime answers this time; null goes back to
// the system clock.
void SetLocalTimeForTest(const SYSTEMTIME* fixed);
}  // namespace platform
