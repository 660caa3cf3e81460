/*
 * Implements the DirectSound device and buffer objects on top of the audio mixer.
 * DirectSoundCreate opens the mixer and hands out a device, which checks each buffer description.
 * A primary buffer only stores and reports a format. A secondary buffer keeps its PCM bytes in a
 * PcmVoice, which Play, Stop, volume and position calls forward to. Lock and Unlock copy a region
 * out and back under the mixer lock.
 */
#include "platform/audio/dsound.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/pcm_voice.h"

namespace {

// Example: 16-bit stereo needs nBlockAlign 2 x 16 / 8 = 4. Any other block align, a non-PCM tag,
// or a rate outside 100 to 200000 Hz is refused, and CreateSoundBuffer then returns
// DSERR_BADFORMAT.
bool FormatAccepted(const WAVEFORMATEX& f) {
  if (f.wFormatTag != WAVE_FORMAT_PCM) return false;
  if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) return false;
  if (f.nChannels != 1 && f.nChannels != 2) return false;
  if (f.nSamplesPerSec < 100 || f.nSamplesPerSec > 200000) return false;
  return f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
}

}  // namespace

HRESULT DirectSoundCreate(const void*, IDirectSound** out, void*) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  // A false Open is the only path to DSERR_NODRIVER, and out stays null on every failure.
  if (!platform::AudioMixer::Instance().Open()) return DSERR_NODRIVER;
  *out = new (std::nothrow) IDirectSound();
  return *out ? DS_OK : DSERR_OUTOFMEMORY;
}

ULONG IDirectSound::AddRef() { return ++refs_; }

