/*
 * Emulates modal Win32 dialogs inside the program's 640×480 frame. Each dialog and control is a
 * message window whose state lives in a Dialog or Control record, and DialogBoxIndirectParamA runs
 * a nested loop until EndDialog marks the dialog ended. Dialogs stack, and only the top one gets
 * keys, text and clicks through RouteEventToDialog. Keys go first to the installed keyboard hooks
 * and then to the dialog manager's own handling. Any change sets dirty, and the loop then redraws
 * all stacked dialogs over a copy of the last video frame into the owner window. A scripted answer
 * or the headless rule can finish a dialog before its loop starts.
 */
#include "platform/dialog_box.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "platform/answers.h"
#include "platform/dialog_canvas.h"
#include "platform/glyphs.h"
#include "platform/keyboard.h"
#include "platform/keyboard_hook.h"
#include "platform/system_info.h"
#include "platform/text.h"
#include "platform/video_sink.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"

namespace platform {
namespace {

// Dialogs are laid out in these frame pixels, which MapOf then maps onto the owner's client area.
constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
constexpr int kBorder = kDialogBorder;
constexpr int kCaptionHeight = kDialogCaptionHeight;
constexpr int kListLineHeight = 16;

// State of one control; ControlProc, its window's procedure, reads and changes it through
// controlMap.
struct Control {
  HWND hwnd = nullptr;
  HWND dialog = nullptr;
  DialogItem item;
  RECT rect{};         // client pixels of the dialog
  std::string text;    // CP932
  int check = 0;
  bool enabled = true;
  // Byte offsets into text; selEnd is the caret and may be less than selStart.
  DWORD selStart = 0;
  DWORD selEnd = 0;
  std::vector<std::string> items;  // list box lines (CP932)
  // current is the selected line (-1 for none) and top is the first visible line.
  int current = -1;
  int top = 0;

