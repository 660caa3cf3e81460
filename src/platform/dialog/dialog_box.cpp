/*
 * Runs modal dialogs on the window thread: each DialogBoxIndirectParamA call builds a Dialog whose
 * controls are message windows, pushes it on the shared stack, sends WM_INITDIALOG, plays a
 * scripted or headless answer, then pumps messages until EndDialog sets its ended flag. The stack,
 * the handle-to-control and property maps, the dirty flag and the captured background are shared
 * by every function here. A dialog started while another runs is pushed above it and popped first;
 * SDL events, GetFocus and GetActiveWindow all work on the top dialog. The remaining functions
 * look a handle up as a control or a dialog and read or change its state, setting dirty so the
 * next loop pass redraws.
 */
#include "platform/dialog/dialog_box.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "platform/dialog/answers.h"
#include "platform/dialog/dialog_canvas.h"
#include "platform/dialog/glyphs.h"
#include "platform/window/keyboard.h"
#include "platform/dialog/keyboard_hook.h"
#include "platform/os/system_info.h"
#include "platform/os/text.h"
#include "platform/window/video_sink.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"

#include "platform/dialog/dialog_detail.h"

namespace platform {

using namespace dialog_detail;

namespace dialog_detail {

// ---- message targets ----

LRESULT ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Unknown handles and unhandled messages answer 0, as does every setter except WM_SETTEXT, which
  // answers 1.
  Control* c = FindControl(hwnd);
  if (!c) return 0;
  switch (msg) {
    case WM_SETTEXT:
      c->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      // New text that is shorter pulls both selection ends in, so they never point past the text.
      c->selStart = std::min<DWORD>(c->selStart, static_cast<DWORD>(c->text.size()));
      c->selEnd = std::min<DWORD>(c->selEnd, static_cast<DWORD>(c->text.size()));
      dirty = true;
      return 1;
    case WM_GETTEXT: {
      if (!lParam || wParam == 0) return 0;
      // Copies at most wParam-1 bytes and always terminates: a 10-byte text into a 4-byte buffer
      // copies 3 bytes and returns 3.
      const size_t n = std::min<size_t>(c->text.size(), wParam - 1);
      std::memcpy(reinterpret_cast<char*>(lParam), c->text.data(), n);
      reinterpret_cast<char*>(lParam)[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(c->text.size());
    case BM_GETCHECK: return c->check;
    case BM_SETCHECK:
      c->check = static_cast<int>(wParam);
      dirty = true;
      return 0;
    case EM_GETSEL:
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = c->selStart;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = c->selEnd;
      // Each position is packed into 16 bits, so above 65535 only the pointer outputs are exact.
      return static_cast<LRESULT>((c->selStart & 0xFFFF) | ((c->selEnd & 0xFFFF) << 16));
    case EM_SETSEL: {
      const auto size = static_cast<LONG>(c->text.size());
      // Negative or past-the-end positions clamp to the text length, so (0, -1) selects everything
      // and, with 5 bytes, (2, 9) gives 2 to 5.
      auto clampPos = [&](LONG v) { return static_cast<DWORD>(v < 0 || v > size ? size : v); };
      c->selStart = clampPos(static_cast<LONG>(wParam));
      c->selEnd = clampPos(static_cast<LONG>(lParam));
      dirty = true;
      return 0;
    }
    case LB_RESETCONTENT:
      c->items.clear();
      c->current = -1;
      c->top = 0;
      dirty = true;
      return 0;
    case LB_ADDSTRING:
      c->items.emplace_back(lParam ? reinterpret_cast<const char*>(lParam) : "");
      dirty = true;
      return static_cast<LRESULT>(c->items.size() - 1);
    case LB_SETCURSEL:
      // An index at or past the item count clears the selection to -1; the top only moves up, to
      // bring a selection above it into view.
      c->current = static_cast<int>(wParam) < static_cast<int>(c->items.size()) ? static_cast<int>(wParam) : -1;
      if (c->current >= 0 && c->current < c->top) c->top = c->current;
      dirty = true;
      return c->current;
    case LB_GETCURSEL: return c->current;
    case LB_GETCOUNT: return static_cast<LRESULT>(c->items.size());
    default: return 0;
  }
}

LRESULT DialogHostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) return 0;
  Dialog* d = FindDialog(hwnd);
  // A handle not yet on the stack is the dialog being created, whose messages during
  // CreateMessageWindow reach its procedure through `creating`.
  if (!d && creating) d = creating;
  if (!d || !d->proc) return 0;
  return d->proc(hwnd, msg, wParam, lParam);
}

void BuildControls(Dialog& d) {
  for (const DialogItem& item : d.tmpl.items) {
    auto c = std::make_unique<Control>();
    c->item = item;
    c->dialog = d.hwnd;
    c->text = item.caption;
    c->rect = RECT{DluX(item.x), DluY(item.y), DluX(item.x + item.width), DluY(item.y + item.height)};
    // Each control gets its own message window answered by ControlProc and is registered in
    // controlMap so its handle resolves back to it.
    c->hwnd = CreateMessageWindow(ControlProc);
    controlMap[c->hwnd] = c.get();
    d.controls.push_back(std::move(c));
  }
}

// Controls are unregistered before their windows go, and the dialog's properties are erased only
// after DestroyWindow, so its procedure can still read them while handling WM_DESTROY.
void DestroyDialog(Dialog& d) {
  for (auto& c : d.controls) {
    controlMap.erase(c->hwnd);
    props.erase(c->hwnd);
    DestroyWindow(c->hwnd);
  }
  d.controls.clear();
  DestroyWindow(d.hwnd);  // the procedure gets WM_DESTROY
  props.erase(d.hwnd);
}


}  // namespace dialog_detail

