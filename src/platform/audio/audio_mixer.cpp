/*
 * Mixes registered sources into stereo float blocks, in one of three modes chosen by Open. In the
 * first, an SDL device's callback pulls blocks. In the second, a silent thread renders at
 * real-time pace and drops the output. In the third, offline, AdvanceFrame renders once per game
 * frame. Render holds the lock while each source mixes into the block, then clamps the block and
 * writes it to the optional WAV dump. Close stops the thread or device first, then clears the
 * sources, clock and remainder so that a later Open starts fresh.
 */
#include "platform/audio/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/clock.h"
#include "platform/audio/sound_library_errors.h"
#include "platform/audio/wav_dump.h"

namespace platform {

struct AudioMixer::Impl {
  bool open = false;
  SDL_AudioDeviceID device = 0;
  bool sdlAudioStarted = false;
  // No device could be opened: a thread of ours mixes in real time and drops the sound.
  std::thread silentThread;
  std::atomic<bool> silentRunning{false};
  std::string silentReason;
  std::uint64_t clock = 0;
  int frameRemainder = 0;  // sample remainder of AdvanceFrame, in 1/fps units
  std::vector<std::shared_ptr<MixerSource>> sources;
  WavDump dump;
};

namespace {

bool VirtualClockRequested() {
  const char* v = std::getenv("QUILLMOTH_CLOCK");
  return v && std::strcmp(v, "virtual") == 0;
}

// len counts bytes of interleaved stereo floats, so 8192 bytes is 1024 frames.
void DeviceCallback(void* user, Uint8* stream, int len) {
  auto* mixer = static_cast<AudioMixer*>(user);
  mixer->Render(reinterpret_cast<float*>(stream), static_cast<size_t>(len) / (2 * sizeof(float)));
}

}  // namespace

// v is in hundredths of a decibel, so the gain is 10^(v/2000): -2000 gives 0.1 and -600 about 0.5.
// -10000 and below is silence; 0 and above is full gain.
float GainFromCentibels(long v) {
  if (v <= -10000) return 0.0f;
  if (v >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, static_cast<double>(v) / 2000.0));
}

AudioMixer::AudioMixer() : impl_(std::make_unique<Impl>()) {}

AudioMixer::~AudioMixer() { Close(); }

AudioMixer& AudioMixer::Instance() {
  static AudioMixer mixer;
  return mixer;
}

// Always returns true: a missing driver or device falls back to the silent mode instead of
// failing.
bool AudioMixer::Open() {
  {
    auto lock = Lock();
    // Already open in any mode: nothing is reopened.
    if (impl_->open) return true;
  }
  // The virtual clock skips SDL entirely, so no device thread competes with AdvanceFrame.
  if (VirtualClockRequested()) {
    OpenOffline();
    return true;
  }
  RouteSoundLibraryErrorsToLog();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    OpenSilent(std::string("no audio driver: ") + SDL_GetError());
    return true;
  }
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = DeviceCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts, so the mix (and the dump) never
  // depends on the device's own format.
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (dev == 0) {
    std::string reason = std::string("no audio device: ") + SDL_GetError();
    // The subsystem is shut before the fallback, so in silent mode Close has no SDL state to undo.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    OpenSilent(reason);
    return true;
  }
  {
    auto lock = Lock();
    impl_->device = dev;
    impl_->sdlAudioStarted = true;
    impl_->open = true;
    if (const char* wav = std::getenv("QUILLMOTH_WAV"); wav && *wav) impl_->dump.Open(wav, kMixRate);
  }
  // Unpaused last, so the callback starts only once the device and the dump are set under the
  // lock.
  SDL_PauseAudioDevice(dev, 0);
  return true;
}

void AudioMixer::OpenOffline() {
  auto lock = Lock();
  if (impl_->open) return;
  impl_->open = true;
  // On the virtual clock every frame step renders that frame's samples.
  if (VirtualClockRequested()) {
    SetVirtualFrameListener([](UINT fps) { AudioMixer::Instance().AdvanceFrame(static_cast<int>(fps)); });
  }
  if (const char* wav = std::getenv("QUILLMOTH_WAV"); wav && *wav) impl_->dump.Open(wav, kMixRate);
}