// The count is atomic and the object deletes itself at zero. The return value is the count left,
// so a caller that gets 0 must not touch the object again.
ULONG IDirectSound::Release() {
  ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT IDirectSound::SetCooperativeLevel(HWND hwnd, DWORD level) {
  if (level < DSSCL_NORMAL || level > 3) return DSERR_INVALIDPARAM;
  // Kept but not applied: the mix never takes the device from others.
  hwnd_ = hwnd;
  level_ = level;
  return DS_OK;
}

HRESULT IDirectSound::CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out, void*) {
  if (!desc || !out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  // A primary buffer takes neither a size nor a format and has no voice. It reports 22050 Hz
  // 16-bit stereo (block 4, so 22050 x 4 = 88200 bytes a second) until SetFormat replaces that.
  if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
    if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
    auto* buffer = new (std::nothrow) IDirectSoundBuffer();
    if (!buffer) return DSERR_OUTOFMEMORY;
    buffer->primary_ = true;
    buffer->format_ = WAVEFORMATEX{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
    *out = buffer;
    return DS_OK;
  }
  if (!desc->lpwfxFormat) return DSERR_INVALIDPARAM;
  const WAVEFORMATEX& f = *desc->lpwfxFormat;
  if (!FormatAccepted(f)) return DSERR_BADFORMAT;
  if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
  auto pcm = std::make_shared<platform::PcmData>();
  pcm->channels = f.nChannels;
  pcm->bitsPerSample = f.wBitsPerSample;
  pcm->samplesPerSec = static_cast<int>(f.nSamplesPerSec);
  try {
    // A fresh buffer holds silence (128 for unsigned 8-bit samples).
    pcm->bytes.assign(desc->dwBufferBytes, f.wBitsPerSample == 8 ? 0x80 : 0);
  } catch (const std::bad_alloc&) {
    return DSERR_OUTOFMEMORY;
  }
  auto* buffer = new (std::nothrow) IDirectSoundBuffer();
  if (!buffer) return DSERR_OUTOFMEMORY;
  buffer->format_ = f;
  buffer->format_.cbSize = 0;
  buffer->voice_ = std::make_shared<platform::PcmVoice>(std::move(pcm));
  *out = buffer;
  return DS_OK;
}

HRESULT IDirectSound::DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** out) {
  if (!original || !out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  if (original->primary_) return DSERR_INVALIDCALL;
  auto* buffer = new (std::nothrow) IDirectSoundBuffer();
  if (!buffer) return DSERR_OUTOFMEMORY;
  buffer->format_ = original->format_;
  // The duplicate gets a voice of its own over the original's PCM, and only the volume is taken
  // from the original voice.
  buffer->voice_ = std::make_shared<platform::PcmVoice>(original->voice_->Pcm());
  buffer->voice_->SetVolume(original->voice_->Volume());
  *out = buffer;
  return DS_OK;
}

// Only secondary buffers have a voice, so only they stop and leave the mixer here.
IDirectSoundBuffer::~IDirectSoundBuffer() {
  if (voice_) {
    voice_->Stop();
    platform::AudioMixer::Instance().RemoveSource(voice_.get());
  }
}

ULONG IDirectSoundBuffer::AddRef() { return ++refs_; }

ULONG IDirectSoundBuffer::Release() {
  ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT IDirectSoundBuffer::Play(DWORD, DWORD, DWORD flags) {
  if (primary_) return DS_OK;
  voice_->Play((flags & DSBPLAY_LOOPING) != 0);
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Stop() {
  if (voice_) voice_->Stop();
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetCurrentPosition(DWORD position) {
  if (primary_) return DSERR_INVALIDCALL;
  // Positions are byte offsets into the PCM. An offset equal to the size is refused.
  if (position >= voice_->Pcm()->bytes.size()) return DSERR_INVALIDPARAM;
  voice_->SetPositionBytes(position);
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetCurrentPosition(DWORD* play, DWORD* write) {
  DWORD pos = voice_ ? static_cast<DWORD>(voice_->PositionBytes()) : 0;
  // A voice that has run to the end reports the size, which is folded to 0. The play and write
  // cursors are always equal.
  if (voice_ && pos >= voice_->Pcm()->bytes.size()) pos = 0;
  if (play) *play = pos;
  if (write) *write = pos;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetVolume(LONG volume) {
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  if (voice_) voice_->SetVolume(volume);
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetVolume(LONG* volume) {
  if (!volume) return DSERR_INVALIDPARAM;
  *volume = voice_ ? static_cast<LONG>(voice_->Volume()) : 0;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetStatus(DWORD* status) {
  if (!status) return DSERR_INVALIDPARAM;
  *status = 0;
  if (voice_ && voice_->IsPlaying()) {
    *status |= DSBSTATUS_PLAYING;
    if (voice_->IsLooping()) *status |= DSBSTATUS_LOOPING;
  }
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetFormat(const WAVEFORMATEX* format) {
  if (!primary_) return DSERR_INVALIDCALL;
  if (!format || format->wFormatTag != WAVE_FORMAT_PCM) return DSERR_BADFORMAT;
  // Reported back by GetFormat, never applied to the mix.
  format_ = *format;
  format_.cbSize = 0;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetFormat(WAVEFORMATEX* format, DWORD sizeAllocated, DWORD* sizeWritten) {
  if (!format && !sizeWritten) return DSERR_INVALIDPARAM;
  // Example: sizeAllocated 16 copies only 16 of the 18 bytes and reports 16. A null format with
  // sizeWritten asks for the full size, 18.
  DWORD n = std::min<DWORD>(sizeAllocated, sizeof(WAVEFORMATEX));
  if (format) std::memcpy(format, &format_, n);
  if (sizeWritten) *sizeWritten = format ? n : static_cast<DWORD>(sizeof(WAVEFORMATEX));
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Lock(DWORD offset, DWORD bytes, void** ptr1, DWORD* bytes1, void** ptr2,
                                 DWORD* bytes2, DWORD flags) {
  if (primary_ || !ptr1 || !bytes1 || isLocked_) return DSERR_INVALIDPARAM;
  const auto& data = voice_->Pcm()->bytes;
  if (flags & DSBLOCK_ENTIREBUFFER) {
    offset = 0;
    bytes = static_cast<DWORD>(data.size());
  }
  if (offset >= data.size() || bytes == 0 || bytes > data.size()) return DSERR_INVALIDPARAM;
  // The region hands out a copy; Unlock writes it back under the mixer lock,
  // so a duplicate that plays meanwhile never reads half-written bytes.
  DWORD first = std::min<DWORD>(bytes, static_cast<DWORD>(data.size()) - offset);
  // A region that runs past the end wraps to the start. For a 1000-byte buffer, offset 900 and 300
  // bytes give first 100 (bytes 900 to 999) and second 200 (bytes 0 to 199), held back to back in
  // locked_.
  DWORD second = bytes - first;
  {
    auto lock = platform::AudioMixer::Instance().Lock();
    locked_.assign(data.begin() + offset, data.begin() + offset + first);
    locked_.insert(locked_.end(), data.begin(), data.begin() + second);
  }
  lockedOffset_ = offset;
  // Only one lock may be outstanding; a second Lock before Unlock is refused.
  isLocked_ = true;
  *ptr1 = locked_.data();
  *bytes1 = first;
  if (ptr2) *ptr2 = second ? locked_.data() + first : nullptr;
  if (bytes2) *bytes2 = second;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Unlock(void* ptr1, DWORD bytes1, void*, DWORD bytes2) {
  // Unlock needs the first pointer Lock returned. bytes1 goes back at the locked offset and bytes2
  // at the start of the buffer, mirroring the split Lock made.
  if (!isLocked_ || ptr1 != locked_.data() || bytes1 + bytes2 > locked_.size()) return DSERR_INVALIDPARAM;
  {
    auto lock = platform::AudioMixer::Instance().Lock();
    auto& data = voice_->Pcm()->bytes;
    std::copy_n(locked_.begin(), bytes1, data.begin() + lockedOffset_);
    std::copy_n(locked_.begin() + bytes1, bytes2, data.begin());
  }
  isLocked_ = false;
  locked_.clear();
  return DS_OK;
}
