#include "platform/window/display_loss.h"

#include <dlfcn.h>
#include <unistd.h>

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/os/files.h"

// Last: its macros (None, Bool, Status) would meet the names above.
#include <X11/Xlib.h>

namespace {

std::atomic<platform::DisplayLostNotice> lostNotice{nullptr};

// Long enough for a save of any size the game writes; short enough that a
// disk that hangs does not keep a dead player around.
constexpr unsigned kWriteWaitMs = 3000;

using SetIOErrorHandlerFn = XIOErrorHandler (*)(XIOErrorHandler);
using SetErrorHandlerFn = XErrorHandler (*)(XErrorHandler);
using GetErrorTextFn = int (*)(Display*, int, char*, int);

// SDL loaded Xlib (linked or opened by name); it is looked up, not linked,
// so that a player on another driver never loads it.
struct Xlib {
  void* library = nullptr;
  SetIOErrorHandlerFn setIOErrorHandler = nullptr;
  SetErrorHandlerFn setErrorHandler = nullptr;
  GetErrorTextFn getErrorText = nullptr;
  XIOErrorHandler previousIOHandler = nullptr;
  XErrorHandler previousHandler = nullptr;
};
Xlib xlib;

// The connection is gone: Xlib expects this handler never to return.
int ConnectionLost(Display*) {
  platform::EndForLostDisplay("the connection to the X server ended");
}

// Xlib's own handler ends the program on any failed request that SDL does
// not catch with a handler of its own; so does this one. In play it means
// another client destroyed the game's window and the next request on it
// failed (BadWindow, BadDrawable or GLXBadDrawable, whichever came first).
int RequestRefused(Display* display, XErrorEvent* error) {
  char text[160] = "";
  if (xlib.getErrorText) xlib.getErrorText(display, error->error_code, text, sizeof text);
  char why[256];
  std::snprintf(why, sizeof why, "the X server refused a request: %s", text);
  platform::EndForLostDisplay(why);
}

}  // namespace

namespace platform {

void SetDisplayLostNotice(DisplayLostNotice notice) { lostNotice.store(notice); }

void WatchDisplayConnection() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0 || xlib.library) return;
  xlib.library = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!xlib.library) return;
  xlib.setIOErrorHandler = reinterpret_cast<SetIOErrorHandlerFn>(::dlsym(xlib.library, "XSetIOErrorHandler"));
  xlib.setErrorHandler = reinterpret_cast<SetErrorHandlerFn>(::dlsym(xlib.library, "XSetErrorHandler"));
  xlib.getErrorText = reinterpret_cast<GetErrorTextFn>(::dlsym(xlib.library, "XGetErrorText"));
  if (xlib.setIOErrorHandler) xlib.previousIOHandler = xlib.setIOErrorHandler(ConnectionLost);
  if (xlib.setErrorHandler) xlib.previousHandler = xlib.setErrorHandler(RequestRefused);
}

void StopWatchingDisplayConnection() {
  if (!xlib.library) return;
  if (xlib.setIOErrorHandler) xlib.setIOErrorHandler(xlib.previousIOHandler);
  if (xlib.setErrorHandler) xlib.setErrorHandler(xlib.previousHandler);
  ::dlclose(xlib.library);
  xlib = Xlib{};
}

void EndForLostDisplay(const char* why) {
  std::fprintf(stderr, "quillmoth: the display was lost (%s); the player ends\n", why);
  if (DisplayLostNotice notice = lostNotice.load()) notice(why);
  WaitForAtomicWrites(kWriteWaitMs);
  std::fflush(nullptr);
  // Not exit(): the game thread and the music still run on what the
  // destructors would free.
  ::_exit(1);
}

}  // namespace platform
