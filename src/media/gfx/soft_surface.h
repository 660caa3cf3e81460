// The pixel buffer that stands in for a texture, a device surface or a
// DirectDraw surface: 32-bit ARGB or 8-bit palette indices, rows of
// `Pitch()` pixels. DirectDraw surfaces also carry their source colour key
// and the lost state of a simulated display change.
#pragma once

#include <cstdint>
#include <memory>

class SoftSurface {
 public:
  // Pixels that another holder keeps for this surface until they are next
  // reached, so that pixels nobody looks at are never written.
  class Owed {
   public:
    // The surface is reached: its pixels go in now (the debt is already
    // cleared, so `into` may be reached freely).
    virtual void Write(SoftSurface& into) = 0;
    // The surface no longer wants them (overwritten whole, or deleted).
    virtual void Drop(SoftSurface& from) = 0;

   protected:
    ~Owed() = default;
  };

  ~SoftSurface();

  // Sides above this are refused like an allocation failure.
  static constexpr int kMaxSide = 16384;

  // Null when the size is not positive, too large, or memory runs out.
  static SoftSurface* Create(int width, int height, int bitsPerPixel);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitsPerPixel() const { return bitsPerPixel_; }
  int BytesPerPixel() const { return bitsPerPixel_ / 8; }
  int Pitch() const { return width_; }  // in pixels
  // Every way to the pixels may write them: each first does a waiting fill
  // and forgets the one colour.
  std::uint8_t* Bits() {
    Reach();
    return reinterpret_cast<std::uint8_t*>(store_.get());
  }
  std::uint32_t* Row32(int y) {
    Reach();
    return store_.get() + static_cast<size_t>(y) * width_;
  }
  std::uint8_t* Row8(int y) { return Bits() + static_cast<size_t>(y) * width_; }
  size_t SizeBytes() const { return static_cast<size_t>(width_) * height_ * BytesPerPixel(); }
  // Different for every surface created in this run, so that a holder of
  // derived pixels can tell its surface from a later one at the same address.
  std::uint64_t Serial() const { return serial_; }

  void Fill(std::uint32_t value);
  // A fill of the whole (32-bit) surface that waits until the pixels are
  // next reached, so that a drawing which covers most of them can take it
  // over (TakeWaitingFill) and write each pixel once.
  void FillLater(std::uint32_t value) {
    if (borrower_) SettleBorrower();
    if (owed_) DropOwed();
    waiting_ = solid_ = true;
    solidValue_ = value;
  }
  // True once: the caller writes the waiting fill's pixels itself.
  bool TakeWaitingFill(std::uint32_t& value) {
    if (!waiting_ || owed_ || borrower_) return false;
    value = solidValue_;
    waiting_ = solid_ = false;
    return true;
  }
  // Whether the whole surface holds one value (known since a whole fill and
  // until the pixels are next reached), and which: texels that need not be
  // read and fills that need not be done again.
  bool Solid(std::uint32_t& value) const {
    value = solidValue_;
    return solid_;
  }
  void MarkSolid(std::uint32_t value) {
    solid_ = true;
    solidValue_ = value;
  }
  void CopyFrom(const SoftSurface& other);  // same size and depth
  // Until the pixels are next reached, `owed` holds them (replacing a
  // waiting fill); a whole fill or a newer debt drops it.
  void Owe(Owed& owed);
  bool OwesPixels() const { return owed_ != nullptr; }
  // True once if `owed` holds this surface's pixels: the caller writes
  // them itself.
  bool TakeOwed(const Owed& owed) {
    if (owed_ != &owed) return false;
    owed_ = nullptr;
    waiting_ = false;
    return true;
  }
  // Whether a fill, owed pixels or a loan wait for the next reach.
  bool Pending() const { return waiting_; }
  // The pixels as they stand are owed to `borrower` (which reads them when
  // it is reached): it is settled before these change or go. Only while
  // nothing else is pending.
  void Lend(SoftSurface& borrower) {
    if (waiting_) return;
    borrower_ = &borrower;
    waiting_ = true;
  }
  bool LendsTo(const SoftSurface& borrower) const { return borrower_ == &borrower; }
  // The borrower no longer needs the pixels.
  void EndLending() {
    if (!borrower_) return;
    borrower_ = nullptr;
    waiting_ = false;
  }
  // The owed pixels written now, as a reach would.
  void Settle() const { Reach(); }
  // Fills with a pattern no drawing produces, as a lost video memory would.
  void Poison();

  // DirectDraw state.
  bool hasColorKey = false;
  std::uint32_t colorKey = 0;
  bool lost = false;
  bool systemMemory = false;

 private:
  SoftSurface(int width, int height, int bitsPerPixel, std::unique_ptr<std::uint32_t[]> store);
  int width_;
  int height_;
  int bitsPerPixel_;
  void Reach() const {
    if (waiting_) DoWaitingFill();
    solid_ = false;
  }
  void DoWaitingFill() const;
  void DropOwed();
  void SettleBorrower() const;

  std::unique_ptr<std::uint32_t[]> store_;
  // Set with waiting_, so that a reach still tests one flag.
  mutable Owed* owed_ = nullptr;
  // Set with waiting_ too; never together with owed_ or a waiting fill.
  mutable SoftSurface* borrower_ = nullptr;
  mutable bool waiting_ = false;
  mutable bool solid_ = false;
  std::uint32_t solidValue_ = 0;
  std::uint64_t serial_;
};
