// The frame a blit present leaves on the front surface of a flip chain, kept
// without a second copy: the video mailbox already holds it as opaque ARGB,
// and the alpha bytes the conversion overwrote are kept aside, so the front
// surface gets its exact pixels back only if something reaches it (the next
// flip, which makes it the back buffer, or a lock or blit from it).
#pragma once

#include <cstdint>
#include <vector>

#include "media/gfx/soft_surface.h"

class FrontFrame final : public SoftSurface::Owed {
 public:
  // Before the mailbox's frame is replaced: the surface that owes it takes
  // it now, unless that is `next`, which is about to owe the new frame.
  void BeforeNewFrame(const SoftSurface* next);
  // Where the conversion writes the top byte of each pixel of a frame of
  // `pixels` pixels, in rows packed like the mailbox's.
  std::uint8_t* AlphaBytes(size_t pixels);
  // `front` owes mailbox frame `frame`, whose alpha bytes were just written.
  void Owe(SoftSurface& front, std::uint64_t frame);

  void Write(SoftSurface& into) override;
  void Drop(SoftSurface& from) override;

 private:
  SoftSurface* owner_ = nullptr;
  std::uint64_t frame_ = 0;
  std::vector<std::uint8_t> alpha_;
};
