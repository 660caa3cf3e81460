// Limits of the event records read from project files.
#pragma once

#include <cstddef>
#include <cstdint>

// A command may carry flows, whose commands may carry flows again. Commands
// nest at most this deep below the outermost flow list (depth 0); a file
// nesting deeper fails to load, and copy, validation and save stop at the
// same depth. The editor's files stay far below it.
constexpr int kMaxEventNesting = 64;

// The smallest bodies in a file, for checking list counts before the list
// grows: the two field counts of a record, plus the own data's counts.
constexpr std::size_t kMinCmdBody = 24;   // counts, two presence words, flows, params
constexpr std::size_t kMinFlowBody = 20;  // counts, three lists

// The unsigned range test of the validation passes: a negative index, taken
// as unsigned, is out of range as well.
inline bool OutsideList(std::int32_t index, std::size_t count) {
  return static_cast<std::uint32_t>(index) >= count;
}
