/*
 * Shows the video sink's frames in an SDL window through a renderer and texture, and reports the
 * desktop's refresh rate and colour depth. The VideoWindow constructor tries an accelerated
 * renderer first, then a software one, and attaches the sink once a renderer exists; the
 * destructor detaches it. ShowPending and Redraw hand the window to the sink, which calls back
 * ShowFrame with a frame's pixels.
 */
#include "platform/window/video_window.h"

#include <SDL.h>

#include <atomic>

namespace platform {
namespace {
// Holds the rate set by SetDesktopRefreshRateOverride; 0 means no override.
std::atomic<int> refreshOverride{0};
}

struct VideoWindow::Impl {
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0;
  int textureHeight = 0;
};

VideoWindow::VideoWindow(SDL_Window* window, bool vsync) : impl_(std::make_unique<Impl>()) {
  if (!window) return;
  Uint32 flags = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  impl_->renderer = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_ACCELERATED);
  if (!impl_->renderer) impl_->renderer = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_SOFTWARE);
  // This last try drops the vsync flag.
  if (!impl_->renderer) impl_->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (impl_->renderer) VideoSink::Instance().AttachWindow(true);
}

VideoWindow::~VideoWindow() {
  // Only a window that got a renderer attached the sink, so only such a window detaches it.
  if (impl_->renderer) VideoSink::Instance().AttachWindow(false);
  if (impl_->texture) SDL_DestroyTexture(impl_->texture);
  if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
}

bool VideoWindow::Ok() const { return impl_->renderer != nullptr; }

bool VideoWindow::ShowPending() { return Ok() && VideoSink::Instance().ShowPending(*this); }

bool VideoWindow::Redraw() { return Ok() && VideoSink::Instance().ShowLatest(*this); }

void VideoWindow::ShowFrame(const std::uint32_t* argb, int width, int height) {
  SDL_Renderer* r = impl_->renderer;
  if (!r || !argb || width <= 0 || height <= 0) return;
  // The texture is rebuilt only when the frame size changes, e.g. going from 640x480 to 800x600.
  if (!impl_->texture || impl_->textureWidth != width || impl_->textureHeight != height) {
    if (impl_->texture) SDL_DestroyTexture(impl_->texture);
    impl_->texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!impl_->texture) return;
    impl_->textureWidth = width;
    impl_->textureHeight = height;
    SDL_SetTextureBlendMode(impl_->texture, SDL_BLENDMODE_NONE);
    // The logical size scales the frame to the window with its aspect kept.
    SDL_RenderSetLogicalSize(r, width, height);
  }
  // The row pitch is width*4 bytes because the frame's rows are packed 32-bit pixels.
  SDL_UpdateTexture(impl_->texture, nullptr, argb, width * 4);
  // Clearing to black fills the bars around the scaled frame.
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderCopy(r, impl_->texture, nullptr, nullptr);
  SDL_RenderPresent(r);
}

int DesktopRefreshRate() {
  int forced = refreshOverride.load();
  if (forced > 0) return forced;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 60;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.refresh_rate <= 0) return 60;
  return mode.refresh_rate;
}

void SetDesktopRefreshRateOverride(int hz) { refreshOverride.store(hz > 0 ? hz : 0); }

int DesktopColourDepth() { return 32; }

}  // namespace platform
