// Until the graphics device exists the window shows black frames: the
// drawing thread announces each presented frame here and the window thread
// shows one black frame per announcement.
#pragma once

#include <cstdint>

namespace platform {

// Drawing thread: a frame was presented.
void PresentBlackFrame();
// Window thread: true once for each batch of frames presented since the last call.
bool TakePresentedFrame();

}  // namespace platform
