/*
 * CopyRow turns a source row into a target row by a plain copy or one of three kernels.
 * DeferredCopy registers a whole-surface copy as owed by the target and lent by the source. The
 * copy is written when the target calls Write or WriteRows, dropped by Drop, and settled when the
 * object goes. End always stops the lending before any row is written.
 */
#include "media/gfx/deferred_copy.h"

#include <algorithm>

#include "media/gfx/row_kernels.h"

void CopyRow::operator()(const std::uint32_t* src, std::uint32_t* dst, int n) const {
  const rowk::RowKernels& kernels = rowk::Kernels();
  switch (kind) {
    case kCopy:
      std::copy(src, src + n, dst);
      break;
    case kOpaque:
      kernels.opaque(src, dst, n);
      break;
    case kStage:
      kernels.stage(src, dst, n, k, add);
      break;
    case kOnColour:
      kernels.blendTexelsOn(src, dst, n, under);
      break;
  }
}

bool CopyRow::Unchanged(const std::uint32_t* src, int n) const {
  // Unchanged holds for a plain copy, or for an on-colour copy whose texels are all opaque.
  return kind == kCopy || (kind == kOnColour && rowk::Kernels().allOpaque(src, n));
}

DeferredCopy::~DeferredCopy() {
  if (target_) target_->Settle();
}

bool DeferredCopy::CanStart(const SoftSurface& target, const SoftSurface& source) {
  // The two surfaces must be distinct, both 32-bit and the same size, and the source may not
  // itself owe a copy.
  return &target != &source && target.BitsPerPixel() == 32 && source.BitsPerPixel() == 32 &&
         target.Width() == source.Width() && target.Height() == source.Height() && !source.Pending();
}

void DeferredCopy::Start(SoftSurface& target, SoftSurface& source, const CopyRow& row) {
  if (target_ && target_ != &target) target_->Settle();
  // A pending copy to another target is settled first; a pending copy to the same target is
  // dropped unwritten.
  if (target_) End();  // the same target again: the copy it owed is overwritten whole
  target.Owe(*this);
  target_ = &target;
  source_ = &source;
  row_ = row;
  source.Lend(target);
}

void DeferredCopy::End() {
  source_->EndLending();
  target_ = source_ = nullptr;
}

void DeferredCopy::Write(SoftSurface& into) {
  if (target_ != &into) return;
  SoftSurface& source = *source_;
  // The row rule is taken and the lending ended before the rows are copied.
  const CopyRow row = row_;
  End();
  for (int y = 0; y < into.Height(); ++y) row(source.Row32(y), into.Row32(y), into.Width());
}

// The copy is discarded without writing any rows.
void DeferredCopy::Drop(SoftSurface&) { End(); }
