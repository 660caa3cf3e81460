// What keys, text and clicks do to the focused control and the dialog.
#include "platform/dialog/dialog_detail.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/dialog/dialog_box.h"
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

namespace platform::dialog_detail {

// ---- control behaviour ----

void SendCommand(Dialog& d, const Control& ctl, WORD code) {
  // The low word of wParam is the control's id and the high word the notification code, and lParam
  // carries the control's handle; nothing is sent if the dialog has no procedure.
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
  int first = i;
  while (first > 0 && !(d.controls[static_cast<size_t>(first)]->item.style & WS_GROUP)) --first;
  for (size_t k = static_cast<size_t>(first); k < d.controls.size(); ++k) {
    if (static_cast<int>(k) != first && (d.controls[k]->item.style & WS_GROUP)) break;
    // Controls in the range that are not radio buttons keep their check state.
    if (d.controls[k]->item.kind == ControlKind::kRadio) d.controls[k]->check = 0;
  }
}

void Click(Dialog& d, Control& ctl) {
  // A disabled control ignores the click and sends no notification.
  if (!ctl.enabled) return;
  if (ctl.item.kind == ControlKind::kRadio) {
    // The whole group is cleared before this button is set, so it ends up the only checked radio
    // in its group.
    UncheckGroup(d, IndexOf(d, &ctl));
    ctl.check = 1;
  } else if (ctl.item.kind == ControlKind::kCheck) {
    ctl.check = ctl.check ? 0 : 1;
  }
  // Every enabled click marks the picture for redraw and sends BN_CLICKED, push buttons included.
  dirty = true;
  SendCommand(d, ctl, BN_CLICKED);
}

Control* DefaultButton(Dialog& d) {
  for (auto& c : d.controls) {
    // The first kDefPushButton in control order wins.
    if (c->item.kind == ControlKind::kDefPushButton) return c.get();
  }
  return nullptr;
}

Control* ShownDefault(Dialog& d) {
  if (d.focus >= 0) {
    Control* focused = d.controls[static_cast<size_t>(d.focus)].get();
    if (focused->IsButton()) return focused;
  }
  return DefaultButton(d);
}

void PressDefault(Dialog& d) {
  if (Control* def = ShownDefault(d)) {
    Click(d, *def);
  } else if (d.proc) {
    // With no button to press, the dialog procedure gets IDOK as a click, with no control handle
    // in lParam.
    d.proc(d.hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  }
}

void SetFocusIndex(Dialog& d, int index) {
  // Refocusing the same index sends no notifications and leaves text input as it is.
  if (index == d.focus) return;
  const int old = d.focus;
  d.focus = index;
  dirty = true;
  // Kill-focus notifications are sent after d.focus already names the new control.
  if (old >= 0 && old < static_cast<int>(d.controls.size())) {
    Control& was = *d.controls[static_cast<size_t>(old)];
    if (was.item.kind == ControlKind::kEdit) SendCommand(d, was, EN_KILLFOCUS);
    if (was.item.kind == ControlKind::kListBox) SendCommand(d, was, LBN_KILLFOCUS);
  }
  Control* now = index >= 0 ? d.controls[static_cast<size_t>(index)].get() : nullptr;
  // SDL text input is on only while an edit has focus; otherwise any open composition is dropped.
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
  // The start is chosen so the first step lands on an end. With focus -1 and step 1, i starts at
  // -1 and becomes 0; with n = 5 and step -1, i starts at 0 and becomes 4.
  int i = d.focus < 0 ? (step > 0 ? -1 : 0) : d.focus;
  // Each control is tried at most once; if none takes focus, focus stays where it was.
  for (int k = 0; k < n; ++k) {
    i = (i + step + n) % n;
    if (d.controls[static_cast<size_t>(i)]->TakesFocus()) {
      SetFocusIndex(d, i);
      return;
    }
  }
}

// Moves to the next enabled radio button of the focused one's group (the
// run of radio buttons around it, up to one that starts a group), going
// round at its ends, and checks it.
void MoveInRadioGroup(Dialog& d, int step) {
  if (d.focus < 0) return;
  const int n = static_cast<int>(d.controls.size());
  auto isRadio = [&](int i) { return d.controls[static_cast<size_t>(i)]->item.kind == ControlKind::kRadio; };
  auto startsGroup = [&](int i) { return (d.controls[static_cast<size_t>(i)]->item.style & WS_GROUP) != 0; };
  int first = d.focus;
  while (first > 0 && !startsGroup(first) && isRadio(first - 1)) --first;
  int last = d.focus;
  while (last + 1 < n && isRadio(last + 1) && !startsGroup(last + 1)) ++last;
  const int count = last - first + 1;
  for (int k = 1; k < count; ++k) {
    // The double modulo keeps negative steps in range. For example, with first 3, count 3, focus 5
    // and step 1, k = 1 gives (2 + 1) % 3 = 0, so i = 3 and the move wraps to the group's start.
    const int i = first + ((d.focus - first + k * step) % count + count) % count;
    Control& c = *d.controls[static_cast<size_t>(i)];
    if (!c.enabled) continue;
    SetFocusIndex(d, i);
    // Moving the focus also checks the button through Click, which sends BN_CLICKED.
    Click(d, c);
    return;
  }
}

void MoveAmongButtons(Dialog& d, int step) {
  const int n = static_cast<int>(d.controls.size());
  for (int k = 1; k < n; ++k) {
    // k starts at 1, so the focused control itself is never picked; with focus -1 and step 1 the
    // search starts at index 0.
    const int i = ((d.focus + k * step) % n + n) % n;
    const Control& c = *d.controls[static_cast<size_t>(i)];
    if (c.IsButton() && c.enabled) {
      SetFocusIndex(d, i);
      return;
    }
  }
}

size_t PreviousCharStart(const std::string& s, size_t pos) {
  // The scan runs forward from the start, because a trail byte cannot be told from a lead byte
  // when reading backwards. For example, in "a" followed by a two-byte character, pos 3 returns 1.
  size_t i = 0, last = 0;
  while (i < pos && i < s.size()) {
    last = i;
    i += (IsSjisLead(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
  }
  return last;
}

size_t NextCharEnd(const std::string& s, size_t pos) {
  if (pos >= s.size()) return s.size();
  // A lead byte in the last position counts as a one-byte character.
  return pos + ((IsSjisLead(static_cast<unsigned char>(s[pos])) && pos + 1 < s.size()) ? 2 : 1);
}

void ReplaceSelection(Dialog& d, Control& e, const std::string& with) {
  // The selection may run either way, so both ends are ordered and clamped to the text length.
  size_t a = std::min<size_t>(std::min(e.selStart, e.selEnd), e.text.size());
  size_t b = std::min<size_t>(std::max(e.selStart, e.selEnd), e.text.size());
  e.text.replace(a, b - a, with);
  e.selStart = e.selEnd = static_cast<DWORD>(a + with.size());
  dirty = true;
  SendCommand(d, e, EN_UPDATE);
}

void EditKey(Dialog& d, Control& e, int vk) {
  // The caret is selEnd, the moving end; Left and Right drop any selection and step one character
  // from the caret.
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
        // A CR LF pair after the caret is deleted as one.
        e.selEnd = static_cast<DWORD>(e.text.compare(caret, 2, "\r\n") == 0 ? caret + 2 : NextCharEnd(e.text, caret));
      }
      ReplaceSelection(d, e, "");
      return;
    // Any other key changes nothing and marks nothing for redraw.
    default: return;
  }
  // Only the caret-moving keys reach this point; the deleting keys have already marked the redraw
  // through ReplaceSelection.
  dirty = true;
}

void ListKey(Dialog& d, Control& l, int vk) {
  const int n = static_cast<int>(l.items.size());
  if (n == 0) return;
  const int rows = l.ListRows();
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
  // An unchanged line sends no LBN_SELCHANGE.
  if (next == l.current) return;
  l.current = next;
  if (l.current < l.top) l.top = l.current;
  // The view scrolls just enough to show the current line: with 5 rows, top 0 and current 7, top
  // becomes 3.
  if (l.current >= l.top + rows) l.top = l.current - rows + 1;
  dirty = true;
  SendCommand(d, l, LBN_SELCHANGE);
}

// -1 for Up and Left, 1 for Down and Right, 0 for any other key.
int ArrowStep(int vk) {
  if (vk == VK_UP || vk == VK_LEFT) return -1;
  if (vk == VK_DOWN || vk == VK_RIGHT) return 1;
  return 0;
}

// The dialog manager's own handling of a key on the focused control.
void DefaultKeyDown(Dialog& d, int vk) {
  Control* f = d.focus >= 0 ? d.controls[static_cast<size_t>(d.focus)].get() : nullptr;
  // Shift is read from the live key state when the key is handled.
  const bool shift = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
  if (vk == VK_TAB) {
    MoveFocus(d, shift ? -1 : 1);
    return;
  }
  if (vk == VK_RETURN) {
    if (!CompositionTextCp932().empty()) return;  // the input method takes it
    PressDefault(d);
    return;
  }
  if (vk == VK_ESCAPE) {
    // Escape sends IDCANCEL even when the dialog has no cancel button.
    if (d.proc) d.proc(d.hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return;
  }
  if (!f) return;
  switch (f->item.kind) {
    case ControlKind::kEdit: EditKey(d, *f, vk); return;
    case ControlKind::kListBox: ListKey(d, *f, vk); return;
    case ControlKind::kRadio:
      // Arrows stay inside the radio group; Tab leaves it.
      if (const int step = ArrowStep(vk)) {
        MoveInRadioGroup(d, step);
        return;
      }
      break;
    case ControlKind::kPushButton:
    case ControlKind::kDefPushButton:
      // Arrows go from button to button (the one focused is the default).
      if (const int step = ArrowStep(vk)) {
        MoveAmongButtons(d, step);
        return;
      }
      break;
    default:
      break;
  }
  // Arrows not used by radios or buttons fall through here; only Space clicks.
  if (vk == VK_SPACE && (f->IsButton() || f->item.kind == ControlKind::kCheck ||
                         f->item.kind == ControlKind::kRadio)) {
    Click(d, *f);
  }
}

void KeyEvent(int vk, bool down, bool repeat) {
  Dialog* d = Top();
  if (!d || !vk) return;
  // The lParam follows the WM_KEYDOWN layout: a repeat count of 1, bit 30 for a repeat, and bits
  // 30 and 31 for a release. The hooks see presses and releases, but only presses reach the
  // default handling.
  LPARAM flags = 1;
  if (repeat) flags |= LPARAM{1} << 30;
  if (!down) flags |= static_cast<LPARAM>(static_cast<DWORD>(3u << 30));
  const bool swallowed = CallKeyboardHooks(static_cast<WPARAM>(vk), flags);
  if (!swallowed && down) DefaultKeyDown(*d, vk);
}

void TextEvent(std::string_view utf8) {
  Dialog* d = Top();
  if (!d || d->focus < 0) return;
  Control& f = *d->controls[static_cast<size_t>(d->focus)];
  if (f.item.kind != ControlKind::kEdit || !f.enabled) return;
  // Committed text clears the composition even when the conversion is empty, but only non-empty
  // text is inserted.
  std::string cp932 = Utf8ToCp932(utf8);
  SetCompositionText("");
  if (!cp932.empty()) ReplaceSelection(*d, f, cp932);
}

// A click on a list's scroll bar, `y` pixels below its top: the arrow
// buttons scroll a line, the track above or below the thumb a page.
void ScrollBarClick(Control& l, int y) {
  const int rows = l.ListRows();
  const int height = l.rect.bottom - l.rect.top - 4;
  // The arrow buttons shrink to a third of the bar on short bars: a 36-pixel bar has 12-pixel
  // buttons.
  const int button = std::min(kScrollBarWidth, height / 3);
  const int maxTop = std::max(0, static_cast<int>(l.items.size()) - rows);
  int top = l.top;
  if (y < button) {
    --top;
  } else if (y >= height - button) {
    ++top;
  } else {
    const int track = height - 2 * button;
    // A click above this point pages up by a view of lines and a click below it pages down. For
    // example, with track 40, top 10 and 40 items, the point is button + 10.
    const int thumbMiddle = button + (maxTop > 0 ? track * l.top / static_cast<int>(l.items.size()) : 0);
    top += y < thumbMiddle ? -rows : rows;
  }
  // top is kept between 0 and the number of items minus the rows in view.
  top = std::clamp(top, 0, maxTop);
  if (top == l.top) return;
  l.top = top;
  dirty = true;
}

Control* HitTest(Dialog& d, int fx, int fy) {
  POINT p = FramePosition(d);
  // Frame pixels become client pixels by removing the frame's position, its border and the
  // caption.
  const int x = fx - p.x - kBorder;
  const int y = fy - p.y - ClientTop(d);
  for (auto& c : d.controls) {
    // The first control in order that contains the point and takes focus wins, so statics, group
    // boxes, pictures and disabled controls never catch clicks.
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
  // Window pixels become screen pixels through the owner's client origin, then frame pixels
  // through the map. For example, with scale 2, a screen x 300 pixels right of originX gives fx
  // 150.
  const int fx = static_cast<int>((origin.x + windowX - m.originX) / m.scale);
  const int fy = static_cast<int>((origin.y + windowY - m.originY) / m.scale);
  Control* c = HitTest(*d, fx, fy);
  if (!c) return;
  // Focus moves before the click is handled, so kill-focus notifications come before BN_CLICKED or
  // LBN_SELCHANGE.
  SetFocusIndex(*d, IndexOf(*d, c));
  if (c->item.kind == ControlKind::kListBox) {
    POINT p = FramePosition(*d);
    const int x = fx - p.x - kBorder;
    // A click right of the line area, on the scroll bar, scrolls the list instead of selecting a
    // line.
    if (c->ListScrolls() && x >= c->rect.right - 2 - kScrollBarWidth) {
      ScrollBarClick(*c, fy - p.y - ClientTop(*d) - c->rect.top - 2);
      return;
    }
    // The row is counted from the list's inner top: 37 pixels down gives row 2.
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


}  // namespace platform::dialog_detail
