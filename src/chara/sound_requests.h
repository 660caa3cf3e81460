// Sound effects and stage music are played by the window thread alone; the
// game thread and the modal loops ask for them with blocking sends. When a
// call returns, the sound has started and the stage music number is stored.
#pragma once

#include <cstdint>

// Sound-bank entry n (0..16 the system sounds, 16 + k entry k of the Sound list).
void SendSoundRequest(int n);
// Entry n of the Sound list (16-bit as definitions store it); 0 sends nothing.
void SendStageSoundRequest(std::int16_t n);
// Stage music: entry n of the Bgm list in the stage slot (0 stops it); the
// progress's loop flag is written first, for the window thread to read.
void SendBgmRequest(int n, int loop);
