// The program's real window on SDL, in place of user32's windows. Only the
// window thread (the process's main thread) calls these. A window is a
// message target of the message layer with an SDL window attached; it is
// created hidden. Positions and sizes given and returned for the whole
// window mean the outer frame, as on Windows: the frame sizes are SDL's
// border sizes of the window (0 without a window manager), so that a
// stored position puts the window back where it was.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/os/messages.h"
#include "platform/os/win_types.h"

struct SDL_Window;

constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;

constexpr int GWL_STYLE = -16;
constexpr UINT SPI_GETWORKAREA = 0x0030;

constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

inline LPARAM MAKELPARAM(int low, int high) {
  return static_cast<LPARAM>(static_cast<DWORD>((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}
inline int LOWORD_SIGNED(LPARAM value) { return static_cast<SHORT>(value & 0xFFFF); }
inline int HIWORD_SIGNED(LPARAM value) { return static_cast<SHORT>((value >> 16) & 0xFFFF); }

BOOL ShowWindow(HWND hwnd, int command);
// Moves and sizes the outer frame; a size of 0 keeps the current size.
BOOL SetWindowPos(HWND hwnd, int x, int y, int width, int height);
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
BOOL IsZoomed(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL SetWindowTextA(HWND hwnd, std::string_view cp932Title);
LONG GetWindowLongA(HWND hwnd, int index);
// GWL_STYLE only: WS_THICKFRAME makes the window resizable.
LONG SetWindowLongA(HWND hwnd, int index, LONG value);
int GetSystemMetrics(int index);
BOOL SystemParametersInfoA(UINT action, UINT param, void* out, UINT winIni);
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
// A window of this process with that class (and title, unless null).
HWND FindWindowA(const char* className, const char* title);

namespace platform {

// Starts SDL video, events and joysticks on the window thread.
bool StartVideo();
void StopVideo();
// Makes the calling (window) thread's wait SDL's event wait, ended by an SDL
// event pushed for whatever arrives through the message layer. StartVideo
// chooses it with a display; tests choose it under the dummy driver, where
// SDL answers that wait by polling.
void WaitInSdlEvents();
// True when SDL runs its dummy (or offscreen) video driver.
bool IsHeadless();

// Creates the hidden window: the message target (proc gets WM_CREATE) and
// its SDL window, with the outer size given.
HWND CreateAppWindow(const char* className, DWORD style, int x, int y, int width, int height,
                     WNDPROC proc);

// Translates the waiting SDL events into window messages (sent or posted
// as Windows would) and updates the joysticks. True when any event came.
bool PumpWindowEvents();

// The window thread's wait: returns as soon as anything arrives (a posted
// or sent message, a presented frame, a window event, a wake), handling
// sends meanwhile; true then, false when `limitMs` passed with nothing.
// Nothing is taken from the queues: the caller pumps next. The limit is a
// safety net, not a pace.
bool WaitWindowMessage(DWORD limitMs = 50);

// The window thread's message loop: window events translated, every
// pending message dispatched in its order, presented frames shown, then a
// wait until something arrives. Returns with `msg` holding WM_QUIT.
void RunMessageLoop(MSG& msg);

// Gives the window its video output (the frames of the video sink); with a
// display only. Call before the window is first shown.
void AttachVideo(HWND hwnd, bool vsync);

// Shows the newest frame the drawing thread presented, if any. Called on
// another thread (a wait for a thread's end can run anywhere) it does nothing.
void ShowPresentedFrames();

// The SDL window of a program window (null for any other handle); for the
// platform's own boxes, which place themselves over their owner.
SDL_Window* SdlWindowOf(HWND hwnd);

// Full screen: the desktop's full-screen mode, the frame scaled to the screen
// with its aspect kept; the mouse cursor hidden unless a box or dialog shows.
void SetFullScreen(HWND hwnd, bool on);
bool IsFullScreen(HWND hwnd);

// QUILLMOTH_PRESENT_WAIT=1: headless, a present with vertical sync waits for
// the window thread to take its frame, as it waits with a display.
bool HeadlessPresentWaitRequested();

// Shows a picture of the frame's size in the window now (the dialogs drawn
// over the last frame); before the video is attached the window gets a
// renderer of its own for it. Nothing headless or while hidden.
void ShowWindowPicture(HWND hwnd, const std::uint32_t* argb, int width, int height);

}  // namespace platform
