/*
 * Shows one message box in a separate borderless SDL window and runs a private event loop until a
 * button, key, close or quit answers it. BoxWindow lays out the template from MessageBoxTemplate
 * in window pixels, paints into its own ARGB buffer with DialogCanvas, and blits that buffer onto
 * the window surface on every change. Events for other windows are collected while the loop runs
 * and pushed back into SDL's queue after the box window is destroyed, so the program still
 * receives them. The video subsystem is started and stopped around the box only when it was not
 * already running.
 */
#include "platform/dialog/message_box_window.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/dialog/dialog_canvas.h"
#include "platform/dialog/glyphs.h"
#include "platform/window/keyboard.h"
#include "platform/window/window.h"
#include "platform/dialog/message_box.h"
#include "platform/dialog/message_dialog.h"
#include "platform/os/text.h"
#include "platform/window/virtual_keys.h"

namespace platform {
namespace {

// Test hook called with the window id once the box is open; empty unless a test sets it.
std::function<void(std::uint32_t)> shownHook;

struct BoxButton {
  int id = 0;
  SDL_Rect rect{};  // window pixels
  std::string caption;
  bool isDefault = false;
};

class BoxWindow {
 public:
  BoxWindow(std::string_view text, std::string_view caption, UINT type)
      : tmpl_(MessageBoxTemplate(text, caption, type)), type_(type) {
    // Pixel height is points × 96 / 72 with a floor of 8, so the template's 9 points give 12.
    face_ = GlyphFace::Create(tmpl_.face, -std::max(8, tmpl_.pointSize * 96 / 72));
    clientWidth_ = DialogUnitsToPixels(tmpl_.width);
    clientHeight_ = DialogUnitsToPixels(tmpl_.height);
    width_ = clientWidth_ + 2 * kDialogBorder;
    height_ = clientHeight_ + 2 * kDialogBorder + kDialogCaptionHeight;
    const int ox = kDialogBorder;
    const int oy = kDialogBorder + kDialogCaptionHeight;
    for (const DialogItem& item : tmpl_.items) {
      // Width and height are differences of converted edges, so neighbouring items meet without
      // rounding gaps.
      const SDL_Rect r{ox + DialogUnitsToPixels(item.x), oy + DialogUnitsToPixels(item.y),
                       DialogUnitsToPixels(item.x + item.width) - DialogUnitsToPixels(item.x),
                       DialogUnitsToPixels(item.y + item.height) - DialogUnitsToPixels(item.y)};
      // A static item becomes the box text (the last one wins if there are several); every other
      // item is treated as a button.
      if (item.kind == ControlKind::kStatic) {
        textRect_ = r;
        text_ = item.caption;
        continue;
      }
      const bool isDefault = item.kind == ControlKind::kDefPushButton;
      // focus_ starts on the default button, or stays 0 when no button is marked default.
      if (isDefault) focus_ = static_cast<int>(buttons_.size());
      buttons_.push_back(BoxButton{item.id, r, item.caption, isDefault});
    }
    // The buffer is width_ × height_ pixels in the face colour; Draw repaints all of it each time.
    pixels_.assign(static_cast<size_t>(width_) * height_, kDialogFace);
  }

  ~BoxWindow() {
    if (window_) SDL_DestroyWindow(window_);
  }

  bool Open(SDL_Window* owner) {
    window_ = SDL_CreateWindow(Cp932ToUtf8(tmpl_.caption).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width_, height_, SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP);
    if (!window_) return false;
    // Only a shown owner moves the box over itself and makes it modal; otherwise the box stays
    // centred on the screen.
    if (owner && (SDL_GetWindowFlags(owner) & SDL_WINDOW_SHOWN)) {
      int x = 0, y = 0, w = 0, h = 0;
      SDL_GetWindowPosition(owner, &x, &y);
      SDL_GetWindowSize(owner, &w, &h);
      SDL_SetWindowPosition(window_, x + (w - width_) / 2, y + (h - height_) / 2);
      SDL_SetWindowModalFor(window_, owner);
    }
    SDL_RaiseWindow(window_);
    SDL_SetWindowInputFocus(window_);
    Draw();
    return true;
  }

  std::uint32_t Id() const { return SDL_GetWindowID(window_); }

  // Runs until answered; events of other windows are kept in `others`.
  int Run(std::vector<SDL_Event>& others) {
    while (answer_ == 0) {
      SDL_Event e;
      if (!SDL_WaitEventTimeout(&e, 100)) continue;
      // Events not claimed by Handle are kept in arrival order for the program.
      if (!Handle(e)) others.push_back(e);
    }
    return answer_;
  }

 private:
  bool Mine(std::uint32_t windowId) const { return windowId == Id(); }

