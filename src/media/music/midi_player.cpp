/*
 * Keeps one stream per player. Play deletes every stream before creating the requested player's
 * stream, so at most one stream exists at a time.
 */
#include "media/music/midi_player.h"

#include <cstring>

cMidiPlayer::~cMidiPlayer() { Clear(); }

void cMidiPlayer::SetPlayerCount(int n) {
  Clear();
  m_streams.resize(static_cast<size_t>(n < 0 ? 0 : n));
}

void cMidiPlayer::Clear() {
  for (auto& stream : m_streams) stream.reset();
  m_streams.clear();
}

void cMidiPlayer::Stop(int pause) {
  for (auto& stream : m_streams)
    if (stream) stream->Stop(pause);
}

int cMidiPlayer::Play(int player, const char* fileName, int loop) {
  // Streams are paused and then deleted; each stream's destructor closes its MIDI stream.
  Stop(1);
  for (auto& stream : m_streams) stream.reset();
  if (player < 0 || static_cast<size_t>(player) >= m_streams.size() || !fileName) return 0;
  const char* dot = std::strrchr(fileName, '.');
  // The comparison is case-sensitive, so "x.MID" is refused; cBgm stores its MIDI names with a
  // lower-case extension for this reason.
  if (!dot || std::strcmp(dot + 1, "mid") != 0) return 0;
  auto& entry = m_streams[static_cast<size_t>(player)];
  entry = std::make_unique<cMidiStream>(fileName);
  // The entry stays set even when the file cannot be read; later Stop calls skip it because a
  // stream without an image does nothing.
  if (!entry->HasImage()) return 0;
  entry->Play(loop);
  return 1;
}
