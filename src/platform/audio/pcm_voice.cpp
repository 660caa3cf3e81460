/*
 * Mixes one shared PcmData at the voice's own 32.32 fixed-point position. The constructor derives
 * the step from the data's rate; control methods change position, loop flag and gain under the
 * mixer lock. Mix, on the mixing thread, interpolates between neighbouring frames and adds them
 * into the mix buffer. Play passes shared_from_this to the mixer, so a voice must already be owned
 * by a shared_ptr when Play runs.
 */
#include "platform/audio/pcm_voice.h"

namespace platform {

PcmVoice::PcmVoice(std::shared_ptr<PcmData> pcm) : pcm_(std::move(pcm)) {
  // 22050 Hz into a 44100 Hz mix gives 2^31: half a source frame per mix frame.
  step_ = (static_cast<std::uint64_t>(pcm_->samplesPerSec) << 32) / kMixRate;
}

void PcmVoice::Play(bool looping) {
  auto& mixer = AudioMixer::Instance();
  {
    auto lock = mixer.Lock();
    playing_ = true;
    looping_ = looping;
  }
  // The voice joins the mix on its first play (again after a mixer restart).
  mixer.AddSource(shared_from_this());
}

void PcmVoice::Stop() {
  auto lock = AudioMixer::Instance().Lock();
  playing_ = false;
}

void PcmVoice::SetPositionBytes(size_t byteOffset) {
  auto lock = AudioMixer::Instance().Lock();
  // Rounded down to a whole frame and clamped to the end; the fractional part is cleared.
  size_t frame = byteOffset / pcm_->BlockAlign();
  if (frame > pcm_->Frames()) frame = pcm_->Frames();
  position_ = static_cast<std::uint64_t>(frame) << 32;
}

size_t PcmVoice::PositionBytes() const {
  auto lock = AudioMixer::Instance().Lock();
  return static_cast<size_t>(position_ >> 32) * pcm_->BlockAlign();
}

void PcmVoice::SetVolume(long v) {
  auto lock = AudioMixer::Instance().Lock();
  volume_ = v;
  // volume_ keeps the value as given; gain_ is the factor Mix multiplies by.
  gain_ = GainFromCentibels(v);
}

long PcmVoice::Volume() const {
  auto lock = AudioMixer::Instance().Lock();
  return volume_;
}

bool PcmVoice::IsPlaying() const {
  auto lock = AudioMixer::Instance().Lock();
  return playing_;
}

bool PcmVoice::IsLooping() const {
  auto lock = AudioMixer::Instance().Lock();
  // A stopped voice never reports looping.
  return playing_ && looping_;
}

float PcmVoice::Sample(size_t frame, int channel) const {
  const PcmData& p = *pcm_;
  size_t offset = frame * p.BlockAlign();
  // Mono data returns the same sample for both channels.
  if (p.channels == 2) offset += static_cast<size_t>(channel) * (p.bitsPerSample / 8);
  // Unsigned 8-bit centred at 128: 0 maps to -1, 255 to about 0.992.
  if (p.bitsPerSample == 8) return (static_cast<float>(p.bytes[offset]) - 128.0f) / 128.0f;
  auto v = static_cast<std::int16_t>(p.bytes[offset] | (p.bytes[offset + 1] << 8));
  return static_cast<float>(v) / 32768.0f;
}

void PcmVoice::Mix(float* stereo, size_t frames) {
  if (!playing_) return;
  const size_t count = pcm_->Frames();
  if (count == 0) {
    playing_ = false;
    return;
  }
  const std::uint64_t end = static_cast<std::uint64_t>(count) << 32;
  for (size_t i = 0; i < frames; ++i) {
    if (position_ >= end) {
      if (!looping_) {
        playing_ = false;
        // Pinning the position at the end makes PositionBytes report the full length.
        position_ = end;
        return;
      }
      // The modulo keeps the overshoot: 100.25 frames into 100 frames resumes at 0.25.
      position_ %= end;
    }
    const size_t frame = static_cast<size_t>(position_ >> 32);
    const float frac = static_cast<float>(position_ & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
    size_t next = frame + 1;
    // The last frame interpolates toward frame 0 when looping, else toward itself.
    if (next >= count) next = looping_ ? 0 : frame;
    float left = Lerp(Sample(frame, 0), Sample(next, 0), frac);
    float right = Lerp(Sample(frame, 1), Sample(next, 1), frac);
    stereo[2 * i] += left * gain_;
    stereo[2 * i + 1] += right * gain_;
    position_ += step_;
  }
}

}  // namespace platform
