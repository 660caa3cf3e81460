/*
 * Builds byte images of WAV, Standard MIDI and Ogg Vorbis files for the audio tests, records what
 * the MIDI synth is sent, and renders the mixer offline. A global test environment opens the mixer
 * offline before the first test. RecordingSynth stamps each call with a sample clock that only its
 * Render advances, so the recorded times are positions in the rendered output. Render drives the
 * mixer block by block and, after each block, waits until every MIDI position callback posted so
 * far has been handled, so the synth's calls line up with the rendered output.
 */
#include "audio_helpers.h"

#include <vorbis/vorbisenc.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "media/music/midi_stream.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/winmm_midi.h"

namespace audiotest {
namespace {

// Appends the low n bytes of v, least significant first; for example, Le(s, 0x1234, 2) appends
// 0x34 0x12. Be below writes most significant first, as the MIDI file headers need.
void Le(std::string& s, std::uint32_t v, int n) {
  for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Be(std::string& s, std::uint32_t v, int n) {
  for (int i = n - 1; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Every test binary mixes offline: nothing may open a real device.
struct OfflineMixer : ::testing::Environment {
  void SetUp() override { platform::AudioMixer::Instance().OpenOffline(); }
};
// Registered during static initialisation; gtest takes ownership of the environment and runs its
// SetUp before any test.
const auto* const offlineMixer = ::testing::AddGlobalTestEnvironment(new OfflineMixer);

}  // namespace

// The byte rate is rate * align, where align is channels * bits / 8; for example, 2 channels of 16
// bits at 22050 Hz give align 4 and a byte rate of 88200.
std::string MakeWav(const WavSpec& w) {
  std::string fmt;
  Le(fmt, w.tag, 2);
  Le(fmt, w.channels, 2);
  Le(fmt, w.rate, 4);
  const std::uint32_t align = w.channels * w.bits / 8;
  Le(fmt, w.rate * align, 4);
  Le(fmt, align, 2);
  Le(fmt, w.bits, 2);
  // Pads with zeros or cuts the fields to fmtSize, so fmt chunks that are longer or shorter than
  // 16 bytes can be written.
  fmt.resize(w.fmtSize, '\0');
  // With riff false, the magic words become RIFX and AVI while every size stays little-endian.
  std::string body = w.riff ? "WAVE" : "AVI ";
  body += "fmt ";
  Le(body, w.fmtSize, 4);
  body += fmt;
  // RIFF chunks are word-aligned, so an odd fmt chunk gets one pad byte that its recorded size
  // does not count.
  if (w.fmtSize & 1) body.push_back('\0');
  if (w.withData) {
    body += "data";
    // A non-negative override writes a size that differs from the bytes actually appended after
    // it.
    Le(body, w.dataSizeOverride >= 0 ? static_cast<std::uint32_t>(w.dataSizeOverride)
                                     : static_cast<std::uint32_t>(w.data.size()), 4);
    body += w.data;
  }
  std::string file = w.riff ? "RIFF" : "RIFX";
  // The RIFF size counts everything after its own 8-byte header.
  Le(file, static_cast<std::uint32_t>(body.size()), 4);
  return file + body;
}

// Writes a MIDI variable-length number: 7 bits per byte, most significant group first, with 0x80
// set on every byte but the last. For example, 480 (0x1E0) gives 0x83 0x60, and 0 gives a single
// 0x00.
std::string VarLen(std::uint32_t v) {
  std::string out(1, static_cast<char>(v & 0x7F));
  while (v >>= 7) out.insert(out.begin(), static_cast<char>(0x80 | (v & 0x7F)));
  return out;
}

void SmfTrack::Delta(std::uint32_t delta) { bytes_ += VarLen(delta); }

SmfTrack& SmfTrack::Raw(std::uint32_t delta, std::initializer_list<int> bytes) {
  Delta(delta);
  for (int b : bytes) bytes_.push_back(static_cast<char>(b));
  return *this;
}
// No delta is written, so the bytes continue the previous event, for example as running-status
// data.
SmfTrack& SmfTrack::Append(std::initializer_list<int> bytes) {
  for (int b : bytes) bytes_.push_back(static_cast<char>(b));
  return *this;
}
SmfTrack& SmfTrack::NoteOn(std::uint32_t delta, int channel, int key, int velocity) {
  // The channel is ORed into the status byte without masking, so it must lie in 0..15.
  return Raw(delta, {0x90 | channel, key, velocity});
}
SmfTrack& SmfTrack::NoteOff(std::uint32_t delta, int channel, int key) {
  return Raw(delta, {0x80 | channel, key, 0});
}
SmfTrack& SmfTrack::Tempo(std::uint32_t delta, std::uint32_t t) {
  // Meta event FF 51 03 followed by 24 bits of microseconds per quarter, big-endian; for example,
  // 500000 gives 07 A1 20. Any bits above 24 are dropped.
  return Raw(delta, {0xFF, 0x51, 0x03, static_cast<int>(t >> 16) & 0xFF, static_cast<int>(t >> 8) & 0xFF,
                     static_cast<int>(t) & 0xFF});
}
SmfTrack& SmfTrack::Meta(std::uint32_t delta, int type, const std::string& data) {
  Delta(delta);
  bytes_.push_back(static_cast<char>(0xFF));
  bytes_.push_back(static_cast<char>(type));
  bytes_ += VarLen(static_cast<std::uint32_t>(data.size()));
  bytes_ += data;
  return *this;
}
// The length covers the whole body, so a closing F7 must already be in it.
SmfTrack& SmfTrack::SysEx(std::uint32_t delta, const std::vector<std::uint8_t>& body) {
  Delta(delta);
  bytes_.push_back(static_cast<char>(0xF0));
  bytes_ += VarLen(static_cast<std::uint32_t>(body.size()));
  bytes_.append(body.begin(), body.end());
  return *this;
}
SmfTrack& SmfTrack::End(std::uint32_t delta) { return Raw(delta, {0xFF, 0x2F, 0x00}); }

// The header chunk length is always 6; format, track count and division are 16-bit big-endian.
// Each track goes into an MTrk chunk with a 32-bit length, and no end-of-track event is added to
// it.
std::string MakeSmf(int format, int division, const std::vector<SmfTrack>& tracks) {
  std::string out = "MThd";
  Be(out, 6, 4);
  Be(out, static_cast<std::uint32_t>(format), 2);
  Be(out, static_cast<std::uint32_t>(tracks.size()), 2);
  Be(out, static_cast<std::uint32_t>(division), 2);
  for (const auto& t : tracks) {
    out += "MTrk";
    Be(out, static_cast<std::uint32_t>(t.Bytes().size()), 4);
    out += t.Bytes();
  }
  return out;
}

// Every recorder locks the mutex because the mixer and refill threads call in while the test
// thread reads Calls().
void RecordingSynth::ShortMessage(std::uint32_t message) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back({SynthCall::Short, clock_, message});
}
void RecordingSynth::SysEx(const std::uint8_t*, size_t length) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back({SynthCall::SysEx, clock_, static_cast<std::uint32_t>(length)});
}
void RecordingSynth::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back({SynthCall::Reset, clock_, 0});
}
void RecordingSynth::AllNotesOff() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back({SynthCall::AllNotesOff, clock_, 0});
}
// Writes silence and advances the clock, so a call's sample is the number of frames rendered
// before it arrived.
void RecordingSynth::Render(float* stereo, size_t frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::fill(stereo, stereo + frames * 2, 0.0f);
  clock_ += frames;
}
// Returns a copy taken under the lock, so callers iterate without holding it.
std::vector<SynthCall> RecordingSynth::Calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}
// The clock is kept, so later stamps continue from the frames already rendered.
void RecordingSynth::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
}

