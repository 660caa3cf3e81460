// The music manager: one piece at a time, chosen by slot (0 title, 1 world
// map and its menu, 2 challenge select, 3 options, 4 stage and command
// music). Ogg files play on the Ogg player, MIDI files on the program's own
// MIDI player. While not initialised every call returns at once.
#pragma once

#include <vector>

#include "media/music/ggs.h"
#include "media/music/midi_player.h"
#include "media/music/vox.h"

// A slot of the MIDI table: the file, an unused int, the volume in percent.
struct BGMMIDIENTRY {
  char file[MAX_PATH];
  int unused;
  int volume;
};

constexpr int kBgmSlotCount = 5;
// The fixed tables passed to cBgm::Init ("bgm\Title.ogg"... and "bgm\Title.mid"...).
extern BGMOGGENTRY BgmOggTable[kBgmSlotCount];
extern BGMMIDIENTRY BgmMidiTable[kBgmSlotCount];

class cBgm {
 public:
  int Init(int players, BGMOGGENTRY* oggTable, BGMMIDIENTRY* midiTable, int slots);
  int SetPlayerCount(int n);
  // 1 when the extension was recognised ("mid", "MID", "ogg", "OGG").
  int SetFile(int slot, const char* path, int volume);
  // 1 when something plays or nothing needed doing, 0 on failure.
  int Play(int player, int slot, int loop, int pause, int force);
  void Stop();
  int Release();

  bool IsInitialised() const { return m_init != 0; }
  int CurrentSlot() const { return m_current; }
  int SlotKind(int slot) const;
  int PlayingKind(int player) const;

 private:
  // The MIDI side: the own player (the outside library never exists here).
  int PlayMidi(int player, int slot, int loop);
  void StopMidi(int pause);

  int m_init = 0;
  cVox m_vox;
  BGMOGGENTRY* m_oggTable = nullptr;
  int m_useGgs = 0;
  cGgs m_ggs;
  cMidiPlayer m_midi;
  BGMMIDIENTRY* m_midiTable = nullptr;
  int m_current = -1;
  std::vector<int> m_slotKinds;     // 0 other, 1 Ogg, 2 MIDI
  std::vector<int> m_playingKinds;  // per player: 0 nothing, 1 Ogg, 2 MIDI
};

extern cBgm BgmManager;
