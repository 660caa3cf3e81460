// Helpers of the audio tests: files written by code (WAV, Standard MIDI,
// Ogg Vorbis), a recording stand-in of the synth, and offline rendering
// that waits for the MIDI refill thread between blocks.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/midi_synth.h"

namespace audiotest {

// A WAV file: RIFF "WAVE", a "fmt " chunk of fmtSize bytes, a "data" chunk.
struct WavSpec {
  std::uint16_t tag = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 8;
  std::uint32_t fmtSize = 16;
  std::string data;
  bool riff = true;
  bool withData = true;
  std::int64_t dataSizeOverride = -1;  // the recorded size, when it lies
};
std::string MakeWav(const WavSpec& spec);

// A Standard MIDI File track: events appended with their delta in ticks.
class SmfTrack {
 public:
  SmfTrack& Raw(std::uint32_t delta, std::initializer_list<int> bytes);
  // Bytes as they stand, without a delta before them.
  SmfTrack& Append(std::initializer_list<int> bytes);
  SmfTrack& NoteOn(std::uint32_t delta, int channel, int key, int velocity = 100);
  SmfTrack& NoteOff(std::uint32_t delta, int channel, int key);
  SmfTrack& Tempo(std::uint32_t delta, std::uint32_t microsecondsPerQuarter);
  SmfTrack& Meta(std::uint32_t delta, int type, const std::string& data);
  SmfTrack& SysEx(std::uint32_t delta, const std::vector<std::uint8_t>& bodyWithF7);
  SmfTrack& End(std::uint32_t delta = 0);
  const std::string& Bytes() const { return bytes_; }

 private:
  void Delta(std::uint32_t delta);
  std::string bytes_;
};
std::string VarLen(std::uint32_t value);
std::string MakeSmf(int format, int division, const std::vector<SmfTrack>& tracks);

// One call the synth received, at the sample it was rendered at.
struct SynthCall {
  enum Kind { Short, SysEx, Reset, AllNotesOff } kind;
  std::uint64_t sample;
  std::uint32_t message;  // Short: status | d1 << 8 | d2 << 16
};

class RecordingSynth : public platform::MidiSynth {
 public:
  void ShortMessage(std::uint32_t message) override;
  void SysEx(const std::uint8_t* data, size_t length) override;
  void Reset() override;
  void AllNotesOff() override;
  void Render(float* stereo, size_t frames) override;

  std::vector<SynthCall> Calls() const;
  // Sample times of the note-ons (velocity above 0) of one key.
  std::vector<std::uint64_t> NoteOnTimes(int key) const;
  // Notes still sounding after every call so far (note-ons not released by
  // a note-off or an all-notes-off).
  int SoundingNotes() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<SynthCall> calls_;
  std::uint64_t clock_ = 0;
};

// Installs a fresh recording synth as the MIDI output and returns it.
std::shared_ptr<RecordingSynth> InstallRecordingSynth();

// Renders frames offline in blocks of `block`, waiting after each block
// until the MIDI refill threads have handled every position callback.
std::vector<float> Render(size_t frames, size_t block = 64);

// An Ogg Vorbis file of the given interleaved samples.
std::string MakeOgg(const std::vector<float>& interleaved, int channels, int rate);

double Rms(const std::vector<float>& stereo, size_t firstFrame, size_t frames, int channel);

}  // namespace audiotest
