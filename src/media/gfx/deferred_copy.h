// A whole-surface copy put off until its target is next reached, so that a
// drawing over the whole target that comes first (a colour laid over the
// frame) reads each copied row while it is still in the cache, in one pass.
// The source lends its pixels meanwhile: it settles the copy before it
// changes or goes.
#pragma once

#include <cstdint>

#include "media/gfx/soft_surface.h"

// How a row of texels becomes a row of the target without reading it.
struct CopyRow {
  enum Kind { kCopy, kOpaque, kStage, kOnColour } kind = kCopy;
  std::uint32_t k = 0, add = 0;  // kStage: texel * k | add
  std::uint32_t under = 0;       // kOnColour: blended by texel alpha onto this
  void operator()(const std::uint32_t* src, std::uint32_t* dst, int n) const;
  // Whether these texels come out as they are (a plain copy, or opaque
  // texels blended by their alpha).
  bool Unchanged(const std::uint32_t* src, int n) const;
};

class DeferredCopy final : public SoftSurface::Owed {
 public:
  DeferredCopy() = default;
  DeferredCopy(const DeferredCopy&) = delete;
  DeferredCopy& operator=(const DeferredCopy&) = delete;
  ~DeferredCopy();

  // `target` owes every row of `source` (same size) through `row`; a copy
  // still owed to another surface is written first.
  void Start(SoftSurface& target, SoftSurface& source, const CopyRow& row);
  // Whether `source` may lend to `target` now.
  static bool CanStart(const SoftSurface& target, const SoftSurface& source);
  // When `target` owes this copy: every row piece by piece, each handed to
  // `then(from, to, count)` at once, where `from` holds the copied pixels
  // (the source's own where the copy leaves them as they are, else `to`
  // after the copy) and `to` is the target's; false (nothing done)
  // otherwise.
  template <class Then>
  bool WriteRows(SoftSurface& target, Then&& then) {
    if (target_ != &target || !target.TakeOwed(*this)) return false;
    CopyAll(then);
    return true;
  }

  void Write(SoftSurface& into) override;
  void Drop(SoftSurface& from) override;

 private:
  static constexpr int kPiece = 1024;
  void End();
  template <class Then>
  void CopyAll(Then&& then) {
    SoftSurface& target = *target_;
    SoftSurface& source = *source_;
    const CopyRow row = row_;
    End();
    const int width = target.Width();
    for (int y = 0; y < target.Height(); ++y) {
      std::uint32_t* dst = target.Row32(y);
      const std::uint32_t* src = source.Row32(y);
      // Pieces that stay in the first-level cache while `then` works them
      // and the texels are looked at again.
      for (int at = 0; at < width; at += kPiece) {
        const int n = width - at < kPiece ? width - at : kPiece;
        // Where the copy may leave the texels as they are, `then` takes
        // them straight from the source, and the texels are looked at
        // afterwards, already in the cache: a piece the copy does change
        // is done again, copied first.
        if (row.kind == CopyRow::kCopy) {
          then(src + at, dst + at, n);
          continue;
        }
        if (row.kind == CopyRow::kOnColour) {
          then(src + at, dst + at, n);
          if (row.Unchanged(src + at, n)) continue;
        }
        row(src + at, dst + at, n);
        then(dst + at, dst + at, n);
      }
    }
  }

  SoftSurface* target_ = nullptr;
  SoftSurface* source_ = nullptr;
  CopyRow row_;
};
