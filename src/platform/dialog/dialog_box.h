// Modal dialog boxes in place of user32's dialog manager. A dialog is drawn
// by the window thread inside the program's window, over the last frame it
// showed (black before the first), with its own small set of controls: push
// buttons, radio buttons, check boxes, group boxes, static texts, edit
// fields and list boxes. The dialog and each control are message targets
// (HWND) owned by the window thread; the dialog's procedure receives
// WM_INITDIALOG, WM_COMMAND (BN_CLICKED, EN_UPDATE, LBN_SELCHANGE), the key
// messages the keyboard hook posts to it, and WM_CLOSE.
//
// Keys go first to the thread's keyboard hook, then to the focused control
// (the dialog manager's own handling: Tab moves the focus, Enter presses the
// default button unless a text composition is open, Escape sends IDCANCEL,
// Space presses a button, arrows move between radio buttons and edit the
// text). Typed text arrives through SDL text input, converted to CP932.
// Closing the program's window while a dialog runs closes the dialog: it
// gets WM_CLOSE and, if it is still open afterwards, ends with 0. A WM_CLOSE
// posted to the window the dialogs are drawn in closes the running dialogs
// that way, one after the other, and is posted again for when they have
// ended: the window's own close is never handled inside a dialog.
//
// Headless or scripted: when QUILLMOTH_ANSWERS has a line left, the dialog
// takes it as soon as it has been initialised: "ok"/"yes" press the default
// button, "cancel"/"no" close the dialog; otherwise the line is split at '|'
// and each part clicks the control whose caption it names (UTF-8, case
// ignored) or, when none does, is typed into the first edit field; then the
// default button is pressed. Headless with no answer left the default
// button is pressed. Every dialog writes "dialog: CAPTION -> RESULT" to
// standard error when it ends, except one that ended within its
// WM_INITDIALOG and so was never shown.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/messages.h"
#include "platform/os/win_types.h"

using INT_PTR = std::intptr_t;
using HINSTANCE = void*;

constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETCOUNT = 0x018B;

constexpr WORD BN_CLICKED = 0;
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_KILLFOCUS = 5;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_UPDATE = 0x0400;

constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD DS_MODALFRAME = 0x00000080;
constexpr DWORD DS_SETFONT = 0x00000040;

constexpr int SB_LINEUP = 0;
constexpr int SB_LINELEFT = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_LINERIGHT = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGELEFT = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_PAGERIGHT = 3;

inline WORD LOWORD(std::uintptr_t value) { return static_cast<WORD>(value & 0xFFFF); }
inline WORD HIWORD(std::uintptr_t value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
inline WPARAM MAKEWPARAM(unsigned low, unsigned high) {
  return static_cast<WPARAM>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}

namespace platform {

enum class ControlKind {
  kPicture,
  kPushButton,
  kDefPushButton,
  kRadio,      // automatic radio button
  kCheck,      // automatic check box
  kGroupBox,
  kStatic,
  kEdit,
  kListBox,
};

// One control of a dialog template; position and size in dialog units.
struct DialogItem {
  WORD id = 0;
  ControlKind kind = ControlKind::kStatic;
  DWORD style = 0;   // WS_TABSTOP, WS_GROUP
  int x = 0, y = 0, width = 0, height = 0;
  std::string caption;  // CP932
};

// A dialog resource: size in dialog units, caption and font as the
// template gives them (the font's size sets the dialog units).
struct DialogTemplate {
  DWORD style = 0;
  int width = 0, height = 0;
  std::string caption;  // CP932
  int pointSize = 9;
  std::string face;     // CP932
  std::vector<DialogItem> items;
};

// Dialog units to pixels (the dialogs' 9-point font).
constexpr int DialogUnitsToPixels(int units) { return units * 3 / 2; }
// The frame around a dialog's client area and its title bar, in pixels.
constexpr int kDialogBorder = 3;
constexpr int kDialogCaptionHeight = 20;

// Runs the dialog modally on the window thread; returns the value given to
// EndDialog, or -1 when it cannot run (another thread, no procedure).
// `owner` is the window the dialog is drawn in (the program's window).
INT_PTR DialogBoxIndirectParamA(const DialogTemplate& tmpl, HWND owner, WNDPROC proc, LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
HWND GetParent(HWND control);
// The control or dialog text (CP932).
bool GetControlText(HWND hwnd, std::string& out);
bool SetControlText(HWND hwnd, std::string_view cp932);
BOOL EnableWindow(HWND hwnd, BOOL enable);
HWND SetFocus(HWND hwnd);
HWND GetFocus();
// The push button drawn as the default and pressed by Enter: the focused
// push button, else the dialog's default button (null: none).
HWND ShownDefaultButton(HWND dialog);
// The running dialog on top, else the owner window while it has the keyboard.
HWND GetActiveWindow();
// True while a dialog runs on the window thread.
bool DialogRunning();

// Window geometry of dialogs (screen pixels); the window layer asks here
// for handles that are not its own windows.
bool DialogGetWindowRect(HWND hwnd, RECT* rect);
bool DialogGetClientRect(HWND hwnd, RECT* rect);
bool DialogClientOrigin(HWND hwnd, POINT* origin);
// Moves a dialog; dialogs keep their template size.
bool DialogSetWindowPos(HWND hwnd, int x, int y);
DWORD DialogStyle(HWND hwnd);

// Window properties (dialogs, controls and windows alike).
BOOL SetPropA(HWND hwnd, const char* name, void* value);
void* GetPropA(HWND hwnd, const char* name);
void* RemovePropA(HWND hwnd, const char* name);

// The window thread's event routing while a dialog runs (the window layer
// hands SDL events here first); true when the event was taken.
bool RouteEventToDialog(const void* sdlEvent);

// Tests: the last composed frame of the dialogs (ARGB, 640 x 480).
bool CopyDialogFrame(std::vector<std::uint32_t>& argb);
// Tests: feed a key (virtual-key code) or typed text (UTF-8) or a
// composition string (UTF-8, "" ends it) into the running dialog, as the
// keyboard would. Call from the dialog's own procedure or its hooks.
void InjectDialogKey(int virtualKey, bool down);
void InjectDialogText(std::string_view utf8);
void InjectDialogComposition(std::string_view utf8);
// Tests: called with the dialog's handle right after WM_INITDIALOG, before
// the dialog takes a scripted answer or waits for input.
void SetDialogStartedHookForTest(std::function<void(HWND)> hook);
// Tests: headless dialogs left without a scripted answer wait for input, as
// under a display, until a message (a close, an injected key) ends them.
void SetHeadlessDialogsWaitForTest(bool wait);

}  // namespace platform
