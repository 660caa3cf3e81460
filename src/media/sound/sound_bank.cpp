/*
 * Keeps the DirectSound device, its primary buffer and the registered bank and table in one state
 * behind a recursive mutex, so functions that lock can call each other. DS_Init must come first.
 * DSCreate then fills each bank entry from the table row of the same index, with DSLoadSound
 * making one buffer from the WAV file and duplicating it for the other copies. DSPlay rotates
 * through an entry's copies, and the volume calls clamp to DirectSound's range. DS_Release frees
 * every registered entry before the primary buffer and the device.
 */
#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "base/attempt_notices.h"
#include "base/checked_at.h"
#include "base/log.h"
#include "base/path_helpers.h"
#include "media/sound/sound.h"
#include "platform/audio/audio_mixer.h"
#include "platform/os/text.h"

// Hundredths of a decibel for settings 0..10: setting 0 is -10000 (silence), 5 is -500 and 10 is
// 0, full volume.
const int DSVolumeSteps[11] = {-10000, -3000, -2000, -1300, -800, -500, -300, -150, -80, -30, 0};

std::vector<DSSOUNDDATA> SoundBank;
std::vector<DSSOUNDINFO> SoundInfoTable;

namespace {

// A copy count from the tables is data: more than this is a damaged value.
constexpr int kMaxCopies = 64;

// bank and table point at vectors the caller keeps. DS_Release frees the entries' buffers, not the
// vectors, and then resets every field to these defaults.
struct SoundState {
  IDirectSound* ds = nullptr;
  IDirectSoundBuffer* primary = nullptr;
  HWND hwnd = nullptr;
  std::vector<DSSOUNDDATA>* bank = nullptr;
  std::vector<DSSOUNDINFO>* table = nullptr;
};

SoundState state;
// DSPlay and DSSetVolume come from the window thread and the game thread.
std::recursive_mutex stateMutex;

// Returns null for a null entry, an unloaded entry or an index outside 0..count-1, so callers
// treat all three as nothing to do.
IDirectSoundBuffer* BufferAt(DSSOUNDDATA* entry, int index) {
  if (!entry || !entry->buffers || index < 0 || index >= entry->count) return nullptr;
  return entry->buffers[index];
}

}  // namespace

bool DS_Init(HWND hwnd, DWORD rate, WORD bits, WORD channels) {
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  // On failure state.ds stays null, and every later call then returns early with its neutral
  // result.
  if (FAILED(DirectSoundCreate(nullptr, &state.ds, nullptr))) {
    ErrorLog("DIRECTSOUNDCREATE_ERR!");
    state.ds = nullptr;
    return false;
  }
  // The mixer's silent reason is only logged; DirectSound setup goes on.
  if (std::string reason = platform::AudioMixer::Instance().SilentReason(); !reason.empty()) {
    GameLog("Sound : silent (%s)", reason.c_str());
  }
  if (FAILED(state.ds->SetCooperativeLevel(hwnd, DSSCL_PRIORITY))) {
    ErrorLog("SETCOOPERATIVELEVEL_ERR!");
    return false;
  }
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN;
  if (FAILED(state.ds->CreateSoundBuffer(&desc, &state.primary, nullptr))) {
    ErrorLog("CREATESOUNDBUFFER_ERR!");
    state.primary = nullptr;
    return false;
  }
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = channels;
  format.nSamplesPerSec = rate;
  format.wBitsPerSample = bits;
  // With 16 bits and 2 channels the block align is 4 bytes, which at 44100 Hz gives 176400 bytes
  // per second.
  format.nBlockAlign = static_cast<WORD>(bits / 8 * channels);
  format.nAvgBytesPerSec = format.nBlockAlign * rate;
  state.primary->SetFormat(&format);  // a refusal is of no consequence
  state.hwnd = hwnd;
  // Cleared so that DS_Release frees only the entries a later DSCreate registers.
  state.bank = nullptr;
  state.table = nullptr;
  return true;
}

