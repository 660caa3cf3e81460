// What a flow added to a character during play holds: its definition copy
// and its run state. Flows a command adds (the flow change, an item's
// commands given to the hero) are counted for the stage for as long as the
// flow exists, so that a flow adding flows every frame stops at the
// stage's bound (base/stage_holdings.h) instead of filling memory. A copy
// counts again: every copy of a character holds its own flows. Flows a
// character starts with are not counted here: a launched one's are weighed
// with its launch.
#pragma once

#include <cstddef>
#include <utility>

class cEdFlow;

class HeldAddedFlow {
 public:
  HeldAddedFlow() = default;
  explicit HeldAddedFlow(std::size_t bytes);
  HeldAddedFlow(const HeldAddedFlow& other) : HeldAddedFlow(other.bytes_) {}
  HeldAddedFlow(HeldAddedFlow&& other) noexcept : bytes_(other.bytes_) { other.bytes_ = 0; }
  HeldAddedFlow& operator=(HeldAddedFlow other) noexcept {
    std::swap(bytes_, other.bytes_);
    return *this;
  }
  ~HeldAddedFlow();
  std::size_t Bytes() const { return bytes_; }

 private:
  std::size_t bytes_ = 0;
};

// What `flow` holds once added to a character: the definition copy and the
// run state built for it.
std::size_t AddedFlowBytes(const cEdFlow& flow);
// What the flows added to characters and still held hold together.
std::size_t AddedFlowBytesHeld();