namespace {

// What names a dialog in its standard-error line: its caption, or for a
// box without one (the name entry) the first text it shows.
std::string LineName(const Dialog& d) {
  if (!d.caption.empty()) return d.caption;
  for (const auto& c : d.controls) {
    if (c->item.kind != ControlKind::kStatic) continue;
    const size_t first = c->text.find_first_not_of(' ');
    // Trims surrounding blanks, so "  Name  " gives "Name"; a static holding only spaces is
    // skipped for the next one.
    if (first != std::string::npos) return c->text.substr(first, c->text.find_last_not_of(' ') + 1 - first);
  }
  return {};
}

// The window the running dialogs are drawn in (not one of the dialogs).
bool OwnsRunningDialog(HWND hwnd) {
  // A dialog's own handle never counts; any dialog on the stack owned by the window qualifies, not
  // just the top one.
  if (!hwnd || FindDialog(hwnd)) return false;
  return std::any_of(stack.begin(), stack.end(), [&](const Dialog* d) { return d->owner == hwnd; });
}

// Read each time a dialog starts; only the test seam sets it.
std::atomic<bool> headlessDialogsWait{false};

}  // namespace

INT_PTR DialogBoxIndirectParamA(const DialogTemplate& tmpl, HWND owner, WNDPROC proc, LPARAM param) {
  if (!proc) return -1;
  auto dialog = std::make_unique<Dialog>();
  Dialog& d = *dialog;
  d.owner = owner;
  d.proc = proc;
  d.tmpl = tmpl;
  d.caption = tmpl.caption;
  d.clientWidth = DluX(tmpl.width);
  d.clientHeight = DluY(tmpl.height);
  // Point size to pixels at 96 per inch with a floor of 8: 9 pt gives 864/72 = 12, while 5 pt
  // gives 6 and so 8.
  const int pixelHeight = std::max(8, tmpl.pointSize * 96 / 72);
  d.face = GlyphFace::Create(tmpl.face, -pixelHeight);
  // Centred on the owner until the dialog places itself.
  FrameMap m = MapOf(owner);
  // (in screen pixels: the frame may be scaled to a full screen)
  d.pos = POINT{m.originX + static_cast<int>((kFrameWidth - OuterWidth(d)) / 2 * m.scale),
                m.originY + static_cast<int>((kFrameHeight - OuterHeight(d)) / 2 * m.scale)};
  // Captured only when no dialog runs yet, so nested dialogs are drawn over the same picture the
  // first one covered.
  if (stack.empty()) CaptureBackground();

  // Set just around the window's creation so DialogHostProc can route messages sent before the
  // dialog is on the stack, and cleared at once so no later unknown handle reaches this dialog.
  creating = &d;
  d.hwnd = CreateMessageWindow(DialogHostProc);
  creating = nullptr;
  BuildControls(d);
  stack.push_back(&d);

  // Initial focus is the first control that takes focus and carries WS_TABSTOP; when none
  // qualifies SetFocusIndex is not called.
  for (size_t i = 0; i < d.controls.size(); ++i) {
    if (d.controls[i]->TakesFocus() && (d.controls[i]->item.style & WS_TABSTOP)) {
      SetFocusIndex(d, static_cast<int>(i));
      break;
    }
  }
  proc(d.hwnd, WM_INITDIALOG, 0, param);
  // A dialog that ends within its initialisation (a host that hands over to
  // another dialog at once) was never shown: its line would name a caption
  // nobody saw.
  const bool shown = !d.ended;
  // Ensures the first loop pass draws the dialog.
  dirty = true;

  if (startedHook) startedHook(d.hwnd);
  std::string answer;
  if (!d.ended) {
    // Nobody answers when there is no display and the test seam has not asked headless dialogs to
    // wait; a scripted answer is still taken even with a display.
    const bool nobodyAnswers = !HasDisplay() && !headlessDialogsWait.load();
    if (NextScriptedAnswer(answer)) {
      ApplyAnswer(d, answer);
    } else if (nobodyAnswers) {
      PressDefault(d);
    }
    // Headless nobody can answer what the script left open: it is closed.
    if (!d.ended && nobodyAnswers) {
      // The procedure handles the close itself first; EndDialog with 0 follows only if it kept the
      // dialog open, so a headless run never blocks in the loop below.
      d.proc(d.hwnd, WM_CLOSE, 0, 0);
      if (!d.ended) EndDialog(d.hwnd, 0);
    }
  }

  // Each pass pumps window events, drains queued messages until the dialog ends, redraws only when
  // something is dirty, then waits in WaitHandlingSends so sent messages are still served.
  while (!d.ended) {
    PumpWindowEvents();
    MSG msg;
    while (!d.ended && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // Leave the quit for the pump that owns it.
        PostQuitMessage(static_cast<int>(msg.wParam));
        // The dialog ends with result 0, and the break stops the drain so nothing after the quit
        // is taken here.
        d.ended = true;
        d.result = 0;
        break;
      }
      // A close of the window under the dialogs (one queued before the
      // dialog began) closes the dialog first and is handled after it: the
      // window's close may wait for a thread that waits for this dialog.
      const bool closesOwner = msg.message == WM_CLOSE && OwnsRunningDialog(msg.hwnd);
      // A close aimed at this dialog or at the window beneath goes to this dialog's procedure
      // instead of being dispatched.
      if (msg.message == WM_CLOSE && (msg.hwnd == d.hwnd || closesOwner)) {
        d.proc(d.hwnd, WM_CLOSE, 0, 0);
        if (!d.ended) EndDialog(d.hwnd, 0);
        // Reposting hands the window's close on: with two dialogs open the inner one closes, the
        // outer one meets the same close in its own loop, and the window handles it only after
        // both have ended.
        if (closesOwner) PostMessageA(msg.hwnd, WM_CLOSE, msg.wParam, msg.lParam);
        continue;
      }
      DispatchMessageA(&msg);
    }
    if (d.ended) break;
    if (dirty) Redraw();
    WaitHandlingSends(5);
  }

  // Text input and any open composition stop before popping, so they do not carry over to the
  // dialog beneath or to the window.
  SDL_StopTextInput();
  SetCompositionText("");
  stack.pop_back();
  const INT_PTR result = d.result;
  if (shown) {
    // Writes, for example, "dialog: Options -> 1"; the CP932 name is converted to UTF-8 first.
    std::fprintf(stderr, "dialog: %s -> %ld\n", Cp932ToUtf8(LineName(d)).c_str(), static_cast<long>(result));
    std::fflush(stderr);
  }
  // Destroyed only after the line is written, since LineName reads the controls.
  DestroyDialog(d);
  // A dialog beneath is redrawn at once; with none left the owner gets back the background
  // captured when the first dialog began.
  if (!stack.empty()) {
    dirty = true;
    Redraw();
  } else {
    ShowWindowPicture(owner, background.data(), kFrameWidth, kFrameHeight);
  }
  return result;
}

