/*
 * Streams an Ogg Vorbis file into the mixer: Load reads the whole file into a Decoder, opens it
 * through in-memory callbacks and swaps it into the shared OggStreamSource under the mixer lock.
 * Play rewinds the source and registers it with the mixer. On the mixing thread, Mix pulls frames
 * through NextFrame, which refills a stereo buffer from ov_read_float in blocks of up to 1024
 * frames and seeks back to the start for each loop. Mix interpolates linearly between two frames,
 * advancing by the ratio of file rate to mix rate.
 */
#include "platform/audio/ogg_voice.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/os/files.h"

namespace platform {
namespace {

// libvorbisfile reads the file through these from a block in memory.
struct MemoryFile {
  std::vector<std::uint8_t> bytes;
  size_t pos = 0;
};

size_t MemRead(void* out, size_t size, size_t count, void* source) {
  auto* f = static_cast<MemoryFile*>(source);
  if (size == 0) return 0;
  // Only whole items are copied: 10 bytes left with size 4 gives 2 items, 8 bytes, and pos moves
  // by 8.
  size_t n = std::min(count, (f->bytes.size() - f->pos) / size);
  std::memcpy(out, f->bytes.data() + f->pos, n * size);
  f->pos += n * size;
  return n;
}

int MemSeek(void* source, ogg_int64_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(source);
  // Any whence other than SEEK_SET or SEEK_CUR counts from the end.
  long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<long long>(f->pos)
                   : static_cast<long long>(f->bytes.size());
  long long to = base + offset;
  if (to < 0 || to > static_cast<long long>(f->bytes.size())) return -1;
  f->pos = static_cast<size_t>(to);
  // 0 on success, -1 outside the bytes; the position is unchanged on failure.
  return 0;
}

// No close callback is passed in Load, so the bytes stay owned by the Decoder.
long MemTell(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->pos); }

// An open decoder over its file bytes.
struct Decoder {
  MemoryFile file;
  OggVorbis_File vf{};
  // Set only after ov_open_callbacks succeeds, so ov_clear never runs on an unopened vf; a later
  // failure in Load still clears it here.
  bool open = false;
  ~Decoder() {
    if (open) ov_clear(&vf);
  }
};

}  // namespace

class OggStreamSource : public MixerSource {
 public:
  // Everything below is guarded by the mixer lock.
  std::unique_ptr<Decoder> decoder;
  bool playing = false;
  // Loops still to play in the current run; Rewind and SetLoopCount reload it from loopCount.
  int loopsLeft = 0;
  int loopCount = 0;
  float volume = 1.0f;
  // Resampling state: the two source frames around the read point.
  float current[2] = {0, 0};
  float next[2] = {0, 0};
  bool haveNext = false;
  // frac is the read point between current and next in source frames (0 to 1); step is source rate
  // over mix rate, e.g. 0.5 for a file at half the mix rate.
  double frac = 0.0;
  double step = 1.0;
  // Decoded frames not yet taken.
  std::vector<float> pending;  // interleaved stereo
  // Counts stereo frames, not floats.
  size_t pendingPos = 0;

  // Clearing haveNext makes the next Mix prime current and next from the new start.
  void Rewind() {
    pending.clear();
    pendingPos = 0;
    frac = 0.0;
    haveNext = false;
    loopsLeft = loopCount;
    if (decoder) ov_pcm_seek(&decoder->vf, 0);
  }

  // Decodes more frames; false at the very end (every loop played).
  bool Refill() {
    pending.clear();
    pendingPos = 0;
    // Holes and loop seeks use up attempts; four in a row without samples end the stream.
    for (int attempts = 0; attempts < 4; ++attempts) {
      float** pcm = nullptr;
      int link = 0;
      long n = ov_read_float(&decoder->vf, &pcm, 1024, &link);
      if (n > 0) {
        vorbis_info* info = ov_info(&decoder->vf, link);
        const int channels = info ? info->channels : 1;
        // Taken again for each link, since a chained stream's links may differ in rate.
        if (info && info->rate > 0) step = static_cast<double>(info->rate) / kMixRate;
        pending.resize(static_cast<size_t>(n) * 2);
        for (long i = 0; i < n; ++i) {
          pending[2 * i] = pcm[0][i];
          // Mono is copied to both sides; channels past the second are dropped.
          pending[2 * i + 1] = channels > 1 ? pcm[1][i] : pcm[0][i];
        }
        return true;
      }
      if (n == OV_HOLE) continue;  // a gap in the data: go on decoding
      // The end, or a damaged stream: loop if asked, else finish.
      if (n < 0 || loopsLeft == 0) return false;
      // kLoopForever is never counted down.
      if (loopsLeft != OggVoice::kLoopForever) --loopsLeft;
      if (ov_pcm_seek(&decoder->vf, 0) != 0) return false;
    }
    return false;
  }