void DS_Release() {
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  // Entries are freed first, while state.ds still exists, then the primary buffer, then the device
  // that made them.
  if (state.bank)
    for (auto& entry : *state.bank) DSReleaseSound(&entry);
  if (state.primary) state.primary->Release();
  if (state.ds) state.ds->Release();
  state = SoundState{};
}

int DSCreate(std::vector<DSSOUNDDATA>* bank, std::vector<DSSOUNDINFO>* table, int volume) {
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  state.bank = bank;
  state.table = table;
  // Null pointers still register (as none) and count as success.
  if (!bank || !table) return 1;
  // Only rows present in both vectors are loaded; any extra bank entries stay empty.
  const size_t n = std::min(bank->size(), table->size());
  for (size_t i = 0; i < n; ++i) {
    DSSOUNDDATA& entry = (*bank)[i];
    // Entries that already hold buffers are kept, so calling DSCreate again loads only the missing
    // ones.
    if (entry.buffers) continue;
    const DSSOUNDINFO& info = (*table)[i];
    // A nonzero volume argument overrides each row's own volume; zero uses the row's value.
    DSLoadSound(&entry, info.file, info.copies, volume != 0 ? volume : info.volume);
  }
  return 1;
}

bool DSLoadSound(DSSOUNDDATA* entry, const char* file, int copies, int volume) {
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  // Without a device the entry is left untouched and the load counts as success.
  if (!state.ds) return true;
  std::memset(entry, 0, sizeof *entry);
  // Counts out of range are pulled into 1..64: 0 or a negative count gives one buffer, and 100
  // gives 64.
  copies = std::clamp(copies, 1, kMaxCopies);
  // The trailing () zero-fills the array, so discard can tell made buffers from unmade ones.
  auto** buffers = new (std::nothrow) IDirectSoundBuffer*[copies]();
  if (!buffers) {
    ErrorLogF(Sjis("%sのメモリ確保失敗！").c_str(), file);
    return false;
  }
  // A failed entry keeps no half-made buffers: it stays empty and silent.
  auto discard = [&] {
    for (int k = copies - 1; k >= 0; --k)
      if (buffers[k]) buffers[k]->Release();
    delete[] buffers;
    return false;
  };
  // Buffer 0 holds the sound data, and each duplicate shares it, so every copy is made from it.
  if (!DSCreateBuffer(&buffers[0], file)) return discard();
  for (int k = 1; k < copies; ++k) {
    if (!DSDuplicate(&buffers[k], buffers[0])) {
      ErrorLogF(Sjis("%sのメモリ共用バッファの生成失敗！").c_str(), file);
      return discard();
    }
  }
  entry->buffers = buffers;
  entry->count = copies;
  std::snprintf(entry->name, sizeof entry->name, "%s", file);
  // Volume 0 is full volume, where a new buffer already stands, so only other values are applied
  // to each copy.
  if (volume != 0)
    for (int k = 0; k < copies; ++k) DSSetVolume(entry, k, volume, 0);
  return true;
}

void DSReleaseSound(DSSOUNDDATA* entry) {
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  if (!entry || !entry->buffers) return;
  // Duplicates are released before buffer 0, which they were made from.
  for (int k = entry->count - 1; k >= 1; --k)
    if (entry->buffers[k]) entry->buffers[k]->Release();
  if (entry->count > 0 && entry->buffers[0]) entry->buffers[0]->Release();
  delete[] entry->buffers;
  entry->buffers = nullptr;
  entry->count = 0;
  entry->next = 0;
}

bool DSCreateBuffer(IDirectSoundBuffer** slot, const char* file) {
  if (!state.ds) return true;
  DSWAVEDATA wave{};
  // Sound names come from the game's data: none is read outside its folder.
  // A Sound.dat can name the same unreadable file in thousands of entries:
  // a notice, written once until the next attempt with its repeats counted.
  if (!AcceptGameDataName(file) || !DSReadWave(file, &wave)) {
    AttemptNotice(Sjis("%s の読み込みに失敗しました！").c_str(), file);
    return false;
  }
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME |
                 DSBCAPS_GETCURRENTPOSITION2;
  desc.dwBufferBytes = wave.size;
  desc.lpwfxFormat = &wave.format;
  if (FAILED(state.ds->CreateSoundBuffer(&desc, slot, nullptr))) {
    ErrorLogF(Sjis("%s生成失敗！").c_str(), file);
    DSFreeWave(&wave);
    *slot = nullptr;
    return false;
  }
  void* region = nullptr;
  DWORD bytes = 0;
  if (SUCCEEDED((*slot)->Lock(0, 0, &region, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER))) {
    // Copies the smaller of the locked size and the wave's size, so neither the region nor the
    // data is overrun.
    std::memcpy(region, wave.data, std::min(bytes, wave.size));
    (*slot)->Unlock(region, bytes, nullptr, 0);
  }
  DSFreeWave(&wave);
  return true;
}

