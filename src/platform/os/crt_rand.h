// The C runtime's random numbers with the Windows sequence:
// x = x * 214013 + 2531011, result (x >> 16) & 0x7FFF. State per thread;
// a new thread starts as after srand(1).
#pragma once

namespace platform {
int rand();
void srand(unsigned int seed);
// The calling thread's generator state, for the state hash of a replay check.
unsigned int RandState();
}  // namespace platform
