/*
 * Owns a list of Ogg voices and remembers which one is playing. Create rebuilds the list, Play
 * stops the current voice before loading and starting another, and Release stops the voices and
 * frees them all.
 */
#include "media/music/vox.h"

#include <new>

#include "base/log.h"

cVox::~cVox() { Release(); }

int cVox::Load() {
  m_loaded = true;
  return 1;
}

int cVox::Create(int n) {
  Stop();
  m_players.clear();
  if (n < 0) n = 0;
  for (int i = 0; i < n; ++i) {
    auto* voice = new (std::nothrow) platform::OggVoice();
    if (!voice) {
      OutOfMemory();
      return 0;
    }
    m_players.emplace_back(voice);
  }
  return 1;
}

int cVox::Play(int player, const BGMOGGENTRY* entry, int loop, int volume) {
  if (!entry || entry->file[0] == '\0') return 0;
  if (player < 0 || static_cast<size_t>(player) >= m_players.size()) return 0;
  // Only one player sounds at a time: the one playing before is stopped before this one is reset
  // and loaded.
  Stop();
  platform::OggVoice& voice = *m_players[static_cast<size_t>(player)];
  voice.Reset();
  if (!voice.Load(entry->file)) {
    m_playing = -1;
    return 0;
  }
  // Volume is in percent, so 50 becomes gain 0.5; at 100 or more SetVolume is not called.
  if (volume < 100) voice.SetVolume(static_cast<float>(volume * 0.01));
  voice.SetLoopCount(loop ? platform::OggVoice::kLoopForever : 0);
  voice.Play();
  m_playing = player;
  return 1;
}

void cVox::Stop() {
  if (m_playing >= 0 && static_cast<size_t>(m_playing) < m_players.size()) m_players[static_cast<size_t>(m_playing)]->Stop();
  m_playing = -1;
}

void cVox::SetVolume(int player, float volume) {
  if (player < 0 || static_cast<size_t>(player) >= m_players.size()) return;
  m_players[static_cast<size_t>(player)]->SetVolume(volume);
}

void cVox::Release() {
  Stop();
  m_players.clear();
  m_loaded = false;
}
