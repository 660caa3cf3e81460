// The outside MIDI library, looked for at start of music. It never exists
// on this system, so MIDI always takes the program's own player.
#pragma once

// 0 when the library is loaded with its entry points, 1 when it cannot be.
int GGS4Load();

class cGgs {
 public:
  // 1 when MIDI is to go to the outside library.
  int Init();
};
