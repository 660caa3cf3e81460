/*
 * Runs the linear congruential generator on per-thread state and counts draws both per thread and
 * across all threads; the shared count uses relaxed order because it only counts.
 */
#include "platform/os/crt_rand.h"

#include <atomic>

namespace platform {
namespace {
thread_local std::uint32_t randState = 1;
thread_local std::uint64_t drawsHere = 0;
std::atomic<std::uint64_t> drawsAll{0};
}  // namespace

int rand() {
  ++drawsHere;
  drawsAll.fetch_add(1, std::memory_order_relaxed);
  randState = randState * 214013u + 2531011u;
  // Unsigned arithmetic wraps modulo 2^32; bits 16 to 30 give 0..32767.
  return static_cast<int>((randState >> 16) & 0x7FFF);
}

void srand(unsigned int seed) { randState = seed; }

unsigned int RandState() { return randState; }

std::uint64_t RandDrawsHere() { return drawsHere; }

std::uint64_t RandDrawsAll() { return drawsAll.load(std::memory_order_relaxed); }

}  // namespace platform
