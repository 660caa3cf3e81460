// The Ogg Vorbis players of the music manager, one per player, on the
// mixer's streaming voice.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/ogg_voice.h"
#include "platform/os/win_types.h"

// A slot of the Ogg table: the file and its volume in percent.
struct BGMOGGENTRY {
  char file[MAX_PATH];
  int volume;
};

class cVox {
 public:
  ~cVox();
  // Makes the decoder ready; 1 on success. It is part of the program, so
  // this cannot fail here.
  int Load();
  // Replaces the players by n new ones; 1 on success.
  int Create(int n);
  // Plays the entry's file on the player from its start; 1 when it plays.
  int Play(int player, const BGMOGGENTRY* entry, int loop, int volume);
  void Stop();
  void SetVolume(int player, float volume);
  void Release();
  int PlayingPlayer() const { return m_playing; }

 private:
  std::vector<std::unique_ptr<platform::OggVoice>> m_players;
  int m_playing = -1;
  bool m_loaded = false;
};