  bool Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_KEYDOWN:
        if (!Mine(e.key.windowID)) return false;
        Key(VirtualKeyFromScancode(e.key.keysym.scancode), (e.key.keysym.mod & KMOD_SHIFT) != 0);
        return true;
      case SDL_KEYUP:
      case SDL_TEXTINPUT:
      case SDL_TEXTEDITING:
        // Key releases, text input and editing events for this window are swallowed so they do not
        // reach the program afterwards.
        return Mine(e.type == SDL_KEYUP ? e.key.windowID : e.type == SDL_TEXTINPUT ? e.text.windowID
                                                                                    : e.edit.windowID);
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (!Mine(e.button.windowID)) return false;
        if (e.button.button == SDL_BUTTON_LEFT) Mouse(e.button.x, e.button.y, e.type == SDL_MOUSEBUTTONDOWN);
        return true;
      case SDL_MOUSEMOTION:
        return Mine(e.motion.windowID);
      case SDL_WINDOWEVENT:
        if (!Mine(e.window.windowID)) return false;
        // Closing the box window answers as Escape does: No, Cancel or OK depending on the type.
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) answer_ = MessageBoxEscapeAnswer(type_);
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN) Draw();
        return true;
      // A quit ends the box with the Escape answer and is also kept, so it is pushed back for the
      // program.
      case SDL_QUIT:
        answer_ = MessageBoxEscapeAnswer(type_);
        return false;  // the quit is for the program too
      default:
        return false;
    }
  }

  void Key(int vk, bool shift) {
    const int n = static_cast<int>(buttons_.size());
    if (vk == VK_RETURN || vk == VK_SPACE) {
      // focus_ indexes buttons_, which MessageBoxTemplate always fills with at least one button.
      answer_ = buttons_[static_cast<size_t>(focus_)].id;
    } else if (vk == VK_ESCAPE) {
      answer_ = MessageBoxEscapeAnswer(type_);
    } else if (int shortcut = MessageBoxShortcut(type_, vk)) {
      answer_ = shortcut;
    } else if (vk == VK_LEFT || vk == VK_UP || (vk == VK_TAB && shift)) {
      // Adding n before the modulo keeps the index non-negative: with two buttons, focus 0 moves
      // to 1.
      focus_ = (focus_ + n - 1) % n;
      Draw();
    } else if (vk == VK_RIGHT || vk == VK_DOWN || vk == VK_TAB) {
      focus_ = (focus_ + 1) % n;
      Draw();
    }
  }

  // A click counts only when the press and the release land on the same button; a release
  // elsewhere forgets the press.
  void Mouse(int x, int y, bool down) {
    const SDL_Point p{x, y};
    for (size_t i = 0; i < buttons_.size(); ++i) {
      if (!SDL_PointInRect(&p, &buttons_[i].rect)) continue;
      if (down) {
        pressed_ = static_cast<int>(i);
        focus_ = pressed_;
        Draw();
      } else if (pressed_ == static_cast<int>(i)) {
        answer_ = buttons_[i].id;
      }
      return;
    }
    if (!down) pressed_ = -1;
  }

  void Draw() {
    DialogCanvas canvas(pixels_.data(), width_, height_);
    canvas.Fill(0, 0, width_, height_, kDialogFace);
    canvas.Raised(0, 0, width_, height_);
    canvas.CaptionBar(*face_, kDialogBorder, kDialogBorder, clientWidth_, kDialogCaptionHeight - 2, tmpl_.caption,
                      true);
    canvas.WrappedText(*face_, textRect_.x, textRect_.y, textRect_.w, text_, kDialogText);
    for (size_t i = 0; i < buttons_.size(); ++i) {
      const BoxButton& b = buttons_[i];
      canvas.PushButton(*face_, b.rect.x, b.rect.y, b.rect.w, b.rect.h, b.caption, b.isDefault,
                        static_cast<int>(i) == focus_, kDialogText);
    }
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    // The surface wraps pixels_ without copying, at 4 bytes per pixel, and is freed right after
    // the blit; the window surface belongs to SDL.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), width_, height_, 32, width_ * 4,
                                                             SDL_PIXELFORMAT_ARGB8888);
    // If either surface is missing, this frame is simply not shown.
    if (target && source) {
      SDL_BlitSurface(source, nullptr, target, nullptr);
      SDL_UpdateWindowSurface(window_);
    }
    if (source) SDL_FreeSurface(source);
  }

  DialogTemplate tmpl_;
  UINT type_;
  std::unique_ptr<GlyphFace> face_;
  int clientWidth_ = 0, clientHeight_ = 0, width_ = 0, height_ = 0;
  SDL_Rect textRect_{};
  std::string text_;
  std::vector<BoxButton> buttons_;
  int focus_ = 0;
  int pressed_ = -1;
  int answer_ = 0;
  std::vector<std::uint32_t> pixels_;
  SDL_Window* window_ = nullptr;
};

}  // namespace

int ShowMessageBoxWindow(std::string_view text, std::string_view caption, UINT type, HWND owner) {
  // Remembers whether this call started video, so it stops only what it started.
  const bool startVideo = SDL_WasInit(SDL_INIT_VIDEO) == 0;
  // Without video no window can be made, so the default button answers.
  if (startVideo && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return DefaultButton(type);
  int answer = DefaultButton(type);
  std::vector<SDL_Event> others;
  {
    // Scoped so the window is destroyed before the kept events go back into the queue.
    BoxWindow box(text, caption, type);
    if (box.Open(SdlWindowOf(owner))) {
      if (shownHook) shownHook(box.Id());
      answer = box.Run(others);
    }
  }
  for (SDL_Event& e : others) SDL_PushEvent(&e);
  if (startVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return answer;
}

void SetMessageBoxWindowShownHookForTest(std::function<void(std::uint32_t)> hook) { shownHook = std::move(hook); }

}  // namespace platform

namespace platform {

// Uses the lowest scancode that maps to the virtual key; if none does, the scancode stays 0.
void PushWindowKeyForTest(std::uint32_t windowId, int virtualKey) {
  int scancode = 0;
  for (int sc = 1; sc < SDL_NUM_SCANCODES && !scancode; ++sc) {
    if (VirtualKeyFromScancode(sc) == virtualKey) scancode = sc;
  }
  // Queues a press and then a release for the same window.
  for (Uint32 type : {Uint32{SDL_KEYDOWN}, Uint32{SDL_KEYUP}}) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = windowId;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    SDL_PushEvent(&e);
  }
}

}  // namespace platform
