// The dialog manager's own state and the helpers its parts share: the
// dialogs open on the window thread, their controls, and the frame geometry.
// Internal to src/platform/dialog/.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog/dialog_box.h"
#include "platform/dialog/dialog_canvas.h"
#include "platform/dialog/glyphs.h"

namespace platform::dialog_detail {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
constexpr int kBorder = kDialogBorder;
constexpr int kCaptionHeight = kDialogCaptionHeight;
constexpr int kListLineHeight = 16;
constexpr int kScrollBarWidth = 16;

struct Control {
  HWND hwnd = nullptr;
  HWND dialog = nullptr;
  DialogItem item;
  RECT rect{};         // client pixels of the dialog
  std::string text;    // CP932
  int check = 0;
  bool enabled = true;
  DWORD selStart = 0;
  DWORD selEnd = 0;
  std::vector<std::string> items;  // list box lines (CP932)
  int current = -1;
  int top = 0;

  bool TakesFocus() const {
    return enabled && item.kind != ControlKind::kPicture && item.kind != ControlKind::kGroupBox &&
           item.kind != ControlKind::kStatic;
  }
  bool IsButton() const {
    return item.kind == ControlKind::kPushButton || item.kind == ControlKind::kDefPushButton;
  }
  // A list box: the lines in view, and whether it shows a scroll bar (it
  // holds more lines than that).
  int ListRows() const { return std::max(1, static_cast<int>((rect.bottom - rect.top - 4) / kListLineHeight)); }
  bool ListScrolls() const { return static_cast<int>(items.size()) > ListRows(); }
};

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
  int focus = -1;
  bool ended = false;
  INT_PTR result = 0;
  std::unique_ptr<GlyphFace> face;
};

// Window thread only.
extern std::vector<Dialog*> stack;
extern std::map<HWND, Control*> controlMap;
extern std::map<HWND, std::map<std::string, void*>> props;
extern Dialog* creating;
extern bool dirty;
extern std::vector<std::uint32_t> background;
extern std::vector<std::uint32_t> composed;
extern std::function<void(HWND)> startedHook;

// The owner's client area in screen pixels and the frame's place in it.
struct FrameMap {
  int originX = 0, originY = 0;  // screen position of the frame's top-left
  double scale = 1.0;            // screen pixels per frame pixel
};

// geometry and lookup
inline int DluX(int v) { return DialogUnitsToPixels(v); }
inline int DluY(int v) { return DialogUnitsToPixels(v); }
inline Dialog* Top() { return stack.empty() ? nullptr : stack.back(); }
inline int OuterWidth(const Dialog& d) { return d.clientWidth + 2 * kBorder; }
Dialog* FindDialog(HWND hwnd);
Control* FindControl(HWND hwnd);
int OuterHeight(const Dialog& d);
int ClientTop(const Dialog& d);
FrameMap MapOf(HWND owner);
POINT FramePosition(const Dialog& d);

// drawing
void DrawControl(DialogCanvas& c, const Dialog& d, const Control& ctl, int ox, int oy, bool focused,
                 bool shownDefault);
void Compose();
void Redraw();

// control behaviour and key routing
void SendCommand(Dialog& d, const Control& ctl, WORD code);
int IndexOf(const Dialog& d, const Control* ctl);
void UncheckGroup(Dialog& d, int i);
void Click(Dialog& d, Control& ctl);
Control* DefaultButton(Dialog& d);
// The focused push button, else the default button: the one drawn as the
// default and pressed by Enter.
Control* ShownDefault(Dialog& d);
void PressDefault(Dialog& d);
void SetFocusIndex(Dialog& d, int index);
void MoveFocus(Dialog& d, int step);
void MoveInRadioGroup(Dialog& d, int step);
// Focus to the next enabled push button, going round.
void MoveAmongButtons(Dialog& d, int step);
size_t PreviousCharStart(const std::string& s, size_t pos);
size_t NextCharEnd(const std::string& s, size_t pos);
void ReplaceSelection(Dialog& d, Control& e, const std::string& with);
void EditKey(Dialog& d, Control& e, int vk);
void ListKey(Dialog& d, Control& l, int vk);
void DefaultKeyDown(Dialog& d, int vk);
void KeyEvent(int vk, bool down, bool repeat);
void TextEvent(std::string_view utf8);
Control* HitTest(Dialog& d, int fx, int fy);
void MouseDown(int windowX, int windowY);

// message targets
LRESULT ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DialogHostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void BuildControls(Dialog& d);
void DestroyDialog(Dialog& d);

// scripted answers
std::string Lower(std::string s);
std::vector<std::string> SplitAnswer(const std::string& answer);
void ApplyAnswer(Dialog& d, const std::string& answer);

// background
void CaptureBackground();

}  // namespace platform::dialog_detail