  bool NextFrame(float out[2]) {
    // An emptied buffer triggers a refill; a failed refill ends the stream.
    if (pendingPos * 2 >= pending.size() && !Refill()) return false;
    out[0] = pending[pendingPos * 2];
    out[1] = pending[pendingPos * 2 + 1];
    ++pendingPos;
    return true;
  }

  void Mix(float* stereo, size_t frames) override {
    if (!playing || !decoder) return;
    // Priming after Rewind: with a one-frame file, next repeats current so interpolation holds it.
    if (!haveNext) {
      if (!NextFrame(current)) {
        playing = false;
        return;
      }
      if (!NextFrame(next)) std::copy_n(current, 2, next);
      haveNext = true;
    }
    for (size_t i = 0; i < frames; ++i) {
      const float f = static_cast<float>(frac);
      stereo[2 * i] += Lerp(current[0], next[0], f) * volume;
      stereo[2 * i + 1] += Lerp(current[1], next[1], f) * volume;
      frac += step;
      // A while loop because a step above 1 can pass several source frames per mix frame.
      while (frac >= 1.0) {
        frac -= 1.0;
        std::copy_n(next, 2, current);
        if (!NextFrame(next)) {
          playing = false;
          return;
        }
      }
    }
  }
};

OggVoice::OggVoice() : source_(std::make_shared<OggStreamSource>()) {}

OggVoice::~OggVoice() { AudioMixer::Instance().RemoveSource(source_.get()); }

// The decoder and loopsLeft stay; Play's Rewind copies loopCount into loopsLeft.
void OggVoice::Reset() {
  auto lock = AudioMixer::Instance().Lock();
  source_->playing = false;
  source_->volume = 1.0f;
  source_->loopCount = 0;
}

bool OggVoice::Load(std::string_view winPath) {
  auto& mixer = AudioMixer::Instance();
  if (!mixer.Open()) return false;
  auto decoder = std::make_unique<Decoder>();
  // Any failure from here on returns before the swap, so the loaded decoder and its state stay as
  // they were and the new Decoder is destroyed.
  if (!ReadWholeFile(winPath, decoder->file.bytes)) return false;
  ov_callbacks callbacks{MemRead, MemSeek, nullptr, MemTell};
  if (ov_open_callbacks(&decoder->file, &decoder->vf, nullptr, 0, callbacks) != 0) return false;
  decoder->open = true;
  vorbis_info* info = ov_info(&decoder->vf, -1);
  if (!info || info->channels < 1 || info->rate < 1) return false;
  std::unique_ptr<Decoder> old;
  {
    auto lock = mixer.Lock();
    old = std::move(source_->decoder);
    source_->decoder = std::move(decoder);
    source_->playing = false;
    // Refill updates step per link once decoding starts.
    source_->step = static_cast<double>(info->rate) / kMixRate;
  }
  mixer.AddSource(source_);
  return true;  // the old decoder closes here, outside the lock
}

void OggVoice::Play() {
  auto& mixer = AudioMixer::Instance();
  {
    auto lock = mixer.Lock();
    if (!source_->decoder) return;
    // Rewind and the play flag change under one lock, so Mix never sees a half-reset source.
    source_->Rewind();
    source_->playing = true;
  }
  mixer.AddSource(source_);
}

void OggVoice::Stop() {
  auto lock = AudioMixer::Instance().Lock();
  source_->playing = false;
}

void OggVoice::SetLoopCount(int count) {
  auto lock = AudioMixer::Instance().Lock();
  // Negative counts become 0; reloading loopsLeft makes the change apply to the run in progress.
  source_->loopCount = std::max(count, 0);
  source_->loopsLeft = source_->loopCount;
}

void OggVoice::SetVolume(float volume) {
  auto lock = AudioMixer::Instance().Lock();
  source_->volume = std::clamp(volume, 0.0f, 1.0f);
}

bool OggVoice::IsPlaying() const {
  auto lock = AudioMixer::Instance().Lock();
  return source_->playing;
}

}  // namespace platform
