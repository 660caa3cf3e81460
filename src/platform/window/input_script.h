// Scripted input for headless runs (QUILLMOTH_INPUT=FILE): lines
// "FRAME KEY..." name the keys held from that frame on (frames count from 1,
// the first frame the game runs). Empty lines and lines starting with '#'
// are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/win_types.h"

namespace platform {

class InputScript {
 public:
  // Parses the text; false (with a reason) on a bad line.
  bool Parse(std::string_view text, std::string& error);
  // The virtual keys held at this frame: those of the last line whose
  // frame is at or before it.
  const std::vector<int>& KeysAt(std::uint32_t frame) const;
  bool Empty() const { return m_Steps.empty(); }

 private:
  struct Step {
    std::uint32_t frame;
    std::vector<int> keys;
  };
  std::vector<Step> m_Steps;  // sorted by frame
};

// The virtual-key code of a script key name (LEFT, Z, F1, ESCAPE...); 0 when unknown.
int VirtualKeyFromName(std::string_view name);

// Once per frame on the thread that polls input: on first use reads the file
// named by QUILLMOTH_INPUT (none: nothing happens ever), then makes the keys
// held at `frame` the scripted key state. Keys that change post WM_KEYDOWN
// or WM_KEYUP to `keyTarget`, as typing into the window would.
void ApplyScriptedInput(std::uint32_t frame, HWND keyTarget);

}  // namespace platform
