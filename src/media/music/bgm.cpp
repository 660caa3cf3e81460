/*
 * Holds the music manager, the global instance and the default slot tables of Ogg and MIDI file
 * names. Init chooses between the outside MIDI library and the program's own MIDI player, loads
 * the Ogg player, and sizes one kind entry per slot and one per player. SetFile writes a checked
 * name into the slot's Ogg or MIDI entry and records the slot's kind. Play then chooses a player
 * by that kind and records in the player's entry what it started. Every public call needs a
 * successful Init first; otherwise it returns at once.
 */
#include "media/music/bgm.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/attempt_notices.h"
#include "base/checked_at.h"
#include "base/path_helpers.h"
#include "platform/audio/midi_synth.h"

BGMOGGENTRY BgmOggTable[kBgmSlotCount] = {
    {"bgm\\Title.ogg", 0}, {"bgm\\WorldMap.ogg", 0}, {"bgm\\Challenge.ogg", 0},
    {"bgm\\Option.ogg", 0}, {"bgm\\Stage.ogg", 0},
};
BGMMIDIENTRY BgmMidiTable[kBgmSlotCount] = {
    {"bgm\\Title.mid", 0, 0}, {"bgm\\WorldMap.mid", 0, 0}, {"bgm\\Challenge.mid", 0, 0},
    {"bgm\\Option.mid", 0, 0}, {"bgm\\Stage.mid", 0, 0},
};

cBgm BgmManager;

namespace {

// snprintf cuts a name longer than MAX_PATH - 1 characters and always ends it with a terminator.
void CopyName(char (&to)[MAX_PATH], const std::string& from) {
  std::snprintf(to, sizeof to, "%s", from.c_str());
}

}  // namespace

int cBgm::Init(int players, BGMOGGENTRY* oggTable, BGMMIDIENTRY* midiTable, int slots) {
  m_init = 1;
  if (m_ggs.Init()) {
    m_useGgs = 1;
  } else {
    m_useGgs = 0;
    // Clear runs first so that any streams from an earlier Init are deleted before the synth is
    // prepared.
    m_midi.Clear();
    // Our own player plays MIDI on the synth: its soundfont loads meanwhile,
    // off the frame path.
    platform::PrepareMidiSynth();
  }
  // The Ogg player is loaded after the MIDI choice, so a failure here still leaves m_useGgs set.
  if (!m_vox.Load()) {
    // Without the Ogg player nothing of the manager exists: behave as not
    // initialised rather than index empty tables later.
    m_init = 0;
    return 0;
  }
  SetPlayerCount(players);
  m_oggTable = oggTable;
  m_midiTable = midiTable;
  // A negative slot count gives an empty vector, and then SetFile and Play return 0 for every
  // slot.
  m_slotKinds.assign(static_cast<size_t>(slots < 0 ? 0 : slots), 0);
  m_current = -1;
  return 1;
}

int cBgm::SetPlayerCount(int n) {
  // Only the program's own player is sized per player; the outside library keeps no per-player
  // state here.
  if (!m_useGgs) m_midi.SetPlayerCount(n);
  m_vox.Create(n);
  m_playingKinds.assign(static_cast<size_t>(n < 0 ? 0 : n), 0);
  return 1;
}

int cBgm::SetFile(int slot, const char* path, int volume) {
  if (!m_init) return 1;
  if (m_slotKinds.empty() || !m_oggTable || !m_midiTable) return 0;
  int& kind = CheckedAt(m_slotKinds, slot);
  const size_t s = static_cast<size_t>(&kind - m_slotKinds.data());  // slot 0 for a bad index
  BGMOGGENTRY& ogg = m_oggTable[s];
  BGMMIDIENTRY& midi = m_midiTable[s];
  // A null path becomes an empty name, which has no dot and so takes the rejecting branch below.
  const std::string name = path ? path : "";
  const size_t dot = name.rfind('.');
  // Music names come from the game's data: none is read outside its folder.
  if (dot == std::string::npos || !AcceptGameDataName(name)) {
    // Both entries are cleared, so a rejected name leaves no file from an earlier call in the
    // slot.
    ogg.file[0] = '\0';
    ogg.volume = 0;
    midi.file[0] = '\0';
    midi.volume = 0;
    kind = 0;
    return 0;
  }
  const std::string ext = name.substr(dot + 1);
  if (ext == "mid" || ext == "MID") {
    // The stem keeps its dot and gets a lower-case "mid", so "bgm\A.MID" is stored as "bgm\A.mid".
    // The MIDI player accepts only that lower-case form.
    CopyName(midi.file, name.substr(0, dot + 1) + "mid");
    midi.volume = volume;
    kind = 2;
    return 1;
  }
  if (ext == "ogg" || ext == "OGG") {
    CopyName(ogg.file, name);
    ogg.volume = volume;
    kind = 1;
    return 1;
  }
  // An unknown extension is stored in both tables as kind 0 and the call returns 0. Play still
  // tries the Ogg player first and then MIDI for that slot.
  CopyName(ogg.file, name);
  ogg.volume = volume;
  CopyName(midi.file, name);
  midi.volume = volume;
  kind = 0;
  return 0;
}

