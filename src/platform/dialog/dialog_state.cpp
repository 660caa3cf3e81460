// The open dialogs, their controls and where they sit in the frame.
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

// Window thread only.
std::vector<Dialog*> stack;
std::map<HWND, Control*> controlMap;
std::map<HWND, std::map<std::string, void*>> props;
Dialog* creating = nullptr;
bool dirty = false;
std::vector<std::uint32_t> background;
std::vector<std::uint32_t> composed;
std::function<void(HWND)> startedHook;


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


int OuterHeight(const Dialog& d) {
  return d.clientHeight + 2 * kBorder + ((d.tmpl.style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0);
}
int ClientTop(const Dialog& d) {
  return kBorder + ((d.tmpl.style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0);
}


FrameMap MapOf(HWND owner) {
  // A dialog owned by a dialog lies in the same frame: the window that shows
  // the frame is at the end of the owner chain.
  for (int hops = 0; hops < 16; ++hops) {
    const Dialog* ownerDialog = FindDialog(owner);
    if (!ownerDialog) break;
    owner = ownerDialog->owner;
  }
  FrameMap m;
  POINT origin{0, 0};
  RECT client{0, 0, kFrameWidth, kFrameHeight};
  if (owner && ClientToScreen(owner, &origin)) GetClientRect(owner, &client);
  const int cw = std::max<int>(1, client.right - client.left);
  const int ch = std::max<int>(1, client.bottom - client.top);
  m.scale = std::min(static_cast<double>(cw) / kFrameWidth, static_cast<double>(ch) / kFrameHeight);
  if (m.scale <= 0) m.scale = 1.0;
  m.originX = origin.x + static_cast<int>((cw - kFrameWidth * m.scale) / 2);
  m.originY = origin.y + static_cast<int>((ch - kFrameHeight * m.scale) / 2);
  return m;
}

// The dialog's outer top-left in frame pixels, kept inside the frame.
POINT FramePosition(const Dialog& d) {
  FrameMap m = MapOf(d.owner);
  int x = static_cast<int>((d.pos.x - m.originX) / m.scale);
  int y = static_cast<int>((d.pos.y - m.originY) / m.scale);
  x = std::clamp(x, 0, std::max(0, kFrameWidth - OuterWidth(d)));
  y = std::clamp(y, 0, std::max(0, kFrameHeight - OuterHeight(d)));
  return POINT{x, y};
}


}  // namespace platform::dialog_detail
