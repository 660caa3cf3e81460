// The environment variables that tests and benchmarks steer the program
// with are checked once, first thing: a value that cannot mean anything
// (a frame count of "abc", a script file that cannot be read) is refused
// with one line on standard error, so a mistyped run never goes on for ever.
#pragma once

#include <cstdint>
#include <string>

// The first malformed value as a line for standard error; empty when all are
// well formed or unset.
std::string FindMalformedTestSeam();

// QUILLMOTH_FRAMES as a number (0 when unset); call after the check.
std::uint32_t FrameLimitOfRun();

// QUILLMOTH_BROAD_PHASE: the plain walks of the whole lists, or the grids
// and the crowd index whatever the lists' sizes; unset, each pass chooses.
enum class BroadPhaseOfRun { kAutomatic, kPlain, kGrid };
BroadPhaseOfRun BroadPhaseSeam();

// The exit code of a run refused for a malformed value.
constexpr int kMalformedSeamExitCode = 2;
