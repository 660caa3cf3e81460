/*
 * Holds one process-wide sink pointer; Notice formats its arguments and hands the line to the
 * sink, or returns at once while no sink is set.
 */
#include "platform/os/diagnostics.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace platform {

namespace {
std::atomic<DiagnosticSink> g_sink{nullptr};
}

void SetDiagnosticSink(DiagnosticSink sink) { g_sink.store(sink); }

void Notice(const char* format, ...) {
  DiagnosticSink sink = g_sink.load();
  if (sink == nullptr) return;
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // Measures first with a copy of the argument list, because a va_list can be consumed only once,
  // then formats into a buffer one byte longer for the terminator; a failed or empty format still
  // reaches the sink as an empty line.
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string line;
  if (n > 0) {
    line.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(line.data(), line.size(), format, args);
    line.resize(static_cast<size_t>(n));
  }
  va_end(args);
  sink(line.c_str());
}

}  // namespace platform
