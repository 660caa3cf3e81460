/*
 * Hands out fixed-size slots under one mutex. A freed slot is reused first (last freed, first
 * taken); otherwise the next untaken slot of the newest block is used, and a block is added when
 * that runs out. When the live count falls to zero, every block is released at once. Under
 * AddressSanitizer, free and untaken slots are poisoned, so reads of them are reported.
 */
#include "base/node_pool.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_NODE_POOL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QM_NODE_POOL_ASAN 1
#endif
#ifdef QM_NODE_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define QM_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QM_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QM_POISON(p, n) ((void)(p), (void)(n))
#define QM_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {
// About 128 KiB a block for large nodes, at least 16 slots for small ones.
constexpr std::size_t kBlockBytes = std::size_t{128} << 10;
constexpr std::size_t kMinSlotsPerBlock = 16;
}  // namespace

NodePool::NodePool(std::size_t slotSize, std::size_t slotAlign)
    : slotAlign_(slotAlign < alignof(FreeSlot) ? alignof(FreeSlot) : slotAlign) {
  const std::size_t size = slotSize < sizeof(FreeSlot) ? sizeof(FreeSlot) : slotSize;
  // Rounded up to the alignment so that each slot in a block stays aligned: 20 bytes at alignment
  // 8 become 24.
  slotSize_ = (size + slotAlign_ - 1) / slotAlign_ * slotAlign_;
  const std::size_t fit = kBlockBytes / slotSize_;
  // A 24-byte slot gives 131072 / 24 = 5461 slots a block; a 16384-byte slot gives 8, which is
  // raised to 16.
  slotsPerBlock_ = fit < kMinSlotsPerBlock ? kMinSlotsPerBlock : fit;
}

void* NodePool::Take() {
  std::lock_guard<std::mutex> lock(mutex_);
  void* slot;
  if (free_ != nullptr) {
    // Unpoisoned before its link is read.
    QM_UNPOISON(free_, slotSize_);
    slot = free_;
    free_ = free_->next;
  } else {
    if (fresh_ == freshEnd_) AddBlock();
    slot = fresh_;
    fresh_ += slotSize_;
    QM_UNPOISON(slot, slotSize_);
  }
  ++live_;
  return slot;
}

void NodePool::Give(void* p) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto* slot = static_cast<FreeSlot*>(p);
  slot->next = free_;
  free_ = slot;
  // Poisoned after the link is written, so the link stays readable only to Take's unpoisoning.
  QM_POISON(slot, slotSize_);
  if (--live_ == 0) ReleaseBlocks();
}

// A new block's slots are handed out in address order, so that objects made
// one after another lie one after another; none is written before it is taken.
void NodePool::AddBlock() {
  char* block = static_cast<char*>(::operator new(slotSize_ * slotsPerBlock_, std::align_val_t{slotAlign_}));
  blocks_.push_back(block);
  fresh_ = block;
  freshEnd_ = block + slotSize_ * slotsPerBlock_;
  QM_POISON(block, slotSize_ * slotsPerBlock_);
}

void NodePool::ReleaseBlocks() {
  for (void* block : blocks_) {
    QM_UNPOISON(block, slotSize_ * slotsPerBlock_);
    ::operator delete(block, std::align_val_t{slotAlign_});
  }
  blocks_.clear();
  free_ = nullptr;
  fresh_ = freshEnd_ = nullptr;
}
