/*
 * Lets a front surface owe its last presented frame instead of keeping it: Owe records the surface
 * and the mailbox frame number and registers this object with the surface. Write, when called for
 * that surface, rebuilds each 32-bit pixel from the mailbox's RGB plus the kept alpha byte.
 * BeforeNewFrame makes any other owing surface settle first.
 */
#include "media/gfx/front_frame.h"

#include "platform/window/video_sink.h"

void FrontFrame::BeforeNewFrame(const SoftSurface* next) {
  if (owner_ && owner_ != next) owner_->Settle();
}

std::uint8_t* FrontFrame::AlphaBytes(size_t pixels) {
  alpha_.resize(pixels);
  return alpha_.data();
}

void FrontFrame::Owe(SoftSurface& front, std::uint64_t frame) {
  owner_ = &front;
  frame_ = frame;
  front.Owe(*this);
}

void FrontFrame::Write(SoftSurface& into) {
  if (&into != owner_) return;
  // The owner is cleared first, so a second Write for the same surface returns at once.
  owner_ = nullptr;
  struct Target {
    SoftSurface* surface;
    const std::uint8_t* alpha;
  } target{&into, alpha_.data()};
  // Every frame reaches the mailbox after BeforeNewFrame, so the owed one is
  // still its newest.
  platform::VideoSink::Instance().ReadFrame(
      frame_,
      [](void* context, const std::uint32_t* argb, int width, int height) {
        const Target& t = *static_cast<const Target*>(context);
        if (width != t.surface->Width() || height != t.surface->Height()) return;
        for (int y = 0; y < height; ++y) {
          const size_t row = static_cast<size_t>(y) * width;
          std::uint32_t* out = t.surface->Row32(y);
          for (int x = 0; x < width; ++x) {
            out[x] = (argb[row + x] & 0x00FFFFFFu) | static_cast<std::uint32_t>(t.alpha[row + x]) << 24;
          }
        }
      },
      &target);
}

void FrontFrame::Drop(SoftSurface& from) {
  if (&from == owner_) owner_ = nullptr;
}