bool DSDuplicate(IDirectSoundBuffer** slot, IDirectSoundBuffer* source) {
  if (!state.ds) return true;
  return SUCCEEDED(state.ds->DuplicateSoundBuffer(source, slot));
}

void DSPlay(DSSOUNDDATA* entry, int looping) {
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  if (!state.ds || !entry || entry->count <= 0) return;
  // A next index outside 0..count-1 restarts at buffer 0.
  if (entry->next < 0 || entry->next >= entry->count) entry->next = 0;
  IDirectSoundBuffer* buffer = BufferAt(entry, entry->next);
  if (!buffer) return;
  // Stopping and rewinding makes a buffer that is still playing start over from its beginning.
  buffer->Stop();
  buffer->SetCurrentPosition(0);
  buffer->Play(0, 0, looping ? DSBPLAY_LOOPING : 0);
  // Wraps around: with 3 copies, successive plays use buffers 0, 1, 2, 0 and so on.
  entry->next = entry->next + 1 >= entry->count ? 0 : entry->next + 1;
}

int DSGetVolume(DSSOUNDDATA* entry, int index) {
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  IDirectSoundBuffer* buffer = state.ds ? BufferAt(entry, index) : nullptr;
  if (!buffer) return 0;
  LONG v = 0;
  buffer->GetVolume(&v);
  return v;
}

int DSSetVolume(DSSOUNDDATA* entry, int index, int volume, int relative) {
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  IDirectSoundBuffer* buffer = state.ds ? BufferAt(entry, index) : nullptr;
  if (!buffer) return 0;
  long v = volume;
  // relative 1 adds to the current volume, so -500 on a buffer at -300 gives -800; any other value
  // sets the volume absolutely.
  if (relative == 1) v += DSGetVolume(entry, index);
  // Clamped to DirectSound's range, -10000..0; the clamped value is also the return value.
  v = std::clamp<long>(v, DSBVOLUME_MIN, DSBVOLUME_MAX);
  buffer->SetVolume(static_cast<LONG>(v));
  return static_cast<int>(v);
}

void DSPlayCursor(int directions, int axes, int bankIndex) {
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  if (!state.ds || SoundBank.empty()) return;
  // Bits 1 and 2 of directions go with axis bit 1, and bits 4 and 8 with axis bit 2. When both
  // pairs match, the sound plays twice and uses two successive copies.
  if ((axes & 1) && (directions & (1 | 2))) DSPlay(&CheckedAt(SoundBank, bankIndex), 0);
  if ((axes & 2) && (directions & (4 | 8))) DSPlay(&CheckedAt(SoundBank, bankIndex), 0);
}

void DSPlayBankSound(int bankIndex) {
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  if (!state.ds || SoundBank.empty()) return;
  DSPlay(&CheckedAt(SoundBank, bankIndex), 0);
}

void DSApplyVolumeSetting(int setting) {
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  // Settings outside 0..10 are clamped, so 15 uses the 0 step, full volume.
  const int volume = DSVolumeSteps[std::clamp(setting, 0, 10)];
  // Only buffer 0 of each entry is changed; the duplicates keep their volume.
  for (auto& entry : SoundBank) DSSetVolume(&entry, 0, volume, 0);
}

bool DSGetPrimaryFormat(WAVEFORMATEX* format) {
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  if (!state.primary) return false;
  return SUCCEEDED(state.primary->GetFormat(format, sizeof *format, nullptr));
}