int cBgm::PlayMidi(int player, int slot, int loop) {
  return m_midi.Play(player, m_midiTable[slot].file, loop);
}

void cBgm::StopMidi(int pause) { m_midi.Stop(pause); }

int cBgm::Play(int player, int slot, int loop, int pause, int force) {
  if (!m_init) return 1;
  // Asking again for the current slot does nothing unless force is set, so a piece already playing
  // is not restarted.
  if (slot == m_current && !force) return 1;
  if (m_slotKinds.empty() || m_playingKinds.empty()) return 0;
  // The slot is recorded before any attempt; on failure the end of Play resets it to -1, so the
  // same request can be tried again.
  m_current = slot;
  const int& kindRef = CheckedAt(m_slotKinds, slot);
  const int kind = kindRef;
  const int s = static_cast<int>(&kindRef - m_slotKinds.data());  // slot 0 for a bad index
  int& playing = CheckedAt(m_playingKinds, player);
  const int p = static_cast<int>(&playing - m_playingKinds.data());
  // Only this kind passes pause to the MIDI stop. A MIDI piece replaced by Ogg can therefore be
  // paused rather than rewound.
  if (kind == 0) {
    if (m_vox.Play(p, &m_oggTable[s], loop, m_oggTable[s].volume)) {
      playing = 1;
      StopMidi(pause);
      return 1;
    }
    if (PlayMidi(p, s, loop)) {
      playing = 2;
      // The Ogg player is stopped after MIDI starts, so the two players never both stay on.
      m_vox.Stop();
      return 1;
    }
  } else if (kind == 1) {
    if (m_vox.Play(p, &m_oggTable[s], loop, m_oggTable[s].volume)) {
      playing = 1;
      StopMidi(0);
      return 1;
    }
    // The MIDI reader names its own failures; an Ogg file that cannot be
    // played is named here, once an attempt however often it is asked for.
    AttemptNotice("Ogg %s cannot be played; the music is silent", m_oggTable[s].file);
  } else if (kind == 2) {
    if (PlayMidi(p, s, loop)) {
      playing = 2;
      m_vox.Stop();
      return 1;
    }
  }
  // Any failure leaves nothing playing: this player's kind is set to 0 and both players are
  // stopped.
  playing = 0;
  m_current = -1;
  m_vox.Stop();
  StopMidi(0);
  return 0;
}

void cBgm::Stop() {
  if (!m_init) return;
  StopMidi(0);
  m_vox.Stop();
}

int cBgm::Release() {
  // Returns 0 when nothing was initialised. After a release, every call returns at once until Init
  // runs again.
  if (!m_init) return 0;
  m_vox.Release();
  m_midi.Clear();
  m_init = 0;
  m_current = -1;
  return 1;
}

int cBgm::SlotKind(int slot) const {
  // An out-of-range slot reads as kind 0 instead of failing.
  return slot >= 0 && static_cast<size_t>(slot) < m_slotKinds.size() ? m_slotKinds[static_cast<size_t>(slot)] : 0;
}

int cBgm::PlayingKind(int player) const {
  return player >= 0 && static_cast<size_t>(player) < m_playingKinds.size() ? m_playingKinds[static_cast<size_t>(player)]
                                                                              : 0;
}
