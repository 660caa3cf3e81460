// The one audio mixer of the program: 44100 Hz stereo float, on an SDL
// audio device, or offline (a given number of samples into a buffer) for
// tests and for runs on the virtual clock. Sound buffers, the music stream
// and the MIDI synth are its sources. Every call is thread-safe: sources are
// mixed with the mixer locked, and control calls take the same lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

constexpr int kMixRate = 44100;

// Something that plays into the mix. Mix adds `frames` stereo frames into
// `stereo`; it runs on the mixing thread with the mixer locked.
class MixerSource {
 public:
  virtual ~MixerSource() = default;
  virtual void Mix(float* stereo, size_t frames) = 0;
  // On the virtual clock, after each frame step's render and outside every
  // lock: waits until the work the render handed to other threads (a MIDI
  // stream's refills and loop restarts) is done, so it takes effect at the
  // same sample on every run.
  virtual void Settle() {}
};

class AudioMixer {
 public:
  static AudioMixer& Instance();

  // Opens the output once: the SDL device, or none on the virtual clock
  // (QUILLMOTH_CLOCK=virtual), where AdvanceFrame drives the mix. Where no
  // device can be opened (no sound card, no driver) the mix runs on a silent
  // device: mixed in real time and dropped (SilentReason says why). Opening
  // again does nothing.
  bool Open();
  // Why the mix runs silently; empty with a device or offline.
  std::string SilentReason() const;
  // Opens without a device: only Render moves the mix (tests).
  void OpenOffline();
  void Close();
  bool IsOpen() const;
  bool HasDevice() const;

  // Mixes `frames` stereo frames into `out` (overwritten), advances the
  // sample clock and writes the QUILLMOTH_WAV dump. For offline use; with
  // a device the device's thread calls it.
  void Render(float* out, size_t frames);
  // On the virtual clock: renders exactly one frame's worth of samples
  // (44100 / fps, the remainder carried). Does nothing with a device.
  void AdvanceFrame(int framesPerSecond);
  // Stereo frames mixed since the mixer was opened.
  std::uint64_t SampleClock() const;

  void AddSource(std::shared_ptr<MixerSource> source);
  void RemoveSource(const MixerSource* source);

  // The lock under which sources are mixed; control calls of sources hold it.
  std::unique_lock<std::mutex> Lock() const { return std::unique_lock<std::mutex>(mutex_); }

  ~AudioMixer();

 private:
  AudioMixer();
  void OpenSilent(const std::string& reason);
  struct Impl;
  mutable std::mutex mutex_;
  std::unique_ptr<Impl> impl_;
};

// The audio gain of a volume in hundredths of a decibel: 10^(v/2000),
// exactly 0 at -10000 and below, 1 at 0 and above.
float GainFromCentibels(long hundredthsOfDecibel);

// Linear interpolation between two neighbouring frames; `frac` in [0, 1).
inline float Lerp(float a, float b, float frac) { return a + (b - a) * frac; }

}  // namespace platform
