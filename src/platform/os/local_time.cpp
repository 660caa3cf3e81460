/*
 * GetLocalTime fills a SYSTEMTIME from the system clock in the local time zone. While a test has
 * fixed a time through SetLocalTimeForTest, it returns that time instead. One mutex guards the
 * fixed time and its flag, which both functions share.
 */
#include "platform/os/local_time.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace {
std::mutex fixedMutex;
bool hasFixed = false;
SYSTEMTIME fixedTime{};
}  // namespace

void GetLocalTime(SYSTEMTIME* out) {
  if (out == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(fixedMutex);
    // The fixed time is copied under the lock; the clock itself is read after the lock is
    // released.
    if (hasFixed) {
      *out = fixedTime;
      return;
    }
  }
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The remainder of milliseconds since the epoch: 1700000000123 gives 123.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets; tm_wday is 0 for Sunday.
  out->wYear = static_cast<WORD>(local.tm_year + 1900);
  out->wMonth = static_cast<WORD>(local.tm_mon + 1);
  out->wDayOfWeek = static_cast<WORD>(local.tm_wday);
  out->wDay = static_cast<WORD>(local.tm_mday);
  out->wHour = static_cast<WORD>(local.tm_hour);
  out->wMinute = static_cast<WORD>(local.tm_min);
  out->wSecond = static_cast<WORD>(local.tm_sec);
  out->wMilliseconds = static_cast<WORD>(ms);
}

namespace platform {
void SetLocalTimeForTest(const SYSTEMTIME* fixed) {
  std::lock_guard<std::mutex> lock(fixedMutex);
  // Null clears the flag and leaves the old fixedTime unused.
  hasFixed = fixed != nullptr;
  if (fixed) fixedTime = *fixed;
}
}  // namespace platform
