/*
 * SoftSurface holds 8- or 32-bit pixels in a word-sized store and tracks pixels not yet written: a
 * known solid colour, a waiting fill, an Owed object that writes the surface later, and a borrower
 * surface whose pending work depends on this one. Writes settle the borrower or drop the owed
 * write before touching pixels, and DoWaitingFill resolves whichever source applies.
 */
#include "media/gfx/soft_surface.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

SoftSurface::SoftSurface(int width, int height, int bitsPerPixel, std::unique_ptr<std::uint32_t[]> store)
    : width_(width), height_(height), bitsPerPixel_(bitsPerPixel), store_(std::move(store)) {
  // The atomic counter gives each surface its own serial, even when surfaces are created on
  // several threads.
  static std::atomic<std::uint64_t> lastSerial{0};
  serial_ = ++lastSerial;
}

SoftSurface::~SoftSurface() {
  if (borrower_) SettleBorrower();
  if (owed_) DropOwed();
}

SoftSurface* SoftSurface::Create(int width, int height, int bitsPerPixel) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  if (bitsPerPixel != 8 && bitsPerPixel != 32) return nullptr;
  size_t bytes = static_cast<size_t>(width) * height * (bitsPerPixel / 8);
  // Rounds up to whole words: a 3x1 8-bit surface needs 3 bytes, so one word; the store starts
  // zeroed.
  size_t words = (bytes + 3) / 4;
  std::unique_ptr<std::uint32_t[]> store(new (std::nothrow) std::uint32_t[words]());
  if (!store) return nullptr;
  return new (std::nothrow) SoftSurface(width, height, bitsPerPixel, std::move(store));
}

void SoftSurface::Fill(std::uint32_t value) {
  if (bitsPerPixel_ == 8) {
    if (owed_) DropOwed();
    std::memset(Bits(), static_cast<int>(value & 0xFF), SizeBytes());
    MarkSolid(value & 0xFF);
    return;
  }
  // The borrower is settled first so its pending work sees the old pixels; an owed write is
  // dropped because the fill replaces it.
  if (borrower_) SettleBorrower();
  if (owed_) DropOwed();
  waiting_ = false;
  std::uint32_t* p = store_.get();
  size_t n = static_cast<size_t>(width_) * height_;
  for (size_t i = 0; i < n; ++i) p[i] = value;
  MarkSolid(value);
}

void SoftSurface::CopyFrom(const SoftSurface& other) {
  if (other.width_ != width_ || other.height_ != height_ || other.bitsPerPixel_ != bitsPerPixel_) return;
  std::uint32_t value = 0;
  if (other.Solid(value) && bitsPerPixel_ == 32) {
    Fill(value);
    return;
  }
  // Settle writes the source's owed pixels so the memcpy reads real data.
  if (other.owed_) other.Settle();
  std::memcpy(Bits(), other.store_.get(), SizeBytes());
}

void SoftSurface::Owe(Owed& owed) {
  if (borrower_) SettleBorrower();
  if (owed_ && owed_ != &owed) DropOwed();
  owed_ = &owed;
  waiting_ = true;
  solid_ = false;
}

void SoftSurface::DropOwed() {
  Owed* owed = owed_;
  // Fields are cleared before Drop runs, so the callback sees the surface already detached.
  owed_ = nullptr;
  waiting_ = false;
  owed->Drop(*this);
}

void SoftSurface::SettleBorrower() const {
  SoftSurface* borrower = borrower_;
  borrower_ = nullptr;
  waiting_ = false;
  borrower->Settle();
}

void SoftSurface::DoWaitingFill() const {
  // Order matters: the borrower is settled first, then any owed write, and only otherwise the
  // recorded solid value is filled in.
  if (borrower_) {
    SettleBorrower();
    return;
  }
  waiting_ = false;
  if (owed_) {
    Owed* owed = owed_;
    owed_ = nullptr;
    owed->Write(const_cast<SoftSurface&>(*this));
    return;
  }
  std::fill(store_.get(), store_.get() + static_cast<size_t>(width_) * height_, solidValue_);
}

void SoftSurface::Poison() {
  std::uint8_t* p = Bits();
  size_t n = SizeBytes();
  // Every byte gets a pattern that depends on its position; the solid and waiting state are left
  // as they were.
  for (size_t i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(0xA5 ^ (i * 31));
}
