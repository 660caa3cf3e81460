// A static sound buffer's voice in the mixer: PCM shared between a buffer
// and its duplicates, with its own position, loop flag and volume. Every
// sample rate is resampled to the mix rate; 8-bit PCM is unsigned.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_mixer.h"

namespace platform {

struct PcmData {
  int channels = 1;       // 1 or 2
  int bitsPerSample = 8;  // 8 (unsigned) or 16 (signed)
  int samplesPerSec = 22050;
  std::vector<std::uint8_t> bytes;

  size_t BlockAlign() const { return static_cast<size_t>(channels * bitsPerSample / 8); }
  size_t Frames() const { return bytes.size() / BlockAlign(); }
};

class PcmVoice : public MixerSource, public std::enable_shared_from_this<PcmVoice> {
 public:
  explicit PcmVoice(std::shared_ptr<PcmData> pcm);

  // Control; each takes the mixer lock.
  void Play(bool looping);
  void Stop();
  void SetPositionBytes(size_t byteOffset);
  size_t PositionBytes() const;
  void SetVolume(long hundredthsOfDecibel);
  long Volume() const;
  bool IsPlaying() const;
  bool IsLooping() const;
  const std::shared_ptr<PcmData>& Pcm() const { return pcm_; }

  void Mix(float* stereo, size_t frames) override;

 private:
  float Sample(size_t frame, int channel) const;

  std::shared_ptr<PcmData> pcm_;
  std::uint64_t position_ = 0;  // source frames, 32.32 fixed point
  std::uint64_t step_ = 0;      // source frames per mix frame, 32.32
  bool playing_ = false;
  bool looping_ = false;
  long volume_ = 0;
  float gain_ = 1.0f;
};

}  // namespace platform
