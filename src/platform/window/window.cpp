#include "platform/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/window/display_loss.h"
#include "platform/window/video_start.h"
#include "platform/window/video_window.h"
#include "platform/dialog/dialog_box.h"
#include "platform/dialog/message_box.h"
#include "platform/window/video_sink.h"
#include "platform/window/joystick.h"
#include "platform/window/keyboard.h"
#include "platform/os/text.h"
#include "platform/window/virtual_keys.h"

namespace {

struct AppWindow {
  SDL_Window* sdl = nullptr;
  std::unique_ptr<platform::VideoWindow> video;
  // Shows dialogs before the game's video is attached.
  std::unique_ptr<platform::VideoWindow> pictures;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  std::string className;
  std::string title;  // CP932
  bool shownOnce = false;
  bool active = false;
  // Full screen is the desktop's full screen: the frame scaled, bars beside it.
  bool fullScreen = false;
  // Headless with the present wait in force: frames are taken as if shown.
  bool takesFramesHeadless = false;
  // Outer position asked for while the frame sizes were not known yet.
  bool pendingPlace = false;
  int pendingX = 0;
  int pendingY = 0;
};

// Window thread only.
std::map<HWND, AppWindow> windows;
WNDPROC creatingProc = nullptr;
// The thread that started video: the only one that may touch SDL's windows.
std::atomic<DWORD> windowThread{0};
int cursorShown = -1;  // as last set; -1 before the first setting

// The window thread's wait. With a display it waits in SDL's event wait
// (X11 and Wayland block there until an event comes), and whatever arrives
// for the thread through the message layer or the video sink pushes one
// event of this type to end that wait. Headless no window event comes from
// outside: it waits in the message layer alone.
Uint32 wakeEventType = 0;
std::atomic<bool> waitingForEvents{false};

void WakeWindowThread() {
  if (!waitingForEvents.exchange(false)) return;
  SDL_Event e{};
  e.type = wakeEventType;
  SDL_PushEvent(&e);
}

// Takes frames without showing them (headless runs that wait as vertical sync does).
class DiscardingPresenter : public platform::FramePresenter {
 public:
  void ShowFrame(const std::uint32_t*, int, int) override {}
};

// The desktop's full screen. The window is first made a borderless window
// over the whole display, so that it covers the screen even where no window
// manager acts on the full-screen request (a bare X server).
void CoverTheScreen(AppWindow& w) {
  int display = SDL_GetWindowDisplayIndex(w.sdl);
  SDL_Rect bounds{0, 0, 640, 480};
  if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0) {
    SDL_SetWindowBordered(w.sdl, SDL_FALSE);
    SDL_SetWindowPosition(w.sdl, bounds.x, bounds.y);
    SDL_SetWindowSize(w.sdl, bounds.w, bounds.h);
  }
  SDL_SetWindowFullscreen(w.sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// In full screen the cursor is hidden, except while a box or dialog asks for the mouse.
void UpdateCursor() {
  bool fullScreen = false;
  for (auto& [hwnd, w] : windows) fullScreen = fullScreen || w.fullScreen;
  const int shown = !fullScreen || platform::DialogRunning() || platform::MessageBoxShowing() ? 1 : 0;
  if (shown == cursorShown || platform::IsHeadless()) return;
  cursorShown = shown;
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

AppWindow* Find(HWND hwnd) {
  auto it = windows.find(hwnd);
  return it == windows.end() ? nullptr : &it->second;
}

struct Borders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

Borders BordersOf(const AppWindow& w) {
  Borders b;
  if (w.sdl && SDL_GetWindowBordersSize(w.sdl, &b.top, &b.left, &b.bottom, &b.right) != 0) {
    b = Borders{};
  }
  return b;
}

// The frame sizes of the program's window, for the layout computations.
Borders MainBorders() {
  for (auto& [hwnd, w] : windows) return BordersOf(w);
  return Borders{};
}


LRESULT AppWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  AppWindow* w = Find(hwnd);
  WNDPROC proc = w ? w->proc : creatingProc;
  LRESULT result = proc ? proc(hwnd, msg, wParam, lParam) : DefWindowProcA(hwnd, msg, wParam, lParam);
  if (msg == WM_DESTROY) {
    if (AppWindow* gone = Find(hwnd)) {
      gone->video.reset();
      gone->pictures.reset();
      if (gone->takesFramesHeadless) platform::VideoSink::Instance().AttachWindow(false);
      if (gone->sdl) SDL_DestroyWindow(gone->sdl);
      windows.erase(hwnd);
    }
  }
  return result;
}

void ApplySizeLimits(HWND hwnd, AppWindow& w) {
  MINMAXINFO info{};
  SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  Borders b = BordersOf(w);
  const int frameW = b.left + b.right;
  const int frameH = b.top + b.bottom;
  if (info.ptMinTrackSize.x > 0 && info.ptMinTrackSize.y > 0) {
    SDL_SetWindowMinimumSize(w.sdl, std::max(1, static_cast<int>(info.ptMinTrackSize.x) - frameW),
                             std::max(1, static_cast<int>(info.ptMinTrackSize.y) - frameH));
  }
  if (info.ptMaxTrackSize.x > 0 && info.ptMaxTrackSize.y > 0) {
    SDL_SetWindowMaximumSize(w.sdl, std::max(1, static_cast<int>(info.ptMaxTrackSize.x) - frameW),
                             std::max(1, static_cast<int>(info.ptMaxTrackSize.y) - frameH));
  }
}

void SendSize(HWND hwnd, AppWindow& w, WPARAM kind) {
  int cw = 0, ch = 0;
  SDL_GetWindowSize(w.sdl, &cw, &ch);
  SendMessageA(hwnd, WM_SIZE, kind, MAKELPARAM(cw, ch));
}

void SendMove(HWND hwnd, AppWindow& w) {
  int x = 0, y = 0;
  SDL_GetWindowPosition(w.sdl, &x, &y);
  SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(x, y));
}

void Activate(HWND hwnd, AppWindow& w, bool active) {
  if (w.active == active) return;
  w.active = active;
  if (!active) platform::ReleaseAllKeys();
  SendMessageA(hwnd, WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

void Redraw(AppWindow& w) {
  if (w.video) w.video->Redraw();
}

HWND WindowOfSdl(Uint32 windowId) {
  for (auto& [hwnd, w] : windows) {
    if (w.sdl && SDL_GetWindowID(w.sdl) == windowId) return hwnd;
  }
  return windows.empty() ? nullptr : windows.begin()->first;
}

}  // namespace

BOOL ShowWindow(HWND hwnd, int command) {
  AppWindow* w = Find(hwnd);
  if (!w) return FALSE;
  const bool wasVisible = (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_SHOWN) != 0;
  if (w->fullScreen && command != SW_HIDE && command != SW_MINIMIZE) {
    // A full-screen window is neither maximised nor restored: it covers the screen.
    SDL_ShowWindow(w->sdl);
    CoverTheScreen(*w);
    command = SW_MAXIMIZE;
  } else {
    switch (command) {
      case SW_HIDE: SDL_HideWindow(w->sdl); return wasVisible;
      case SW_MAXIMIZE: SDL_ShowWindow(w->sdl); SDL_MaximizeWindow(w->sdl); break;
      case SW_MINIMIZE: SDL_ShowWindow(w->sdl); SDL_MinimizeWindow(w->sdl); break;
      case SW_SHOWNORMAL:
      case SW_RESTORE: SDL_ShowWindow(w->sdl); SDL_RestoreWindow(w->sdl); break;
      default: SDL_ShowWindow(w->sdl); break;
    }
  }
  if (!w->shownOnce) {
    w->shownOnce = true;
    // The frame sizes are known once the window is mapped.
    if (w->pendingPlace) {
      w->pendingPlace = false;
      Borders b = BordersOf(*w);
      SDL_SetWindowPosition(w->sdl, w->pendingX + b.left, w->pendingY + b.top);
    }
    ApplySizeLimits(hwnd, *w);
    SendSize(hwnd, *w, command == SW_MAXIMIZE ? SIZE_MAXIMIZED : SIZE_RESTORED);
    SendMove(hwnd, *w);
    Redraw(*w);
    // Without a window manager no focus event may ever come.
    Activate(hwnd, *w, true);
  }
  return wasVisible;
}

BOOL SetWindowPos(HWND hwnd, int x, int y, int width, int height) {
  AppWindow* w = Find(hwnd);
  if (!w) return platform::DialogSetWindowPos(hwnd, x, y) ? TRUE : FALSE;
  Borders b = BordersOf(*w);
  if (width > 0 && height > 0) {
    SDL_SetWindowSize(w->sdl, std::max(1, width - b.left - b.right), std::max(1, height - b.top - b.bottom));
  }
  SDL_SetWindowPosition(w->sdl, x + b.left, y + b.top);
  if (!w->shownOnce) {
    w->pendingPlace = true;
    w->pendingX = x;
    w->pendingY = y;
  }
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  AppWindow* w = Find(hwnd);
  if (!w) return platform::DialogGetWindowRect(hwnd, rect) ? TRUE : FALSE;
  if (!rect) return FALSE;
  int x = 0, y = 0, cw = 0, ch = 0;
  SDL_GetWindowPosition(w->sdl, &x, &y);
  SDL_GetWindowSize(w->sdl, &cw, &ch);
  Borders b = BordersOf(*w);
  *rect = RECT{x - b.left, y - b.top, x + cw + b.right, y + ch + b.bottom};
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  AppWindow* w = Find(hwnd);
  if (!w) return platform::DialogGetClientRect(hwnd, rect) ? TRUE : FALSE;
  if (!rect) return FALSE;
  int cw = 0, ch = 0;
  SDL_GetWindowSize(w->sdl, &cw, &ch);
  *rect = RECT{0, 0, cw, ch};
  return TRUE;
}

namespace {
// The screen position of a window's client area (a dialog's too).
bool ClientOrigin(HWND hwnd, int& x, int& y) {
  if (AppWindow* w = Find(hwnd)) {
    SDL_GetWindowPosition(w->sdl, &x, &y);
    return true;
  }
  POINT origin;
  if (!platform::DialogClientOrigin(hwnd, &origin)) return false;
  x = origin.x;
  y = origin.y;
  return true;
}
}  // namespace

BOOL ClientToScreen(HWND hwnd, POINT* point) {
  int x = 0, y = 0;
  if (!point || !ClientOrigin(hwnd, x, y)) return FALSE;
  point->x += x;
  point->y += y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
  int x = 0, y = 0;
  if (!point || !ClientOrigin(hwnd, x, y)) return FALSE;
  point->x -= x;
  point->y -= y;
  return TRUE;
}

BOOL IsZoomed(HWND hwnd) {
  AppWindow* w = Find(hwnd);
  return w && (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_MAXIMIZED) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  AppWindow* w = Find(hwnd);
  return w && (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_MINIMIZED) ? TRUE : FALSE;
}

BOOL SetWindowTextA(HWND hwnd, std::string_view title) {
  AppWindow* w = Find(hwnd);
  if (!w) return platform::SetControlText(hwnd, title) ? TRUE : FALSE;
  w->title.assign(title);
  SDL_SetWindowTitle(w->sdl, platform::Cp932ToUtf8(title).c_str());
  return TRUE;
}

LONG GetWindowLongA(HWND hwnd, int index) {
  AppWindow* w = Find(hwnd);
  if (index != GWL_STYLE) return 0;
  if (!w) return static_cast<LONG>(platform::DialogStyle(hwnd));
  return static_cast<LONG>(w->style);
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
  AppWindow* w = Find(hwnd);
  if (!w || index != GWL_STYLE) return 0;
  LONG old = static_cast<LONG>(w->style);
  w->style = static_cast<DWORD>(value);
  SDL_SetWindowResizable(w->sdl, (w->style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
  ApplySizeLimits(hwnd, *w);
  return old;
}

int GetSystemMetrics(int index) {
  Borders b = MainBorders();
  SDL_Rect bounds{0, 0, 640, 480};
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_GetDisplayBounds(0, &bounds);
  switch (index) {
    case SM_CXSCREEN: return bounds.w;
    case SM_CYSCREEN: return bounds.h;
    case SM_CXFULLSCREEN: return bounds.w;
    case SM_CYFULLSCREEN: return std::max(0, bounds.h - (b.top - b.bottom));
    case SM_CYCAPTION: return std::max(0, b.top - b.bottom);
    case SM_CXDLGFRAME:
    case SM_CXFRAME: return b.left;
    case SM_CYDLGFRAME:
    case SM_CYFRAME: return b.bottom;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 16;
    default: return 0;
  }
}

BOOL SystemParametersInfoA(UINT action, UINT, void* out, UINT) {
  if (action != SPI_GETWORKAREA || !out) return FALSE;
  SDL_Rect area{0, 0, 640, 480};
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayUsableBounds(0, &area) != 0) {
    SDL_GetDisplayBounds(0, &area);
  }
  *static_cast<RECT*>(out) = RECT{area.x, area.y, area.x + area.w, area.y + area.h};
  return TRUE;
}

BOOL GetCursorPos(POINT* point) {
  if (!point || !SDL_WasInit(SDL_INIT_VIDEO)) return FALSE;
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  *point = POINT{x, y};
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) || platform::IsHeadless()) return FALSE;
  return SDL_WarpMouseGlobal(x, y) == 0 ? TRUE : FALSE;
}

HWND FindWindowA(const char* className, const char* title) {
  for (auto& [hwnd, w] : windows) {
    if (className && w.className != className) continue;
    if (title && w.title != title) continue;
    return hwnd;
  }
  return nullptr;
}

namespace {

std::string videoStartProblem;

bool IsHeadlessDriver(const char* driver) {
  return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

// Whether SDL_VIDEODRIVER (a name, or names separated by commas) asks for
// this driver.
bool VideoDriverAskedFor(const char* driver) {
  const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
  if (!wanted) return false;
  std::string list = wanted;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    if (SDL_strcasecmp(list.substr(start, end - start).c_str(), driver) == 0) return true;
    start = end + 1;
  }
  return false;
}

std::string NoDisplayProblem() {
  const char* x11 = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  const bool named = (x11 && *x11) || (wayland && *wayland);
  return std::string("no display found (") +
         (named ? "the display that DISPLAY or WAYLAND_DISPLAY names did not open"
                : "DISPLAY and WAYLAND_DISPLAY are not set") +
         "); to run without one, set SDL_VIDEODRIVER=dummy";
}

}  // namespace

namespace platform {

bool StartVideo() {
  videoStartProblem.clear();
  // SIGTERM from a second copy must end this process at once, as
  // TerminateProcess does, not turn into a quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // With SDL updating open pads itself, its event wait polls every 1 ms;
  // the pump updates them instead (and a pad read from another thread wakes it).
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    videoStartProblem = std::string("the video did not start: ") + SDL_GetError();
    return false;
  }
  // SDL falls back to a driver without a display when none opens: a run
  // nobody can see, whose questions nobody answers. Headless only on request.
  if (const char* driver = SDL_GetCurrentVideoDriver(); IsHeadlessDriver(driver) && !VideoDriverAskedFor(driver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoStartProblem = NoDisplayProblem();
    return false;
  }
  SDL_InitSubSystem(SDL_INIT_JOYSTICK);  // no pads is fine
  WatchDisplayConnection();
  windowThread.store(GetCurrentThreadId());
  if (!IsHeadless()) WaitInSdlEvents();
  return true;
}

void WaitInSdlEvents() {
  wakeEventType = SDL_RegisterEvents(1);
  if (wakeEventType != static_cast<Uint32>(-1)) SetWakeHook(WakeWindowThread);
}

void StopVideo() {
  CloseJoysticks();
  for (auto& [hwnd, w] : windows) {
    w.video.reset();
    if (w.sdl) SDL_DestroyWindow(w.sdl);
  }
  windows.clear();
  SetWakeHook(nullptr);
  wakeEventType = 0;
  StopWatchingDisplayConnection();
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

const std::string& VideoStartProblem() { return videoStartProblem; }

bool IsHeadless() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return IsHeadlessDriver(driver ? driver : SDL_getenv("SDL_VIDEODRIVER"));
}

HWND CreateAppWindow(const char* className, DWORD style, int x, int y, int width, int height,
                     WNDPROC proc) {
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
  // Frame sizes are unknown before the window is mapped: the outer size is the client size.
  SDL_Window* sdl = SDL_CreateWindow("", x, y, std::max(1, width), std::max(1, height), flags);
  if (!sdl) return nullptr;
  creatingProc = proc;
  HWND hwnd = CreateMessageWindow(AppWindowProc);
  creatingProc = nullptr;
  AppWindow& w = windows[hwnd];
  w.sdl = sdl;
  w.proc = proc;
  w.style = style;
  w.className = className ? className : "";
  w.pendingPlace = true;
  w.pendingX = x;
  w.pendingY = y;
  return hwnd;
}

bool PumpWindowEvents() {
  bool any = false;
  UpdateJoysticks();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    any = true;
    if (event.type != SDL_QUIT && RouteEventToDialog(&event)) continue;
    switch (event.type) {
      case SDL_QUIT: {
        if (RouteEventToDialog(&event)) break;
        for (auto& [hwnd, w] : windows) PostMessageA(hwnd, WM_CLOSE, 0, 0);
        break;
      }
      case SDL_WINDOWEVENT: {
        HWND hwnd = WindowOfSdl(event.window.windowID);
        AppWindow* w = Find(hwnd);
        if (!w) break;
        switch (event.window.event) {
          case SDL_WINDOWEVENT_CLOSE: PostMessageA(hwnd, WM_CLOSE, 0, 0); break;
          case SDL_WINDOWEVENT_MOVED: SendMove(hwnd, *w); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            SendSize(hwnd, *w, IsZoomed(hwnd) ? SIZE_MAXIMIZED : SIZE_RESTORED);
            break;
          case SDL_WINDOWEVENT_MINIMIZED: SendSize(hwnd, *w, SIZE_MINIMIZED); break;
          case SDL_WINDOWEVENT_MAXIMIZED: SendSize(hwnd, *w, SIZE_MAXIMIZED); break;
          case SDL_WINDOWEVENT_RESTORED: SendSize(hwnd, *w, SIZE_RESTORED); break;
          case SDL_WINDOWEVENT_EXPOSED:
            Redraw(*w);
            SendMessageA(hwnd, WM_PAINT, 0, 0);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: Activate(hwnd, *w, true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: Activate(hwnd, *w, false); break;
          default: break;
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool down = event.type == SDL_KEYDOWN;
        platform::SetScancodeDown(event.key.keysym.scancode, down);
        int vk = platform::VirtualKeyFromScancode(event.key.keysym.scancode);
        HWND hwnd = WindowOfSdl(event.key.windowID);
        if (vk && hwnd) {
          LPARAM repeat = event.key.repeat ? (LPARAM{1} << 30) : 0;
          PostMessageA(hwnd, down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(vk), repeat | 1);
        }
        break;
      }
      case SDL_MOUSEMOTION: {
        HWND hwnd = WindowOfSdl(event.motion.windowID);
        if (hwnd) PostMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(event.motion.x, event.motion.y));
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        int vk = event.button.button == SDL_BUTTON_LEFT    ? VK_LBUTTON
                 : event.button.button == SDL_BUTTON_RIGHT ? VK_RBUTTON
                                                           : 0;
        if (!vk) break;
        platform::SetMouseButtonDown(vk, down);
        HWND hwnd = WindowOfSdl(event.button.windowID);
        if (hwnd && vk == VK_LBUTTON) {
          PostMessageA(hwnd, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0,
                       MAKELPARAM(event.button.x, event.button.y));
        }
        break;
      }
      case SDL_JOYDEVICEADDED: JoystickDeviceAdded(event.jdevice.which); break;
      case SDL_JOYDEVICEREMOVED: JoystickDeviceRemoved(event.jdevice.which); break;
      default: break;
    }
  }
  RefreshJoysticks();
  return any;
}

bool WaitWindowMessage(DWORD limitMs) {
  if (wakeEventType == 0 || wakeEventType == static_cast<Uint32>(-1) || !SDL_WasInit(SDL_INIT_VIDEO)) {
    return WaitForWake(limitMs);
  }
  // Announced before looking, so that an arrival after the look pushes the
  // event that ends the wait.
  waitingForEvents.store(true);
  bool woken = TakeWake();
  if (!woken) woken = SDL_WaitEventTimeout(nullptr, static_cast<int>(limitMs)) == 1;
  waitingForEvents.store(false);
  return TakeWake() || woken;
}

void RunMessageLoop(MSG& msg) {
  for (;;) {
    PumpWindowEvents();
    // All that is pending, in its order, before the thread waits again.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    ShowPresentedFrames();
    // A send from another thread is answered the moment it arrives.
    WaitWindowMessage();
  }
}

void AttachVideo(HWND hwnd, bool vsync) {
  AppWindow* w = Find(hwnd);
  if (!w) return;
  if (IsHeadless()) {
    if (vsync && HeadlessPresentWaitRequested()) {
      // Blocking as a real vertical-sync present does: a window thread that
      // stops showing frames shows up at once, not after the safety time-out.
      w->takesFramesHeadless = true;
      VideoSink::Instance().SetShownTimeout(5000);
      VideoSink::Instance().AttachWindow(true);
    }
    return;
  }
  w->pictures.reset();  // one renderer per window
  w->video = std::make_unique<VideoWindow>(w->sdl, vsync);
}

SDL_Window* SdlWindowOf(HWND hwnd) {
  AppWindow* w = Find(hwnd);
  return w ? w->sdl : nullptr;
}

void SetFullScreen(HWND hwnd, bool on) {
  AppWindow* w = Find(hwnd);
  if (!w || w->fullScreen == on) return;
  w->fullScreen = on;
  if (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_SHOWN) {
    if (on) CoverTheScreen(*w);
    else SDL_SetWindowFullscreen(w->sdl, 0);
  }
  UpdateCursor();
}

bool IsFullScreen(HWND hwnd) {
  AppWindow* w = Find(hwnd);
  return w && w->fullScreen;
}

bool HeadlessPresentWaitRequested() {
  const char* value = std::getenv("QUILLMOTH_PRESENT_WAIT");
  return value && std::strcmp(value, "1") == 0;
}

void ShowPresentedFrames() {
  // Waits for threads may run on any thread; only the window thread shows.
  if (windowThread.load() != GetCurrentThreadId()) return;
  UpdateCursor();
  for (auto& [hwnd, w] : windows) {
    if (w.video && (SDL_GetWindowFlags(w.sdl) & SDL_WINDOW_SHOWN)) w.video->ShowPending();
    if (w.takesFramesHeadless) {
      DiscardingPresenter discard;
      VideoSink::Instance().ShowPending(discard);
    }
  }
}

void ShowWindowPicture(HWND hwnd, const std::uint32_t* argb, int width, int height) {
  AppWindow* w = Find(hwnd);
  if (!w || IsHeadless() || !(SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_SHOWN)) return;
  UpdateCursor();
  if (w->video) {
    w->video->ShowFrame(argb, width, height);
    return;
  }
  if (!w->pictures) w->pictures = std::make_unique<VideoWindow>(w->sdl, false);
  w->pictures->ShowFrame(argb, width, height);
}

}  // namespace platform
