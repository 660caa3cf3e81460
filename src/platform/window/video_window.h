// The window side of the video output: uploads the frames of the video sink
// into an SDL texture and shows them scaled to the window with the aspect
// kept (black bars), in a window or on the full-screen desktop. Only the
// window thread uses it; the shell owns the SDL window itself.
#pragma once

#include <memory>

#include "platform/window/video_sink.h"

struct SDL_Window;

namespace platform {

class VideoWindow : public FramePresenter {
 public:
  // A renderer for the window, presenting in step with the display when
  // vsync is asked. Attaches the video sink while it lives.
  VideoWindow(SDL_Window* window, bool vsync);
  ~VideoWindow() override;
  VideoWindow(const VideoWindow&) = delete;
  VideoWindow& operator=(const VideoWindow&) = delete;

  bool Ok() const;
  // Shows the newest frame of the sink, if a new one is waiting.
  bool ShowPending();
  // Shows the last frame again (after an expose or a resize).
  bool Redraw();
  void ShowFrame(const std::uint32_t* argb, int width, int height) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The desktop's refresh rate in Hz; 60 when it is unknown or headless.
int DesktopRefreshRate();
// Tests: pretend the desktop runs at this rate (0 stops pretending).
void SetDesktopRefreshRateOverride(int hz);
// The desktop's colour depth: always 32 bits here.
int DesktopColourDepth();

}  // namespace platform
