// The C runtime's random numbers with the Windows sequence:
// x = x * 214013 + 2531011, result (x >> 16) & 0x7FFF. State per thread;
// a new thread starts as after srand(1).
#pragma once

#include <cstdint>

namespace platform {
int rand();
void srand(unsigned int seed);
// The calling thread's generator state, for the state hash of a replay check.
unsigned int RandState();
// Numbers drawn so far by the calling thread, and by all threads together:
// the replay check tells draws of another thread from the game thread's.
std::uint64_t RandDrawsHere();
std::uint64_t RandDrawsAll();
}  // namespace platform