std::vector<std::uint64_t> RecordingSynth::NoteOnTimes(int key) const {
  std::vector<std::uint64_t> times;
  for (const auto& c : Calls()) {
    if (c.kind != SynthCall::Short) continue;
    // A note-on with velocity 0 counts as a release and is skipped; for example, 0x643C90 is
    // channel 0, key 60, velocity 100.
    if ((c.message & 0xF0) == 0x90 && static_cast<int>((c.message >> 8) & 0x7F) == key && ((c.message >> 16) & 0x7F))
      times.push_back(c.sample);
  }
  return times;
}

int RecordingSynth::SoundingNotes() const {
  // A multiset, so a key struck twice on one channel needs two releases. A release of a key that
  // is not sounding is ignored, and a reset or all-notes-off clears every note.
  std::multiset<std::pair<int, int>> sounding;  // channel, key
  for (const auto& c : Calls()) {
    if (c.kind == SynthCall::AllNotesOff || c.kind == SynthCall::Reset) {
      sounding.clear();
      continue;
    }
    if (c.kind != SynthCall::Short) continue;
    const int status = static_cast<int>(c.message & 0xF0);
    const int channel = static_cast<int>(c.message & 0x0F);
    const int key = static_cast<int>((c.message >> 8) & 0x7F);
    const int velocity = static_cast<int>((c.message >> 16) & 0x7F);
    if (status == 0x90 && velocity > 0) {
      sounding.insert({channel, key});
    } else if (status == 0x80 || status == 0x90) {
      auto it = sounding.find({channel, key});
      if (it != sounding.end()) sounding.erase(it);
    }
  }
  return static_cast<int>(sounding.size());
}

