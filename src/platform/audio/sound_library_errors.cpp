#include "platform/audio/sound_library_errors.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

#include "platform/os/diagnostics.h"

namespace platform {
namespace {

// ALSA's error handler, as the library calls it.
using SoundLibraryErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                          const char* format, ...);
using SetErrorHandler = int (*)(SoundLibraryErrorHandler handler);

void ToLog(const char* file, int line, const char* function, int, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format ? format : "", args);
  va_end(args);
  Notice("ALSA : %s (%s:%d %s)", text, file ? file : "?", line, function ? function : "?");
}

}  // namespace

void RouteSoundLibraryErrorsToLog() {
  static bool done = false;
  if (done) return;
  done = true;
  // SDL loads the same library by the same name: one copy in the process,
  // kept loaded for the whole run, so the handler stays in place.
  void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!library) return;
  auto set = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
  if (set) set(&ToLog);
}

}  // namespace platform
