/*
 * Builds message boxes as dialog templates, runs them as modal dialogs of the in-window dialog
 * manager, and holds the button sets, the Escape answer and the Y/N shortcuts shared with the
 * separate-window box. RunMessageBoxDialog records the box in running, installs a keyboard hook
 * for the shortcuts, and lets DialogBoxIndirectParamA run the loop. MessageDialogProc then sets
 * the first focus and turns button commands into the result. The previous running box is restored
 * afterwards, so a box opened while another runs leaves the outer box working.
 */
#include "platform/dialog/message_dialog.h"

#include <algorithm>

#include "platform/dialog/dialog_canvas.h"
#include "platform/dialog/glyphs.h"
#include "platform/dialog/keyboard_hook.h"
#include "platform/dialog/message_box.h"
#include "platform/os/text.h"
#include "platform/window/window.h"

namespace platform {
namespace {

constexpr int kMargin = 8;         // dialog units
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 6;
constexpr int kMaxTextPixels = 540;  // wider lines wrap
constexpr int kTextId = 0xFFFF;

// Rounds up two thirds of a pixel count: 540 pixels give 360 units, 1 pixel gives 1, and 0 gives
// 0.
int PixelsToUnits(int pixels) { return (pixels * 2 + 2) / 3; }

// The box running inside the program's window (one at a time on the window thread).
struct RunningBox {
  HWND hwnd = nullptr;
  UINT type = 0;
};
RunningBox running;

LRESULT MessageDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      running.hwnd = hwnd;
      // Each button's control id is its answer id, so the default answer names the default button.
      SetFocus(GetDlgItem(hwnd, DefaultButton(running.type)));
      return 1;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      for (const MessageButton& b : MessageBoxButtons(running.type)) {
        if (b.id == id) {
          EndDialog(hwnd, id);
          return 1;
        }
      }
      // An IDCANCEL command that matches none of the box's buttons, such as Escape on a Yes/No
      // box, becomes the Escape answer.
      if (id == IDCANCEL) EndDialog(hwnd, MessageBoxEscapeAnswer(running.type));
      return 1;
    }
    case WM_CLOSE:
      EndDialog(hwnd, MessageBoxEscapeAnswer(running.type));
      return 1;
    default:
      return 0;
  }
}

// Y and N answer a Yes/No box; other keys go to the dialog manager.
LRESULT ShortcutHook(int code, WPARAM wParam, LPARAM lParam) {
  // Bit 31 of lParam marks a release, so only presses answer.
  const bool down = (static_cast<DWORD>(lParam) & 0x80000000u) == 0;
  if (code == HC_ACTION && down && running.hwnd) {
    if (int answer = MessageBoxShortcut(running.type, static_cast<int>(wParam))) {
      EndDialog(running.hwnd, answer);
      return 1;
    }
  }
  return 0;
}

}  // namespace

std::vector<MessageButton> MessageBoxButtons(UINT type) {
  switch (type & 0xF) {
    case MB_YESNO: return {{IDYES, Sjis("はい")}, {IDNO, Sjis("いいえ")}};
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, Sjis("キャンセル")}};
    default: return {{IDOK, "OK"}};
  }
}

int MessageBoxEscapeAnswer(UINT type) {
  switch (type & 0xF) {
    case MB_YESNO: return IDNO;
    case MB_OKCANCEL: return IDCANCEL;
    default: return IDOK;
  }
}

int MessageBoxShortcut(UINT type, int virtualKey) {
  if ((type & 0xF) != MB_YESNO) return 0;
  if (virtualKey == 'Y') return IDYES;
  if (virtualKey == 'N') return IDNO;
  return 0;
}

DialogTemplate MessageBoxTemplate(std::string_view text, std::string_view caption, UINT type) {
  DialogTemplate t;
  t.style = WS_CAPTION | DS_MODALFRAME;
  t.caption.assign(caption);
  t.pointSize = 9;
  t.face = Sjis("ＭＳ Ｐゴシック");
  auto face = GlyphFace::Create(t.face, -std::max(8, t.pointSize * 96 / 72));
  const std::string body(text);
  int textPixels = 0;
  size_t start = 0;
  for (;;) {
    const size_t end = body.find('\n', start);
    // Measures each line between line feeds; text without a line feed is measured as one line.
    textPixels = std::max(textPixels, DialogCanvas::TextWidth(*face, body.substr(start, end - start)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // Text wider than 540 pixels wraps there; the height is taken from that wrapped layout and is at
  // least one line.
  textPixels = std::min(textPixels, kMaxTextPixels);
  const int textHeight = PixelsToUnits(std::max(DialogCanvas::WrappedHeight(*face, textPixels, body),
                                                face->Metrics().height));
  const int textWidth = PixelsToUnits(textPixels) + 1;

  const std::vector<MessageButton> buttons = MessageBoxButtons(type);
  const int count = static_cast<int>(buttons.size());
  // Two buttons make a row of 2 × 50 + 6 = 106 units.
  const int rowWidth = count * kButtonWidth + (count - 1) * kButtonGap;
  t.width = std::max(textWidth, rowWidth) + 2 * kMargin;
  t.height = kMargin + textHeight + kMargin + kButtonHeight + kMargin;
  t.items.push_back(DialogItem{static_cast<WORD>(kTextId), ControlKind::kStatic, 0, kMargin, kMargin, textWidth,
                               textHeight, body});
  const int def = DefaultButton(type);
  // Centres the row; with integer division an odd leftover unit goes to the right side.
  int x = (t.width - rowWidth) / 2;
  const int y = kMargin + textHeight + kMargin;
  for (const MessageButton& b : buttons) {
    t.items.push_back(DialogItem{static_cast<WORD>(b.id),
                                 b.id == def ? ControlKind::kDefPushButton : ControlKind::kPushButton,
                                 WS_TABSTOP, x, y, kButtonWidth, kButtonHeight, b.caption});
    x += kButtonWidth + kButtonGap;
  }
  return t;
}

int RunMessageBoxDialog(HWND owner, std::string_view text, std::string_view caption, UINT type) {
  // Saved and restored so a nested box does not lose the outer box's type and window.
  const RunningBox outer = running;
  running = RunningBox{nullptr, type};
  // If the hook cannot be installed, only the Y/N shortcuts are lost; the dialog still runs.
  HHOOK hook = SetWindowsHookExA(WH_KEYBOARD, ShortcutHook, nullptr, GetCurrentThreadId());
  const INT_PTR result = DialogBoxIndirectParamA(MessageBoxTemplate(text, caption, type), owner,
                                                 MessageDialogProc, 0);
  if (hook) UnhookWindowsHookEx(hook);
  running = outer;
  // A result of 0 or less, as after a quit or a close the procedure did not answer, becomes the
  // Escape answer.
  return result > 0 ? static_cast<int>(result) : MessageBoxEscapeAnswer(type);
}

}  // namespace platform
