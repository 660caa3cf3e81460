// Sound effects: the sound bank of WAV files played through the
// DirectSound layer. Entries 0 to 16 are the program's own sounds and
// Sound.dat entry n is bank entry n + 16. Every entry can hold several
// copies of its buffer, played in turn, so that a sound overlaps itself.
// Every operation tests that the layer is started first and otherwise
// returns its neutral result, so the game calls them freely.
#pragma once

#include <vector>

#include "platform/audio/dsound.h"
#include "platform/os/win_types.h"

struct DSSOUNDDATA {
  char name[MAX_PATH];              // the WAV file it was loaded from
  IDirectSoundBuffer** buffers;     // 0 from the file, the others duplicates; null while not loaded
  int count;
  int next;                         // the buffer the next play uses
};

struct DSSOUNDINFO {
  char file[MAX_PATH];
  int copies;  // buffers to create
  int volume;  // hundredths of a decibel, -10000..0; 0 leaves full volume
  int flag;
};

struct DSWAVEDATA {
  WAVEFORMATEX format;  // zero where the "fmt " chunk is shorter
  BYTE* data;           // allocated by DSReadWave
  DWORD size;
};

// The user's sound volume setting 0..10 as attenuations.
extern const int DSVolumeSteps[11];

extern std::vector<DSSOUNDDATA> SoundBank;
extern std::vector<DSSOUNDINFO> SoundInfoTable;

bool DS_Init(HWND hwnd, DWORD rate, WORD bits, WORD channels);
void DS_Release();
int DSCreate(std::vector<DSSOUNDDATA>* bank, std::vector<DSSOUNDINFO>* table, int volume);
bool DSLoadSound(DSSOUNDDATA* entry, const char* file, int copies, int volume);
void DSReleaseSound(DSSOUNDDATA* entry);
bool DSReadWave(const char* file, DSWAVEDATA* wave);
void DSFreeWave(DSWAVEDATA* wave);
bool DSCreateBuffer(IDirectSoundBuffer** slot, const char* file);
bool DSDuplicate(IDirectSoundBuffer** slot, IDirectSoundBuffer* source);
void DSPlay(DSSOUNDDATA* entry, int looping);
int DSSetVolume(DSSOUNDDATA* entry, int buffer, int volume, int relative);
int DSGetVolume(DSSOUNDDATA* entry, int buffer);
void DSPlayCursor(int directions, int axes, int bankIndex);

// What the window procedure does for WM_GAME_PLAYSOUND: the bank entry
// taken through CheckedAt (a bad index logs, posts WM_CLOSE and plays
// entry 0), played once.
void DSPlayBankSound(int bankIndex);
// What the options scene does for a new sound volume setting 0..10:
// buffer 0 of every bank entry set absolutely to its DSVolumeSteps value.
void DSApplyVolumeSetting(int setting);
// The primary buffer's format as the device reports it back (tests).
bool DSGetPrimaryFormat(WAVEFORMATEX* format);
