#include "platform/os/crt_rand.h"

#include <cstdint>

namespace platform {
namespace {
thread_local std::uint32_t randState = 1;
}

int rand() {
  randState = randState * 214013u + 2531011u;
  return static_cast<int>((randState >> 16) & 0x7FFF);
}

void srand(unsigned int seed) { randState = seed; }

unsigned int RandState() { return randState; }

}  // namespace platform
