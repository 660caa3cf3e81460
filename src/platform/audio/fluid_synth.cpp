/*
 * Puts FluidSynth behind the MidiSynth interface, rendering at the mixer's 44100 Hz.
 * NewFluidSettings makes the settings on the calling thread, while the synth itself may be built
 * later elsewhere: BeginFluidSynth returns a closure that does that, and CreateFluidSynth does
 * both at once. On each setup failure the constructor posts a notice and stops.
 */
#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/os/diagnostics.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/midi_synth.h"

namespace platform {
namespace {

// One gain for every song: the player has no music volume of its own.
constexpr double kSynthGain = 0.5;

// These are searched in this order after QUILLMOTH_SOUNDFONT, and the first that opens wins.
const char* const kSystemSoundfonts[] = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

bool IsFile(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// Runs once per process. Null log functions for every level keep FluidSynth from printing.
void QuietFluidLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, nullptr, nullptr);
  });
}

class FluidMidiSynth : public MidiSynth {
 public:
  // Takes the settings made by NewFluidSettings, on whichever thread.
  explicit FluidMidiSynth(fluid_settings_t* settings) : settings_(settings) {
    if (!settings_) return;
    fluid_settings_setnum(settings_, "synth.sample-rate", kMixRate);
    fluid_settings_setnum(settings_, "synth.gain", kSynthGain);
    fluid_settings_setint(settings_, "synth.threadsafe-api", 0);  // the device lock serialises calls
    synth_ = new_fluid_synth(settings_);
    if (!synth_) {
      platform::Notice("MIDI: FluidSynth could not start; MIDI is silent");
      return;
    }
    std::string font = FindSoundfont();
    if (font.empty()) {
      platform::Notice("MIDI: no soundfont (QUILLMOTH_SOUNDFONT or /usr/share/sounds/sf2/FluidR3_GM.sf2, "
              "TimGM6mb.sf2, default-GM.sf2); MIDI is silent");
      return;
    }
    if (fluid_synth_sfload(synth_, font.c_str(), 1) == FLUID_FAILED) {
      platform::Notice("MIDI: soundfont %s could not be loaded; MIDI is silent", font.c_str());
      return;
    }
    platform::Notice("MIDI: soundfont %s", font.c_str());
  }

  ~FluidMidiSynth() override {
    if (synth_) delete_fluid_synth(synth_);
    // The settings are owned from construction on and are freed after the synth, even when the
    // synth never started.
    if (settings_) delete_fluid_settings(settings_);
  }

  void ShortMessage(std::uint32_t m) override {
    if (!synth_) return;
    // A packed short message has the status in the low byte and the data bytes in the next two,
    // masked to 7 bits. For example, 0x00403C90 is note on, channel 0, key 0x3C, velocity 0x40.
    const int status = static_cast<int>(m & 0xFF);
    const int chan = status & 0x0F;
    const int d1 = static_cast<int>((m >> 8) & 0x7F);
    const int d2 = static_cast<int>((m >> 16) & 0x7F);
    switch (status & 0xF0) {
      case 0x80: fluid_synth_noteoff(synth_, chan, d1); break;
      case 0x90:
        if (d2 == 0) fluid_synth_noteoff(synth_, chan, d1);
        else fluid_synth_noteon(synth_, chan, d1, d2);
        break;
      case 0xA0: fluid_synth_key_pressure(synth_, chan, d1, d2); break;
      case 0xB0: fluid_synth_cc(synth_, chan, d1, d2); break;
      case 0xC0: fluid_synth_program_change(synth_, chan, d1); break;
      case 0xD0: fluid_synth_channel_pressure(synth_, chan, d1); break;
      // The 14-bit bend joins both data bytes, low byte first: d1 0 and d2 0x40 give 0x2000, the
      // centre.
      case 0xE0: fluid_synth_pitch_bend(synth_, chan, d1 | (d2 << 7)); break;
      default: break;
    }
  }

  void SysEx(const std::uint8_t* data, size_t length) override {
    // A message shorter than F0, one byte, F7 carries nothing to send.
    if (!synth_ || length < 3) return;
    // FluidSynth takes the message without its F0 and F7.
    fluid_synth_sysex(synth_, reinterpret_cast<const char*>(data + 1), static_cast<int>(length - 2), nullptr,
                      nullptr, nullptr, 0);
  }

  void Reset() override {
    if (synth_) fluid_synth_system_reset(synth_);
  }

  void AllNotesOff() override {
    if (!synth_) return;
    // Controller 64 (sustain) is released on all 16 channels first, so held notes do not keep
    // sounding; -1 then turns off the notes on every channel.
    for (int chan = 0; chan < 16; ++chan) fluid_synth_cc(synth_, chan, 64, 0);
    fluid_synth_all_notes_off(synth_, -1);
  }

  void Render(float* stereo, size_t frames) override {
    if (!synth_) {
      std::fill(stereo, stereo + frames * 2, 0.0f);
      return;
    }
    // Output is interleaved, with left at even and right at odd indexes, both at stride 2. The
    // buffer is overwritten, not added to.
    fluid_synth_write_float(synth_, static_cast<int>(frames), stereo, 0, 2, stereo, 1, 2);
  }

 private:
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
};

// FluidSynth's settings register its audio drivers, which asks SDL's audio
// about its devices: not safe beside a thread that opens the sound device,
// so they are made on the thread that asks for the synth.
fluid_settings_t* NewFluidSettings() {
  QuietFluidLog();
  return new_fluid_settings();
}

}  // namespace

std::string FindSoundfont() {
  // An empty QUILLMOTH_SOUNDFONT counts as unset. One that does not open is reported, and the
  // system list is tried next.
  if (const char* env = std::getenv("QUILLMOTH_SOUNDFONT"); env && *env) {
    if (IsFile(env)) return env;
    platform::Notice("MIDI: QUILLMOTH_SOUNDFONT %s is not a file", env);
  }
  for (const char* path : kSystemSoundfonts)
    if (IsFile(path)) return path;
  return std::string();
}

std::unique_ptr<MidiSynth> CreateFluidSynth() { return std::make_unique<FluidMidiSynth>(NewFluidSettings()); }

std::function<std::unique_ptr<MidiSynth>()> BeginFluidSynth() {
  // The settings are made now, on this thread. The returned closure builds the synth, which takes
  // them over, on whatever thread it runs.
  fluid_settings_t* settings = NewFluidSettings();
  return [settings]() -> std::unique_ptr<MidiSynth> { return std::make_unique<FluidMidiSynth>(settings); };
}

}  // namespace platform