void AudioMixer::OpenSilent(const std::string& reason) {
  {
    auto lock = Lock();
    if (impl_->open) return;
    impl_->open = true;
    impl_->silentReason = reason;
    if (const char* wav = std::getenv("QUILLMOTH_WAV"); wav && *wav) impl_->dump.Open(wav, kMixRate);
  }
  // The flag is set before the thread starts so its loop runs at once; Close clears it and joins.
  impl_->silentRunning = true;
  impl_->silentThread = std::thread([this] {
    // Paced like a device: blocks of 1024 frames at 44100 Hz, against a clock
    // that does not drift, so the music's timing holds as with sound.
    constexpr size_t kBlock = 1024;
    std::vector<float> block(kBlock * 2);
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t rendered = 0;
    while (impl_->silentRunning.load()) {
      Render(block.data(), kBlock);
      rendered += kBlock;
      // Each wake is measured from the start, not from the last wake, so late wakes do not add up:
      // after 1024 frames at 44100 Hz the target is 23219 µs.
      std::this_thread::sleep_until(start + std::chrono::microseconds(rendered * 1000000 / kMixRate));
    }
  });
}

std::string AudioMixer::SilentReason() const {
  auto lock = Lock();
  return impl_->silentReason;
}

void AudioMixer::Close() {
  // The silent thread is stopped first because it calls Render, which reads the sources and the
  // dump.
  if (impl_->silentThread.joinable()) {
    impl_->silentRunning = false;
    impl_->silentThread.join();
  }
  SDL_AudioDeviceID dev = 0;
  bool quitSdl = false;
  {
    auto lock = Lock();
    dev = impl_->device;
    quitSdl = impl_->sdlAudioStarted;
    impl_->device = 0;
    impl_->sdlAudioStarted = false;
  }
  // Outside the lock: closing waits for the device thread, which takes it.
  if (dev != 0) SDL_CloseAudioDevice(dev);
  if (quitSdl) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // Sources are moved out under the lock and destroyed when this function returns, after the lock
  // is released.
  std::vector<std::shared_ptr<MixerSource>> released;
  {
    auto lock = Lock();
    impl_->open = false;
    impl_->dump.Close();
    released.swap(impl_->sources);
    impl_->clock = 0;
    impl_->frameRemainder = 0;
    impl_->silentReason.clear();
  }
}

bool AudioMixer::IsOpen() const {
  auto lock = Lock();
  return impl_->open;
}

bool AudioMixer::HasDevice() const {
  auto lock = Lock();
  return impl_->device != 0;
}

void AudioMixer::Render(float* out, size_t frames) {
  auto lock = Lock();
  // Sources add into a zeroed block, so their sum can exceed 1 before the clamp below.
  std::fill(out, out + frames * 2, 0.0f);
  for (auto& source : impl_->sources) source->Mix(out, frames);
  for (size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  // The sample clock counts frames rendered, not wall time.
  impl_->clock += frames;
  impl_->dump.Write(out, frames);
}

void AudioMixer::AdvanceFrame(int framesPerSecond) {
  if (framesPerSecond <= 0) return;
  size_t frames = 0;
  {
    auto lock = Lock();
    // Only offline mode advances here; a device or the silent thread drives Render itself.
    if (!impl_->open || impl_->device != 0 || impl_->silentRunning.load()) return;
    // The remainder carries fractional samples. At 64 fps and a rate of 44100, each step gets 689
    // frames and adds 4 to the remainder. At the sixteenth step the total divides evenly, so that
    // step gets 690 and the remainder returns to 0.
    int total = impl_->frameRemainder + kMixRate;
    frames = static_cast<size_t>(total / framesPerSecond);
    impl_->frameRemainder = total % framesPerSecond;
  }
  std::vector<float> buffer(frames * 2);
  Render(buffer.data(), frames);
  // Settle runs on a copy of the list, so it is called without the mixer's lock held.
  std::vector<std::shared_ptr<MixerSource>> sources;
  {
    auto lock = Lock();
    sources = impl_->sources;
  }
  for (auto& source : sources) source->Settle();
}

std::uint64_t AudioMixer::SampleClock() const {
  auto lock = Lock();
  return impl_->clock;
}

void AudioMixer::AddSource(std::shared_ptr<MixerSource> source) {
  auto lock = Lock();
  // A source already in the list is not added again.
  if (std::find(impl_->sources.begin(), impl_->sources.end(), source) == impl_->sources.end())
    impl_->sources.push_back(std::move(source));
}

void AudioMixer::RemoveSource(const MixerSource* source) {
  std::shared_ptr<MixerSource> keep;  // destroyed after the lock is released
  auto lock = Lock();
  auto it = std::find_if(impl_->sources.begin(), impl_->sources.end(),
                         [source](const auto& s) { return s.get() == source; });
  // A source not in the list is ignored.
  if (it == impl_->sources.end()) return;
  keep = std::move(*it);
  impl_->sources.erase(it);
  lock.unlock();
}

}  // namespace platform