std::shared_ptr<RecordingSynth> InstallRecordingSynth() {
  auto synth = std::make_shared<RecordingSynth>();
  // The synth is shared, so the returned pointer lets the test inspect the same recorder the MIDI
  // output writes to.
  platform::SetMidiSynth(synth);
  return synth;
}

std::vector<float> Render(size_t frames, size_t block) {
  std::vector<float> out(frames * 2);
  auto& mixer = platform::AudioMixer::Instance();
  for (size_t done = 0; done < frames;) {
    size_t n = std::min(block, frames - done);
    mixer.Render(out.data() + done * 2, n);
    done += n;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Without this wait, events that the refill thread queues for the block just rendered could
    // reach the synth only after later blocks. On the 10-second timeout the test fails and the
    // frames not yet rendered stay zero.
    while (cMidiStream::PositionCallbacksHandled() < platform::MidiPositionCallbacksPosted()) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the refill thread did not handle its callbacks";
        return out;
      }
      std::this_thread::yield();
    }
  }
  return out;
}

std::string MakeOgg(const std::vector<float>& samples, int channels, int rate) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  // A failed init is recorded as a test failure, but encoding still goes on.
  EXPECT_EQ(vorbis_encode_init_vbr(&vi, channels, rate, 0.6f), 0);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);
  std::string out;
  auto flushPages = [&](bool force) {
    ogg_page og;
    while (force ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
      out.append(reinterpret_cast<char*>(og.header), static_cast<size_t>(og.header_len));
      out.append(reinterpret_cast<char*>(og.body), static_cast<size_t>(og.body_len));
    }
  };
  ogg_packet header, comment, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comment);
  ogg_stream_packetin(&os, &code);
  // The three Vorbis header packets are forced out on their own pages before any audio page.
  flushPages(true);
  // Integer division: trailing samples that do not fill a frame are dropped.
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  // The extra pass with done == frames calls vorbis_analysis_wrote with 0 to mark the end, so the
  // encoder drains its last blocks; the break ends the loop after it.
  for (size_t done = 0; done <= frames;) {
    const size_t n = std::min<size_t>(1024, frames - done);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(done + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        flushPages(false);
      }
    }
    if (n == 0) break;
    done += n;
  }
  // Forces out the last partial page; the states are then cleared in the reverse order of their
  // initialisation.
  flushPages(true);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// channel 0 is left and 1 is right; zero frames give 0, and first + frames must stay inside the
// buffer. A sine of amplitude 0.5 gives about 0.354.
double Rms(const std::vector<float>& stereo, size_t first, size_t frames, int channel) {
  double sum = 0;
  for (size_t i = first; i < first + frames; ++i) {
    const double v = stereo[i * 2 + static_cast<size_t>(channel)];
    sum += v * v;
  }
  return frames ? std::sqrt(sum / static_cast<double>(frames)) : 0.0;
}

}  // namespace audiotest