// Only flags the dialog and stores the result; its run loop sees the flag on its next check and
// returns the result from DialogBoxIndirectParamA.
BOOL EndDialog(HWND hwnd, INT_PTR result) {
  Dialog* d = FindDialog(hwnd);
  if (!d) return FALSE;
  d->ended = true;
  d->result = result;
  return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
  Dialog* d = FindDialog(dialog);
  if (!d) return nullptr;
  // The first control with the id wins, so duplicate ids resolve to the earliest template item.
  for (auto& c : d->controls) {
    if (c->item.id == id) return c->hwnd;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND control) {
  Control* c = FindControl(control);
  return c ? c->item.id : 0;
}

HWND GetParent(HWND control) {
  Control* c = FindControl(control);
  return c ? c->dialog : nullptr;
}

bool GetControlText(HWND hwnd, std::string& out) {
  if (Control* c = FindControl(hwnd)) {
    out = c->text;
    return true;
  }
  if (Dialog* d = FindDialog(hwnd)) {
    out = d->caption;
    return true;
  }
  return false;
}

bool SetControlText(HWND hwnd, std::string_view cp932) {
  if (FindControl(hwnd)) {
    std::string text(cp932);
    // Goes through WM_SETTEXT so the selection is clamped to the new length; the local copy
    // supplies a terminated string.
    return ControlProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())) != 0;
  }
  if (Dialog* d = FindDialog(hwnd)) {
    d->caption.assign(cp932);
    dirty = true;
    return true;
  }
  return false;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Control* c = FindControl(hwnd);
  if (!c) return FALSE;
  // Returns whether the control was disabled before the call, as user32's EnableWindow does.
  const BOOL wasDisabled = c->enabled ? FALSE : TRUE;
  c->enabled = enable != 0;
  dirty = true;
  return wasDisabled;
}

