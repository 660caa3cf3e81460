// Slots of one size carved from large blocks, for the nodes of lists whose
// walks are bound by memory: neighbours in a list sit close in memory, so a
// walk over thousands of large objects touches few pages instead of one
// page per object scattered among everything else the heap holds. Freed
// slots are reused first; the blocks go back when the last slot is freed.
#pragma once

#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

class NodePool {
 public:
  NodePool(std::size_t slotSize, std::size_t slotAlign);
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;

  void* Take();
  void Give(void* slot);
  std::size_t Live() const { return live_; }
  std::size_t Blocks() const { return blocks_.size(); }

  // The one pool of slots of that size and alignment. Never destroyed, so
  // that lists outliving static destruction still give their nodes back.
  template <std::size_t Size, std::size_t Align>
  static NodePool& Shared() {
    static NodePool* const pool = new NodePool(Size, Align);
    return *pool;
  }

 private:
  struct FreeSlot {
    FreeSlot* next;
  };
  void AddBlock();
  void ReleaseBlocks();

  std::size_t slotSize_;
  std::size_t slotAlign_;
  std::size_t slotsPerBlock_;
  std::vector<void*> blocks_;
  FreeSlot* free_ = nullptr;
  // The newest block's slots not yet handed out, taken in address order
  // once the free list is empty.
  char* fresh_ = nullptr;
  char* freshEnd_ = nullptr;
  std::size_t live_ = 0;
  std::mutex mutex_;
};

// A standard allocator whose single-object allocations (the nodes of a
// std::list) come from the shared pool of their size; arrays go to the heap.
template <class T>
class PooledAllocator {
 public:
  using value_type = T;
  PooledAllocator() noexcept = default;
  template <class U>
  PooledAllocator(const PooledAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n == 1) return static_cast<T*>(NodePool::Shared<sizeof(T), alignof(T)>().Take());
    return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{alignof(T)}));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n == 1) {
      NodePool::Shared<sizeof(T), alignof(T)>().Give(p);
      return;
    }
    ::operator delete(p, std::align_val_t{alignof(T)});
  }
  template <class U>
  bool operator==(const PooledAllocator<U>&) const noexcept {
    return true;
  }
};
