// The program's own MIDI player of the music manager: one stream per
// player, started and stopped by the manager on the window thread.
#pragma once

#include <memory>
#include <vector>

#include "media/music/midi_stream.h"

// One stream per player; a new song deletes the player's stream first.
class cMidiPlayer {
 public:
  ~cMidiPlayer();
  void SetPlayerCount(int n);
  // 1 when the stream plays; 0 for a name not ending in "mid" or a file
  // that cannot be read.
  int Play(int player, const char* fileName, int loop);
  void Stop(int pause);
  // Deletes every stream (stopping and closing it) and empties the list.
  void Clear();

 private:
  std::vector<std::unique_ptr<cMidiStream>> m_streams;
};