HWND SetFocus(HWND hwnd) {
  HWND previous = GetFocus();
  Control* c = FindControl(hwnd);
  // A handle that is not a control changes nothing but still returns the previous focus.
  if (!c) return previous;
  Dialog* d = FindDialog(c->dialog);
  if (d) SetFocusIndex(*d, IndexOf(*d, c));
  return previous;
}

HWND GetFocus() {
  Dialog* d = Top();
  // Null with no dialog running; with a dialog but no focused control, the dialog's own handle.
  if (!d || d->focus < 0) return d ? d->hwnd : nullptr;
  return d->controls[static_cast<size_t>(d->focus)]->hwnd;
}

HWND ShownDefaultButton(HWND dialog) {
  Dialog* d = FindDialog(dialog);
  if (!d) return nullptr;
  const Control* shown = ShownDefault(*d);
  return shown ? shown->hwnd : nullptr;
}

HWND GetActiveWindow() {
  if (Dialog* d = Top()) return d->hwnd;
  return FindWindowA(nullptr, nullptr);
}

bool DialogRunning() { return !stack.empty(); }

bool DialogGetWindowRect(HWND hwnd, RECT* rect) {
  Dialog* d = FindDialog(hwnd);
  // The outer rectangle spans the stored screen position plus OuterWidth and OuterHeight, which
  // include the frame.
  if (!d || !rect) return false;
  *rect = RECT{d->pos.x, d->pos.y, d->pos.x + OuterWidth(*d), d->pos.y + OuterHeight(*d)};
  return true;
}

bool DialogGetClientRect(HWND hwnd, RECT* rect) {
  if (!rect) return false;
  // Client rectangles start at 0,0: a dialog's is its template size in pixels, a control's is the
  // size of its rect.
  if (Dialog* d = FindDialog(hwnd)) {
    *rect = RECT{0, 0, d->clientWidth, d->clientHeight};
    return true;
  }
  if (Control* c = FindControl(hwnd)) {
    *rect = RECT{0, 0, c->rect.right - c->rect.left, c->rect.bottom - c->rect.top};
    return true;
  }
  return false;
}