  // Pictures, group boxes, static texts and disabled controls never take focus or clicks.
  bool TakesFocus() const {
    return enabled && item.kind != ControlKind::kPicture && item.kind != ControlKind::kGroupBox &&
           item.kind != ControlKind::kStatic;
  }
  bool IsButton() const {
    return item.kind == ControlKind::kPushButton || item.kind == ControlKind::kDefPushButton;
  }
};

// One running dialog; the record is owned by the DialogBoxIndirectParamA call that runs it, and
// stack holds its address meanwhile.
struct Dialog {
  HWND hwnd = nullptr;
  HWND owner = nullptr;
  WNDPROC proc = nullptr;
  DialogTemplate tmpl;
  std::string caption;
  POINT pos{};  // screen position of the outer frame
  int clientWidth = 0;
  int clientHeight = 0;
  std::vector<std::unique_ptr<Control>> controls;
  // Index into controls, -1 when nothing is focused.
  int focus = -1;
  // Set by EndDialog; the loop checks it after every message.
  bool ended = false;
  INT_PTR result = 0;
  std::unique_ptr<GlyphFace> face;
};

// Window thread only.
std::vector<Dialog*> stack;
// Maps each live control window to its record so message handlers can find it.
std::map<HWND, Control*> controlMap;
// Properties per window; a dialog erases its own and its controls' entries when it is destroyed.
std::map<HWND, std::map<std::string, void*>> props;
// The dialog whose window is being created, so DialogHostProc can route messages that arrive
// before it joins the stack.
Dialog* creating = nullptr;
// Set by any change to what the dialogs show; the loop redraws once per pass while it is set.
bool dirty = false;
// The picture under the dialogs, captured when the first dialog opens and shown again when the
// last one closes.
std::vector<std::uint32_t> background;
std::vector<std::uint32_t> composed;
std::function<void(HWND)> startedHook;

int DluX(int v) { return DialogUnitsToPixels(v); }
int DluY(int v) { return DialogUnitsToPixels(v); }

Dialog* FindDialog(HWND hwnd) {
  for (Dialog* d : stack) {
    if (d->hwnd == hwnd) return d;
  }
  return nullptr;
}

Control* FindControl(HWND hwnd) {
  auto it = controlMap.find(hwnd);
  return it == controlMap.end() ? nullptr : it->second;
}

Dialog* Top() { return stack.empty() ? nullptr : stack.back(); }

int OuterWidth(const Dialog& d) { return d.clientWidth + 2 * kBorder; }
int OuterHeight(const Dialog& d) {
  // The caption bar counts only when every bit of WS_CAPTION is set.
  return d.clientHeight + 2 * kBorder + ((d.tmpl.style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0);
}
int ClientTop(const Dialog& d) {
  return kBorder + ((d.tmpl.style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0);
}

// The owner's client area in screen pixels and the frame's place in it.
struct FrameMap {
  int originX = 0, originY = 0;  // screen position of the frame's top-left
  double scale = 1.0;            // screen pixels per frame pixel
};

FrameMap MapOf(HWND owner) {
  FrameMap m;
  POINT origin{0, 0};
  RECT client{0, 0, kFrameWidth, kFrameHeight};
  // Without an owner the frame maps one to one onto the screen origin.
  if (owner && ClientToScreen(owner, &origin)) GetClientRect(owner, &client);
  // Kept at least 1 so the scale is never zero or negative.
  const int cw = std::max<int>(1, client.right - client.left);
  const int ch = std::max<int>(1, client.bottom - client.top);
  // Keeps the frame's aspect ratio: a 1280×800 client gives scale min(2, 1.667) = 1.667, with the
  // frame centred about 106 pixels from the left.
  m.scale = std::min(static_cast<double>(cw) / kFrameWidth, static_cast<double>(ch) / kFrameHeight);
  if (m.scale <= 0) m.scale = 1.0;
  m.originX = origin.x + static_cast<int>((cw - kFrameWidth * m.scale) / 2);
  m.originY = origin.y + static_cast<int>((ch - kFrameHeight * m.scale) / 2);
  return m;
}

// The dialog's outer top-left in frame pixels, kept inside the frame.
POINT FramePosition(const Dialog& d) {
  FrameMap m = MapOf(d.owner);
  // Converts the screen position back to frame pixels, then clamps it so the whole dialog stays
  // inside the frame; a dialog larger than the frame is pinned at 0.
  int x = static_cast<int>((d.pos.x - m.originX) / m.scale);
  int y = static_cast<int>((d.pos.y - m.originY) / m.scale);
  x = std::clamp(x, 0, std::max(0, kFrameWidth - OuterWidth(d)));
  y = std::clamp(y, 0, std::max(0, kFrameHeight - OuterHeight(d)));
  return POINT{x, y};
}

// ---- drawing ----

void DrawControl(DialogCanvas& c, const Dialog& d, const Control& ctl, int ox, int oy, bool focused) {
  // ox and oy are the client area's top-left in frame pixels; the control rect is relative to it.
  const RECT r{ctl.rect.left + ox, ctl.rect.top + oy, ctl.rect.right + ox, ctl.rect.bottom + oy};
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  const std::uint32_t textColour = ctl.enabled ? kDialogText : kDialogGrey;
  GlyphFace& face = *d.face;
  const int lineH = face.Metrics().height;
  switch (ctl.item.kind) {
    case ControlKind::kPicture:
      break;
    case ControlKind::kPushButton:
    case ControlKind::kDefPushButton:
      c.PushButton(face, r.left, r.top, w, h, ctl.text, ctl.item.kind == ControlKind::kDefPushButton, focused,
                   textColour);
      break;
    case ControlKind::kRadio:
    case ControlKind::kCheck: {
      const int box = 12;
      const int by = r.top + (h - box) / 2;
      if (ctl.item.kind == ControlKind::kRadio) {
        c.Circle(r.left, by, box, ctl.check != 0);
      } else {
        c.CheckBox(r.left, by, box, ctl.check != 0);
      }
      const int tx = r.left + box + 4;
      c.Text(face, tx, r.top + (h - lineH) / 2, ctl.text, textColour);
      // The focus mark surrounds only the label, not the box.
      if (focused) c.Dotted(tx - 1, r.top, c.TextWidth(face, ctl.text) + 2, h);
      break;
    }
    case ControlKind::kGroupBox: {
      c.Etched(r.left, r.top + lineH / 2, w, h - lineH / 2);
      int tw = c.TextWidth(face, ctl.text);
      // Blanks the etched line behind the caption so the title sits in a gap of the frame.
      c.Fill(r.left + 6, r.top, tw + 4, lineH, kDialogFace);
      c.Text(face, r.left + 8, r.top, ctl.text, textColour);
      break;
    }
    case ControlKind::kStatic:
      c.WrappedText(face, r.left, r.top, w, ctl.text, textColour);
      break;
    case ControlKind::kEdit: {
      c.Sunken(r.left, r.top, w, h, ctl.enabled ? kDialogWhite : kDialogFace);
      const int ty = r.top + (h - lineH) / 2;
      const std::string& comp = CompositionTextCp932();
      // Only the focused edit shows the input method's composition text.
      c.EditText(face, r.left + 3, ty, w - 6, ctl.text, ctl.selStart, ctl.selEnd, focused,
                 focused ? comp : std::string());
      break;
    }
    case ControlKind::kListBox: {
      c.Sunken(r.left, r.top, w, h, kDialogWhite);
      // Rows that fit inside the 2-pixel sunken edges: a 100-pixel list shows (100 - 4) / 16 = 6
      // lines, and at least 1.
      const int rows = std::max(1, (h - 4) / kListLineHeight);
      for (int i = 0; i < rows && ctl.top + i < static_cast<int>(ctl.items.size()); ++i) {
        const int index = ctl.top + i;
        const int ly = r.top + 2 + i * kListLineHeight;
        std::uint32_t colour = kDialogText;
        if (index == ctl.current) {
          // The selection colour is used only in the focused list, grey otherwise.
          c.Fill(r.left + 2, ly, w - 4, kListLineHeight, focused ? kDialogSelection : kDialogGrey);
          colour = kDialogWhite;
        }
        c.Text(face, r.left + 4, ly + (kListLineHeight - lineH) / 2, ctl.items[static_cast<size_t>(index)], colour,
               r.left + w - 4);
      }
      break;
    }
  }
}

void Compose() {
  // Starts from the captured background each time, so moved or closed dialogs leave no trace.
  composed = background;
  DialogCanvas canvas(composed.data(), kFrameWidth, kFrameHeight);
  // Draws from the bottom of the stack up, so the newest dialog lies on top; only the top dialog
  // shows focus and an active caption.
  for (Dialog* d : stack) {
    if (!d->face) continue;
    POINT p = FramePosition(*d);
    canvas.Raised(p.x, p.y, OuterWidth(*d), OuterHeight(*d));
    if ((d->tmpl.style & WS_CAPTION) == WS_CAPTION) {
      canvas.CaptionBar(*d->face, p.x + kBorder, p.y + kBorder, d->clientWidth, kCaptionHeight - 2, d->caption,
                        d == Top());
    }
    const int ox = p.x + kBorder;
    const int oy = p.y + ClientTop(*d);
    // Clips controls to the client area so they cannot paint over the frame or caption.
    canvas.SetClip(ox, oy, d->clientWidth, d->clientHeight);
    for (size_t i = 0; i < d->controls.size(); ++i) {
      DrawControl(canvas, *d, *d->controls[i], ox, oy, d == Top() && static_cast<int>(i) == d->focus);
    }
    canvas.SetClip(0, 0, kFrameWidth, kFrameHeight);
  }
}

void Redraw() {
  dirty = false;
  if (stack.empty()) return;
  Compose();
  // The whole stack is shown in the first dialog's owner window.
  ShowWindowPicture(stack.front()->owner, composed.data(), kFrameWidth, kFrameHeight);
}

// ---- control behaviour ----

void SendCommand(Dialog& d, const Control& ctl, WORD code) {
  // Packs the notification as Win32 does: control id in the low word, code in the high word,
  // control window in lParam.
  if (d.proc) d.proc(d.hwnd, WM_COMMAND, MAKEWPARAM(ctl.item.id, code), reinterpret_cast<LPARAM>(ctl.hwnd));
}

int IndexOf(const Dialog& d, const Control* ctl) {
  for (size_t i = 0; i < d.controls.size(); ++i) {
    if (d.controls[i].get() == ctl) return static_cast<int>(i);
  }
  return -1;
}

// The radio buttons of the group that holds index i: from the control that
// starts the group (WS_GROUP) to the next one that starts another.
void UncheckGroup(Dialog& d, int i) {
  // Walks back to the group's first control (or index 0), then clears radio buttons up to the next
  // WS_GROUP; other kinds of control in between are passed over.
  int first = i;
  while (first > 0 && !(d.controls[static_cast<size_t>(first)]->item.style & WS_GROUP)) --first;
  for (size_t k = static_cast<size_t>(first); k < d.controls.size(); ++k) {
    if (static_cast<int>(k) != first && (d.controls[k]->item.style & WS_GROUP)) break;
    if (d.controls[k]->item.kind == ControlKind::kRadio) d.controls[k]->check = 0;
  }
}

void Click(Dialog& d, Control& ctl) {
  if (!ctl.enabled) return;
  if (ctl.item.kind == ControlKind::kRadio) {
    // The group is cleared first, so only this radio button stays checked.
    UncheckGroup(d, IndexOf(d, &ctl));
    ctl.check = 1;
  } else if (ctl.item.kind == ControlKind::kCheck) {
    ctl.check = ctl.check ? 0 : 1;
  }
  // The command is sent after the state changes, so the procedure reads the new check state.
  dirty = true;
  SendCommand(d, ctl, BN_CLICKED);
}

Control* DefaultButton(Dialog& d) {
  for (auto& c : d.controls) {
    if (c->item.kind == ControlKind::kDefPushButton) return c.get();
  }
  return nullptr;
}

void PressDefault(Dialog& d) {
  // Enter without a focused button presses the kDefPushButton control, or sends IDOK when the
  // template has none.
  if (Control* def = DefaultButton(d)) {
    Click(d, *def);
  } else if (d.proc) {
    d.proc(d.hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  }
}

void SetFocusIndex(Dialog& d, int index) {
  // A repeat of the same index does nothing, so no focus-loss notifications fire.
  if (index == d.focus) return;
  const int old = d.focus;
  d.focus = index;
  dirty = true;
  if (old >= 0 && old < static_cast<int>(d.controls.size())) {
    Control& was = *d.controls[static_cast<size_t>(old)];
    if (was.item.kind == ControlKind::kEdit) SendCommand(d, was, EN_KILLFOCUS);
    if (was.item.kind == ControlKind::kListBox) SendCommand(d, was, LBN_KILLFOCUS);
  }
  Control* now = index >= 0 ? d.controls[static_cast<size_t>(index)].get() : nullptr;
  // SDL text input runs only while an edit has focus; leaving an edit also drops any composition
  // text.
  if (now && now->item.kind == ControlKind::kEdit) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
    SetCompositionText("");
  }
}

void MoveFocus(Dialog& d, int step) {
  const int n = static_cast<int>(d.controls.size());
  if (n == 0) return;
  // With no focus, a forward step lands first on index 0 and a backward step on the last control.
  int i = d.focus < 0 ? (step > 0 ? -1 : 0) : d.focus;
  // Tries each control at most once; if none takes focus, the focus stays where it was.
  for (int k = 0; k < n; ++k) {
    i = (i + step + n) % n;
    if (d.controls[static_cast<size_t>(i)]->TakesFocus()) {
      SetFocusIndex(d, i);
      return;
    }
  }
}

// Moves to the next radio button of the group and checks it.
bool MoveInRadioGroup(Dialog& d, int step) {
  if (d.focus < 0) return false;
  const int n = static_cast<int>(d.controls.size());
  // Moves only across adjacent radio buttons; forward movement stops at the next group start, and
  // disabled buttons are skipped.
  for (int i = d.focus + step; i >= 0 && i < n; i += step) {
    Control& c = *d.controls[static_cast<size_t>(i)];
    if (c.item.kind != ControlKind::kRadio) break;
    if (step > 0 && (c.item.style & WS_GROUP)) break;
    if (!c.enabled) continue;
    SetFocusIndex(d, i);
    Click(d, c);
    return true;
  }
  return false;
}

// Walks from the start because a CP932 trail byte can share values with lead bytes; returns the
// start of the character that begins before pos.
size_t PreviousCharStart(const std::string& s, size_t pos) {
  size_t i = 0, last = 0;
  while (i < pos && i < s.size()) {
    last = i;
    i += (IsSjisLead(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
  }
  return last;
}

size_t NextCharEnd(const std::string& s, size_t pos) {
  if (pos >= s.size()) return s.size();
  // A lead byte at the very end of the text counts as one byte.
  return pos + ((IsSjisLead(static_cast<unsigned char>(s[pos])) && pos + 1 < s.size()) ? 2 : 1);
}

void ReplaceSelection(Dialog& d, Control& e, const std::string& with) {
  // Orders the two ends and clamps them to the text, so a backward selection or stale offsets past
  // the end still give a valid range.
  size_t a = std::min<size_t>(std::min(e.selStart, e.selEnd), e.text.size());
  size_t b = std::min<size_t>(std::max(e.selStart, e.selEnd), e.text.size());
  e.text.replace(a, b - a, with);
  // The caret lands after the inserted text and the selection collapses.
  e.selStart = e.selEnd = static_cast<DWORD>(a + with.size());
  dirty = true;
  SendCommand(d, e, EN_UPDATE);
}

void EditKey(Dialog& d, Control& e, int vk) {
  // The caret is selEnd, clamped to the text.
  const size_t caret = std::min<size_t>(e.selEnd, e.text.size());
  const bool hasSel = e.selStart != e.selEnd;
  switch (vk) {
    case VK_LEFT: e.selStart = e.selEnd = static_cast<DWORD>(PreviousCharStart(e.text, caret)); break;
    case VK_RIGHT: e.selStart = e.selEnd = static_cast<DWORD>(NextCharEnd(e.text, caret)); break;
    case VK_HOME: e.selStart = e.selEnd = 0; break;
    case VK_END: e.selStart = e.selEnd = static_cast<DWORD>(e.text.size()); break;
    case VK_BACK:
      if (!hasSel) {
        if (caret == 0) return;
        size_t from = PreviousCharStart(e.text, caret);
        // A line break goes as one, as in a multi-line edit.
        if (e.text[from] == '\n' && from > 0 && e.text[from - 1] == '\r') --from;
        e.selStart = static_cast<DWORD>(from);
        e.selEnd = static_cast<DWORD>(caret);
      }
      ReplaceSelection(d, e, "");
      return;
    case VK_DELETE:
      if (!hasSel) {
        if (caret >= e.text.size()) return;
        e.selStart = static_cast<DWORD>(caret);
        // Delete removes a CR LF pair as one; otherwise it removes one character, which is two
        // bytes for a CP932 double-byte character.
        e.selEnd = static_cast<DWORD>(e.text.compare(caret, 2, "\r\n") == 0 ? caret + 2 : NextCharEnd(e.text, caret));
      }
      ReplaceSelection(d, e, "");
      return;
    default: return;
  }
  // Caret moves only redraw; they send no notification.
  dirty = true;
}

void ListKey(Dialog& d, Control& l, int vk) {
  const int n = static_cast<int>(l.items.size());
  if (n == 0) return;
  // Uses the same row count as drawing; it is the page size for Page Up and Page Down.
  const int rows = std::max(1, static_cast<int>((l.rect.bottom - l.rect.top - 4) / kListLineHeight));
  int next = l.current;
  switch (vk) {
    case VK_UP: next = std::max(0, l.current - 1); break;
    case VK_DOWN: next = std::min(n - 1, l.current + 1); break;
    case VK_PRIOR: next = std::max(0, l.current - rows); break;
    case VK_NEXT: next = std::min(n - 1, l.current + rows); break;
    case VK_HOME: next = 0; break;
    case VK_END: next = n - 1; break;
    default: return;
  }
  if (next < 0) next = 0;
  if (next == l.current) return;
  l.current = next;
  if (l.current < l.top) l.top = l.current;
  if (l.current >= l.top + rows) l.top = l.current - rows + 1;
  dirty = true;
  SendCommand(d, l, LBN_SELCHANGE);
}

// The dialog manager's own handling of a key on the focused control.
void DefaultKeyDown(Dialog& d, int vk) {
  Control* f = d.focus >= 0 ? d.controls[static_cast<size_t>(d.focus)].get() : nullptr;
  // Shift is read from the current key state, not from the event.
  const bool shift = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
  if (vk == VK_TAB) {
    MoveFocus(d, shift ? -1 : 1);
    return;
  }
  if (vk == VK_RETURN) {
    if (!CompositionTextCp932().empty()) return;  // the input method takes it
    if (f && f->IsButton()) {
      Click(d, *f);
    } else {
      PressDefault(d);
    }
    return;
  }
  if (vk == VK_ESCAPE) {
    // Escape always sends IDCANCEL, even when no control has that id.
    if (d.proc) d.proc(d.hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return;
  }
  if (!f) return;
  switch (f->item.kind) {
    case ControlKind::kEdit: EditKey(d, *f, vk); return;
    case ControlKind::kListBox: ListKey(d, *f, vk); return;
    case ControlKind::kRadio:
      if (vk == VK_UP || vk == VK_LEFT) {
        if (!MoveInRadioGroup(d, -1)) MoveFocus(d, -1);
        return;
      }
      if (vk == VK_DOWN || vk == VK_RIGHT) {
        if (!MoveInRadioGroup(d, 1)) MoveFocus(d, 1);
        return;
      }
      break;
    default:
      if (vk == VK_UP || vk == VK_LEFT) {
        MoveFocus(d, -1);
        return;
      }
      if (vk == VK_DOWN || vk == VK_RIGHT) {
        MoveFocus(d, 1);
        return;
      }
      break;
  }
  // Space clicks buttons, check boxes and radio buttons; edits and lists were handled above.
  if (vk == VK_SPACE && (f->IsButton() || f->item.kind == ControlKind::kCheck ||
                         f->item.kind == ControlKind::kRadio)) {
    Click(d, *f);
  }
}

void KeyEvent(int vk, bool down, bool repeat) {
  Dialog* d = Top();
  if (!d || !vk) return;
  // Builds lParam as WM_KEYDOWN's: repeat count 1, bit 30 for a repeat, and bits 30 and 31 for a
  // release.
  LPARAM flags = 1;
  if (repeat) flags |= LPARAM{1} << 30;
  if (!down) flags |= static_cast<LPARAM>(static_cast<DWORD>(3u << 30));
  const bool swallowed = CallKeyboardHooks(static_cast<WPARAM>(vk), flags);
  // Hooks see both presses and releases; the dialog manager acts only on presses that no hook
  // swallowed.
  if (!swallowed && down) DefaultKeyDown(*d, vk);
}

void TextEvent(std::string_view utf8) {
  Dialog* d = Top();
  if (!d || d->focus < 0) return;
  Control& f = *d->controls[static_cast<size_t>(d->focus)];
  if (f.item.kind != ControlKind::kEdit || !f.enabled) return;
  std::string cp932 = Utf8ToCp932(utf8);
  // Committed text ends the composition before it replaces the selection.
  SetCompositionText("");
  if (!cp932.empty()) ReplaceSelection(*d, f, cp932);
}

Control* HitTest(Dialog& d, int fx, int fy) {
  POINT p = FramePosition(d);
  const int x = fx - p.x - kBorder;
  const int y = fy - p.y - ClientTop(d);
  for (auto& c : d.controls) {
    // Returns the first control in template order that contains the point and can take focus.
    if (x >= c->rect.left && x < c->rect.right && y >= c->rect.top && y < c->rect.bottom && c->TakesFocus()) {
      return c.get();
    }
  }
  return nullptr;
}

void MouseDown(int windowX, int windowY) {
  Dialog* d = Top();
  if (!d) return;
  FrameMap m = MapOf(d->owner);
  POINT origin{0, 0};
  ClientToScreen(d->owner, &origin);
  // Window pixels become screen pixels through the owner's origin, then frame pixels through the
  // frame map.
  const int fx = static_cast<int>((origin.x + windowX - m.originX) / m.scale);
  const int fy = static_cast<int>((origin.y + windowY - m.originY) / m.scale);
  Control* c = HitTest(*d, fx, fy);
  if (!c) return;
  SetFocusIndex(*d, IndexOf(*d, c));
  if (c->item.kind == ControlKind::kListBox) {
    POINT p = FramePosition(*d);
    // Row under the click, past the 2-pixel edge; a click in the blank rows below the last line
    // changes nothing.
    const int row = (fy - p.y - ClientTop(*d) - c->rect.top - 2) / kListLineHeight;
    const int index = c->top + row;
    if (index >= 0 && index < static_cast<int>(c->items.size()) && index != c->current) {
      c->current = index;
      dirty = true;
      SendCommand(*d, *c, LBN_SELCHANGE);
    }
  } else if (c->item.kind != ControlKind::kEdit) {
    Click(*d, *c);
  }
}

// ---- message targets ----

LRESULT ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Control* c = FindControl(hwnd);
  if (!c) return 0;
  switch (msg) {
    case WM_SETTEXT:
      // Null text empties the control; the selection is clamped to the new length.
      c->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      c->selStart = std::min<DWORD>(c->selStart, static_cast<DWORD>(c->text.size()));
      c->selEnd = std::min<DWORD>(c->selEnd, static_cast<DWORD>(c->text.size()));
      dirty = true;
      return 1;
    case WM_GETTEXT: {
      if (!lParam || wParam == 0) return 0;
      // wParam is the buffer size including the terminator, so at most wParam - 1 bytes are
      // copied: a 4-byte buffer gets 3.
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
      // The return value packs each end into 16 bits, so longer offsets are exact only through the
      // pointers.
      return static_cast<LRESULT>((c->selStart & 0xFFFF) | ((c->selEnd & 0xFFFF) << 16));
    case EM_SETSEL: {
      const auto size = static_cast<LONG>(c->text.size());
      // Negative or too-large positions go to the end of the text, so 0 and -1 select everything.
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
      // Returns the new line's index, since lines are only appended.
      return static_cast<LRESULT>(c->items.size() - 1);
    case LB_SETCURSEL:
      // An index past the end clears the selection.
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
  // WM_CREATE never reaches the dialog procedure.
  if (msg == WM_CREATE) return 0;
  Dialog* d = FindDialog(hwnd);
  // Messages sent while CreateMessageWindow runs go to the dialog under construction.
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
    // Edges are converted separately, so the size is the difference of the rounded edges.
    c->rect = RECT{DluX(item.x), DluY(item.y), DluX(item.x + item.width), DluY(item.y + item.height)};
    c->hwnd = CreateMessageWindow(ControlProc);
    // Registered at once so messages to the new control window can find it.
    controlMap[c->hwnd] = c.get();
    d.controls.push_back(std::move(c));
  }
}

void DestroyDialog(Dialog& d) {
  for (auto& c : d.controls) {
    // Each control is unregistered and its properties dropped before its window is destroyed.
    controlMap.erase(c->hwnd);
    props.erase(c->hwnd);
    DestroyWindow(c->hwnd);
  }
  d.controls.clear();
  DestroyWindow(d.hwnd);  // the procedure gets WM_DESTROY
  props.erase(d.hwnd);
}

std::string Lower(std::string s) {
  for (char& ch : s) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
  }
  return s;
}

std::vector<std::string> SplitAnswer(const std::string& answer) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t bar = answer.find('|', start);
    // Splits at '|': "a||b" gives a, an empty part and b, and text without a bar gives one part.
    parts.push_back(answer.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return parts;
}

// Plays a scripted answer into the dialog through its own controls.
void ApplyAnswer(Dialog& d, const std::string& answer) {
  const std::string lower = Lower(answer);
  // Cancel or No closes the dialog through a posted WM_CLOSE, which the loop hands to the
  // procedure.
  if (lower == "cancel" || lower == "no") {
    PostMessageA(d.hwnd, WM_CLOSE, 0, 0);
    return;
  }
  if (lower != "ok" && lower != "yes" && !lower.empty()) {
    // Each part is compared, in UTF-8 and ignoring ASCII case, with the captions of non-edit
    // controls, and a match is clicked; a part that matches no caption replaces the text of the
    // first edit control.
    for (const std::string& part : SplitAnswer(answer)) {
      Control* named = nullptr;
      for (auto& c : d.controls) {
        if (c->item.kind != ControlKind::kEdit && !c->text.empty() &&
            Lower(Cp932ToUtf8(c->text)) == Lower(part)) {
          named = c.get();
          break;
        }
      }
      if (named) {
        SetFocusIndex(d, IndexOf(d, named));
        Click(d, *named);
        // Stops as soon as a click ends the dialog, leaving any later parts unused.
        if (d.ended) return;
        continue;
      }
      for (auto& c : d.controls) {
        if (c->item.kind != ControlKind::kEdit) continue;
        SetFocusIndex(d, IndexOf(d, c.get()));
        c->selStart = 0;
        c->selEnd = static_cast<DWORD>(c->text.size());
        ReplaceSelection(d, *c, Utf8ToCp932(part));
        break;
      }
      if (d.ended) return;
    }
  }
  // After the parts, or for OK, Yes or an empty line, the default button is pressed unless the
  // dialog has already ended.
  if (!d.ended) PressDefault(d);
}

void CaptureBackground() {
  // Opaque black when no latest video frame exists or it is not 640×480.
  background.assign(static_cast<size_t>(kFrameWidth) * kFrameHeight, 0xFF000000u);
  std::vector<std::uint32_t> latest;
  int w = 0, h = 0;
  if (VideoSink::Instance().CopyLatest(latest, w, h) && w == kFrameWidth && h == kFrameHeight) {
    background = std::move(latest);
  }
}

}  // namespace

INT_PTR DialogBoxIndirectParamA(const DialogTemplate& tmpl, HWND owner, WNDPROC proc, LPARAM param) {
  // Returns -1 without a procedure, before anything is created.
  if (!proc) return -1;
  auto dialog = std::make_unique<Dialog>();
  Dialog& d = *dialog;
  d.owner = owner;
  d.proc = proc;
  d.tmpl = tmpl;
  d.caption = tmpl.caption;
  d.clientWidth = DluX(tmpl.width);
  d.clientHeight = DluY(tmpl.height);
  // Points to pixels at 96 per inch with a floor of 8, so 9 points give 12.
  const int pixelHeight = std::max(8, tmpl.pointSize * 96 / 72);
  d.face = GlyphFace::Create(tmpl.face, -pixelHeight);
  // Centred on the owner until the dialog places itself.
  FrameMap m = MapOf(owner);
  d.pos = POINT{m.originX + (kFrameWidth - OuterWidth(d)) / 2, m.originY + (kFrameHeight - OuterHeight(d)) / 2};
  // Only the first dialog captures the background, so nested dialogs draw over the same picture.
  if (stack.empty()) CaptureBackground();

  // creating is set only while the host window is made.
  creating = &d;
  d.hwnd = CreateMessageWindow(DialogHostProc);
  creating = nullptr;
  BuildControls(d);
  stack.push_back(&d);

  for (size_t i = 0; i < d.controls.size(); ++i) {
    // The first focus goes to the first tab-stop control that can take focus; WM_INITDIALOG may
    // move it with SetFocus.
    if (d.controls[i]->TakesFocus() && (d.controls[i]->item.style & WS_TABSTOP)) {
      SetFocusIndex(d, static_cast<int>(i));
      break;
    }
  }
  // The procedure runs after the controls are built and the dialog is on the stack, so GetDlgItem
  // and SetFocus work inside it.
  proc(d.hwnd, WM_INITDIALOG, 0, param);
  dirty = true;

  // The started hook and the script act before the loop, and either may end the dialog at once.
  if (startedHook) startedHook(d.hwnd);
  std::string answer;
  if (!d.ended) {
    if (NextScriptedAnswer(answer)) {
      ApplyAnswer(d, answer);
    } else if (!HasDisplay()) {
      PressDefault(d);
    }
    // Headless nobody can answer what the script left open: it is closed.
    if (!d.ended && !HasDisplay()) {
      // Headless, a dialog still open is closed as if by its close box, and ends with 0 if its
      // procedure does not end it.
      d.proc(d.hwnd, WM_CLOSE, 0, 0);
      if (!d.ended) EndDialog(d.hwnd, 0);
    }
  }

  // Each pass pumps window events, handles posted messages, redraws once if dirty and waits 5 ms
  // while still handling sent messages.
  while (!d.ended) {
    PumpWindowEvents();
    MSG msg;
    while (!d.ended && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // Leave the quit for the pump that owns it.
        PostQuitMessage(static_cast<int>(msg.wParam));
        d.ended = true;
        d.result = 0;
        break;
      }
      // A WM_CLOSE for this dialog goes to its procedure; if the procedure does not end the
      // dialog, it ends with 0.
      if (msg.hwnd == d.hwnd && msg.message == WM_CLOSE) {
        d.proc(d.hwnd, WM_CLOSE, 0, 0);
        if (!d.ended) EndDialog(d.hwnd, 0);
        continue;
      }
      DispatchMessageA(&msg);
    }
    if (d.ended) break;
    if (dirty) Redraw();
    WaitHandlingSends(5);
  }

  // Text input and composition are reset for whatever the window shows next.
  SDL_StopTextInput();
  SetCompositionText("");
  // Popped before the record is destroyed, so the redraw below shows only the remaining dialogs.
  stack.pop_back();
  const INT_PTR result = d.result;
  std::fprintf(stderr, "dialog: %s -> %ld\n", Cp932ToUtf8(d.caption).c_str(), static_cast<long>(result));
  std::fflush(stderr);
  DestroyDialog(d);
  if (!stack.empty()) {
    dirty = true;
    Redraw();
  } else {
    // When the last dialog closes, the captured picture is restored in the owner window.
    ShowWindowPicture(owner, background.data(), kFrameWidth, kFrameHeight);
  }
  return result;
}

BOOL EndDialog(HWND hwnd, INT_PTR result) {
  Dialog* d = FindDialog(hwnd);
  if (!d) return FALSE;
  // Only marks the dialog; its loop notices after the current message and returns this result.
  d->ended = true;
  d->result = result;
  return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
  Dialog* d = FindDialog(dialog);
  if (!d) return nullptr;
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
  if (Control* c = FindControl(hwnd)) {
    std::string text(cp932);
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
  // Returns whether the control was disabled before this call.
  const BOOL wasDisabled = c->enabled ? FALSE : TRUE;
  c->enabled = enable != 0;
  dirty = true;
  return wasDisabled;
}

HWND SetFocus(HWND hwnd) {
  // Returns the previous focus even when hwnd is not a control, in which case nothing changes.
  HWND previous = GetFocus();
  Control* c = FindControl(hwnd);
  if (!c) return previous;
  Dialog* d = FindDialog(c->dialog);
  if (d) SetFocusIndex(*d, IndexOf(*d, c));
  return previous;
}

HWND GetFocus() {
  Dialog* d = Top();
  // With no focused control, the top dialog itself counts as focused.
  if (!d || d->focus < 0) return d ? d->hwnd : nullptr;
  return d->controls[static_cast<size_t>(d->focus)]->hwnd;
}

HWND GetActiveWindow() {
  if (Dialog* d = Top()) return d->hwnd;
  return FindWindowA(nullptr, nullptr);
}

bool DialogRunning() { return !stack.empty(); }

bool DialogGetWindowRect(HWND hwnd, RECT* rect) {
  Dialog* d = FindDialog(hwnd);
  if (!d || !rect) return false;
  *rect = RECT{d->pos.x, d->pos.y, d->pos.x + OuterWidth(*d), d->pos.y + OuterHeight(*d)};
  return true;
}

bool DialogGetClientRect(HWND hwnd, RECT* rect) {
  if (!rect) return false;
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
  // Client origin in screen pixels: the outer position plus the border and caption, plus the
  // control's offset for a control.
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
  // pos is in screen pixels; drawing clamps it into the frame, but the stored value stays as
  // given.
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
  // A later value for the same name replaces the earlier one.
  props[hwnd][name] = value;
  return TRUE;
}

void* GetPropA(HWND hwnd, const char* name) {
  auto it = props.find(hwnd);
  if (it == props.end() || !name) return nullptr;
  auto found = it->second.find(name);
  return found == it->second.end() ? nullptr : found->second;
}

void* RemovePropA(HWND hwnd, const char* name) {
  // Returns the removed value, or null when there was none.
  void* value = GetPropA(hwnd, name);
  auto it = props.find(hwnd);
  if (it != props.end() && name) it->second.erase(name);
  return value;
}

bool RouteEventToDialog(const void* sdlEvent) {
  if (stack.empty()) return false;
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      // Keeps the key-down state current while the dialog consumes the key events.
      SetScancodeDown(e.key.keysym.scancode, down);
      KeyEvent(VirtualKeyFromScancode(e.key.keysym.scancode), down, e.key.repeat != 0);
      // Every key and mouse event is consumed while a dialog runs.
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
    case SDL_MOUSEMOTION:
      return true;
    // A quit or a window close asks the top dialog to close instead of ending the program.
    case SDL_QUIT:
      PostMessageA(Top()->hwnd, WM_CLOSE, 0, 0);
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        PostMessageA(Top()->hwnd, WM_CLOSE, 0, 0);
        return true;
      }
      // Other window events force a redraw and still reach the program.
      dirty = true;
      return false;
    default:
      return false;
  }
}

bool CopyDialogFrame(std::vector<std::uint32_t>& argb) {
  // After the last dialog closes, the last composed picture is still returned.
  if (stack.empty() && composed.empty()) return false;
  // Recomposes so the copy matches the current state even before the loop redraws.
  if (!stack.empty()) Compose();
  argb = composed;
  return true;
}

void InjectDialogKey(int virtualKey, bool down) {
  // Also sets the key state, so reads of it such as Shift match the injected key.
  SetKeyDownForTest(virtualKey, down);
  KeyEvent(virtualKey, down, false);
}

void InjectDialogText(std::string_view utf8) { TextEvent(utf8); }

void InjectDialogComposition(std::string_view utf8) {
  SetCompositionText(utf8);
  dirty = true;
}

void SetDialogStartedHookForTest(std::function<void(HWND)> hook) { startedHook = std::move(hook); }

}  // namespace platform
