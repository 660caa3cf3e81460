// The DirectSound interface the sound layer is written against, standing on
// our mixer: a device object, a primary buffer whose format is accepted and
// reported back but not applied (the mix is always 44100 Hz stereo float),
// and static secondary buffers with shared PCM and duplicates. Volume is in
// hundredths of a decibel, -10000 (silence) to 0.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "platform/os/win_types.h"

#pragma pack(push, 1)
struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);

constexpr WORD WAVE_FORMAT_PCM = 1;

struct DSBUFFERDESC {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwBufferBytes;
  DWORD dwReserved;
  WAVEFORMATEX* lpwfxFormat;
};

constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;

constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001;
constexpr DWORD DSBCAPS_STATIC = 0x00000002;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x00000020;
constexpr DWORD DSBCAPS_CTRLPAN = 0x00000040;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;
constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;

constexpr DWORD DSBPLAY_LOOPING = 0x00000001;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x00000002;
constexpr DWORD DSBSTATUS_PLAYING = 0x00000001;
constexpr DWORD DSBSTATUS_LOOPING = 0x00000004;

constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;
constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DSERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);

inline bool FAILED(HRESULT hr) { return hr < 0; }
inline bool SUCCEEDED(HRESULT hr) { return hr >= 0; }

namespace platform {
struct PcmData;
class PcmVoice;
}  // namespace platform

class IDirectSoundBuffer {
 public:
  ULONG AddRef();
  ULONG Release();

  HRESULT Play(DWORD reserved, DWORD priority, DWORD flags);
  HRESULT Stop();
  HRESULT SetCurrentPosition(DWORD position);
  HRESULT GetCurrentPosition(DWORD* play, DWORD* write);
  HRESULT SetVolume(LONG volume);
  HRESULT GetVolume(LONG* volume);
  HRESULT GetStatus(DWORD* status);
  HRESULT SetFormat(const WAVEFORMATEX* format);
  HRESULT GetFormat(WAVEFORMATEX* format, DWORD sizeAllocated, DWORD* sizeWritten);
  HRESULT Lock(DWORD offset, DWORD bytes, void** ptr1, DWORD* bytes1, void** ptr2, DWORD* bytes2,
               DWORD flags);
  HRESULT Unlock(void* ptr1, DWORD bytes1, void* ptr2, DWORD bytes2);

 private:
  friend class IDirectSound;
  IDirectSoundBuffer() = default;
  ~IDirectSoundBuffer();

  std::atomic<ULONG> refs_{1};
  bool primary_ = false;
  WAVEFORMATEX format_{};
  std::shared_ptr<platform::PcmVoice> voice_;  // null for the primary buffer
  std::vector<BYTE> locked_;                   // the bytes handed out by Lock
  DWORD lockedOffset_ = 0;
  bool isLocked_ = false;
};

class IDirectSound {
 public:
  ULONG AddRef();
  ULONG Release();

  HRESULT SetCooperativeLevel(HWND hwnd, DWORD level);
  // Refuses what the device refuses: only PCM of 8 or 16 bits, 1 or 2
  // channels, 100 to 200000 Hz, block align = channels x bits / 8, and a
  // size of DSBSIZE_MIN to DSBSIZE_MAX bytes.
  HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out, void* outer);
  HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** out);

 private:
  friend HRESULT DirectSoundCreate(const void* device, IDirectSound** out, void* outer);
  IDirectSound() = default;
  ~IDirectSound() = default;
  std::atomic<ULONG> refs_{1};
  HWND hwnd_ = nullptr;
  DWORD level_ = 0;
};

// Opens the mixer (the SDL audio device); DSERR_NODRIVER when no device opens.
HRESULT DirectSoundCreate(const void* device, IDirectSound** out, void* outer);
