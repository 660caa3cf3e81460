// The synthesizer behind the MIDI output: FluidSynth with a General MIDI
// soundfont, or a stand-in a test installs. Called on the mixing thread
// with the MIDI device locked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class MidiSynth {
 public:
  virtual ~MidiSynth() = default;
  // A channel message: status in the low byte, then up to two data bytes.
  virtual void ShortMessage(std::uint32_t message) = 0;
  // A system-exclusive message from F0 to F7 inclusive.
  virtual void SysEx(const std::uint8_t* data, size_t length) = 0;
  // GM, GS and XG resets: every controller, program and note back to the start.
  virtual void Reset() = 0;
  // Every note released at once, sustain pedals up, on every channel.
  virtual void AllNotesOff() = 0;
  // Writes `frames` stereo frames at the mix rate into `stereo`.
  virtual void Render(float* stereo, size_t frames) = 0;
};

// The soundfont to use: QUILLMOTH_SOUNDFONT when it names a file, else the
// first of the system's General MIDI soundfonts that exists; empty if none.
std::string FindSoundfont();

// FluidSynth at the mix rate with one fixed gain. Without a soundfont it
// stays silent and the log says why.
std::unique_ptr<MidiSynth> CreateFluidSynth();

// CreateFluidSynth in two steps: what must run on the calling thread runs
// now, the returned step (the synth and its soundfont) on any thread, once.
std::function<std::unique_ptr<MidiSynth>()> BeginFluidSynth();

// Installs the synth of the MIDI output (tests: a recording stand-in), or
// none; a load PrepareMidiSynth started is dropped. Without one, the first
// stream that opens creates FluidSynth (or takes the one PrepareMidiSynth is
// loading, waiting for it if need be).
void SetMidiSynth(std::shared_ptr<MidiSynth> synth);

// Starts loading the synth and its soundfont on a thread of its own, once,
// so that neither start-up nor the first song waits for the whole load.
// Does nothing when a synth is installed or already being loaded.
void PrepareMidiSynth();

// What creates the synth (CreateFluidSynth unless set; tests: a stand-in).
using MidiSynthFactory = std::unique_ptr<MidiSynth> (*)();
void SetMidiSynthFactory(MidiSynthFactory factory);

}  // namespace platform