bool DialogClientOrigin(HWND hwnd, POINT* origin) {
  if (!origin) return false;
  // The client origin is the position plus the left border and ClientTop; a control adds its
  // offset inside the client area.
  if (Dialog* d = FindDialog(hwnd)) {
    *origin = POINT{d->pos.x + kBorder, d->pos.y + ClientTop(*d)};
    return true;
  }
  if (Control* c = FindControl(hwnd)) {
    Dialog* d = FindDialog(c->dialog);
    if (!d) return false;
    *origin = POINT{d->pos.x + kBorder + c->rect.left, d->pos.y + ClientTop(*d) + c->rect.top};
    return true;
  }
  return false;
}

bool DialogSetWindowPos(HWND hwnd, int x, int y) {
  Dialog* d = FindDialog(hwnd);
  if (!d) return false;
  d->pos = POINT{x, y};
  dirty = true;
  return true;
}

DWORD DialogStyle(HWND hwnd) {
  Dialog* d = FindDialog(hwnd);
  return d ? d->tmpl.style : 0;
}

BOOL SetPropA(HWND hwnd, const char* name, void* value) {
  if (!hwnd || !name) return FALSE;
  // Any non-null handle may hold properties; DestroyDialog erases the entries of a dialog and its
  // controls.
  props[hwnd][name] = value;
  return TRUE;
}

void* GetPropA(HWND hwnd, const char* name) {
  auto it = props.find(hwnd);
  // An unknown handle, a null name or a missing name all give null.
  if (it == props.end() || !name) return nullptr;
  auto found = it->second.find(name);
  return found == it->second.end() ? nullptr : found->second;
}

void* RemovePropA(HWND hwnd, const char* name) {
  // Returns the value held before the removal, or null when there was none.
  void* value = GetPropA(hwnd, name);
  auto it = props.find(hwnd);
  if (it != props.end() && name) it->second.erase(name);
  return value;
}

bool RouteEventToDialog(const void* sdlEvent) {
  // With no dialog running every event is left to the window layer.
  if (stack.empty()) return false;
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      // The key state is updated before the key is handled, so handlers that ask for it see the
      // new state.
      SetScancodeDown(e.key.keysym.scancode, down);
      KeyEvent(VirtualKeyFromScancode(e.key.keysym.scancode), down, e.key.repeat != 0);
      return true;
    }
    case SDL_TEXTINPUT:
      TextEvent(e.text.text);
      return true;
    case SDL_TEXTEDITING:
      SetCompositionText(e.edit.text);
      dirty = true;
      return true;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) MouseDown(e.button.x, e.button.y);
      return true;
    case SDL_MOUSEBUTTONUP:
    // Taken without action so the window beneath never sees them while a dialog runs.
    case SDL_MOUSEMOTION:
      return true;
    case SDL_QUIT:
      // Quit and window-close requests become a WM_CLOSE to the top dialog, handled by its run
      // loop like any other close.
      PostMessageA(Top()->hwnd, WM_CLOSE, 0, 0);
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        PostMessageA(Top()->hwnd, WM_CLOSE, 0, 0);
        return true;
      }
      // Other window events ask for a redraw but are still passed on to the window layer.
      dirty = true;
      return false;
    default:
      return false;
  }
}

bool CopyDialogFrame(std::vector<std::uint32_t>& argb) {
  // With no dialog running, the last composed frame, if there is one, is returned without
  // recomposing.
  if (stack.empty() && composed.empty()) return false;
  if (!stack.empty()) Compose();
  argb = composed;
  return true;
}

void InjectDialogKey(int virtualKey, bool down) {
  // The key state is set before handling, as RouteEventToDialog does for real keys.
  SetKeyDownForTest(virtualKey, down);
  KeyEvent(virtualKey, down, false);
}

void InjectDialogText(std::string_view utf8) { TextEvent(utf8); }

void InjectDialogComposition(std::string_view utf8) {
  SetCompositionText(utf8);
  dirty = true;
}

void SetDialogStartedHookForTest(std::function<void(HWND)> hook) { startedHook = std::move(hook); }

void SetHeadlessDialogsWaitForTest(bool wait) { headlessDialogsWait = wait; }

}  // namespace platform
