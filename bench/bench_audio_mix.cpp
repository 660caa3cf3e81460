// One second of the full mix: 16 looping sound-effect voices (22050 Hz,
// resampled), one looping Ogg Vorbis stream and a MIDI song on FluidSynth.
// The counter share_of_realtime is the CPU time per second of audio.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "media/music/bgm.h"
#include "media/sound/sound.h"
#include "platform/audio/audio_mixer.h"

namespace {

// The encoder is not part of the program: it is looked up at run time to
// write the Ogg file the stream plays.
struct Encoder {
  // Each handle is null when its library is missing. RTLD_GLOBAL makes the symbols of each library
  // visible to the libraries loaded with it. The handles are never closed.
  void* enc = dlopen("libvorbisenc.so.2", RTLD_NOW | RTLD_GLOBAL);
  void* vorbis = dlopen("libvorbis.so.0", RTLD_NOW | RTLD_GLOBAL);
  void* ogg = dlopen("libogg.so.0", RTLD_NOW | RTLD_GLOBAL);
  template <class F>
  F* Get(void* lib, const char* name) {
    // A null handle gives a null function pointer rather than a call into dlsym, so a missing
    // library shows up later as a failed pointer check.
    return lib ? reinterpret_cast<F*>(dlsym(lib, name)) : nullptr;
  }
};

// Declares a local pointer named after the function with a trailing underscore. Its type comes
// from the prototype in vorbisenc.h through decltype, so the header supplies the signatures while
// the function is found at run time.
#define QM_FN(lib, name) auto* name##_ = e.Get<decltype(name)>(e.lib, #name)

std::string MakeOgg(double seconds) {
  Encoder e;
  QM_FN(vorbis, vorbis_info_init);
  QM_FN(enc, vorbis_encode_init_vbr);
  QM_FN(vorbis, vorbis_comment_init);
  QM_FN(vorbis, vorbis_analysis_init);
  QM_FN(vorbis, vorbis_block_init);
  QM_FN(vorbis, vorbis_analysis_headerout);
  QM_FN(vorbis, vorbis_analysis_buffer);
  QM_FN(vorbis, vorbis_analysis_wrote);
  QM_FN(vorbis, vorbis_analysis_blockout);
  QM_FN(vorbis, vorbis_analysis);
  QM_FN(vorbis, vorbis_bitrate_addblock);
  QM_FN(vorbis, vorbis_bitrate_flushpacket);
  QM_FN(ogg, ogg_stream_init);
  QM_FN(ogg, ogg_stream_packetin);
  QM_FN(ogg, ogg_stream_pageout);
  QM_FN(ogg, ogg_stream_flush);
  // When any of these four pointers is null, the empty result makes the benchmark skip with an
  // error.
  if (!vorbis_info_init_ || !vorbis_encode_init_vbr_ || !ogg_stream_flush_ || !vorbis_bitrate_flushpacket_) return {};
  vorbis_info vi;
  vorbis_info_init_(&vi);
  // Stereo at 44100 Hz with variable bitrate quality 0.5.
  vorbis_encode_init_vbr_(&vi, 2, 44100, 0.5f);
  vorbis_comment vc;
  vorbis_comment_init_(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init_(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init_(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init_(&os, 7);
  std::string out;
  // With force set, ogg_stream_flush writes every buffered packet even into a short page.
  // Otherwise ogg_stream_pageout only returns pages that are full.
  auto pages = [&](bool force) {
    ogg_page og;
    while (force ? ogg_stream_flush_(&os, &og) : ogg_stream_pageout_(&os, &og)) {
      out.append(reinterpret_cast<char*>(og.header), static_cast<size_t>(og.header_len));
      out.append(reinterpret_cast<char*>(og.body), static_cast<size_t>(og.body_len));
    }
  };
  ogg_packet h1, h2, h3;
  vorbis_analysis_headerout_(&vd, &vc, &h1, &h2, &h3);
  ogg_stream_packetin_(&os, &h1);
  ogg_stream_packetin_(&os, &h2);
  ogg_stream_packetin_(&os, &h3);
  // The three header packets are flushed onto their own pages before any audio packet goes in.
  pages(true);
  // For 2.0 seconds this is 88200 frames.
  const int frames = static_cast<int>(44100 * seconds);
  for (int done = 0;;) {
    // Frames go in chunks of 1024. For 88200 frames the 87th chunk is 136 frames, and the next
    // pass has n = 0.
    const int n = std::min(1024, frames - done);
    if (n > 0) {
      float** buf = vorbis_analysis_buffer_(&vd, n);
      for (int i = 0; i < n; ++i) {
        const double t = (done + i) / 44100.0;
        // Peaks stay at 0.4 on the left and 0.3 on the right, well inside the range from -1 to 1.
        buf[0][i] = static_cast<float>(0.3 * std::sin(2 * M_PI * 220 * t) + 0.1 * std::sin(2 * M_PI * 1375 * t));
        buf[1][i] = static_cast<float>(0.3 * std::sin(2 * M_PI * 330 * t));
      }
    }
    // Writing 0 frames marks the end of input, so the encoder emits its last blocks on this pass.
    vorbis_analysis_wrote_(&vd, n > 0 ? n : 0);
    // Each ready block is analysed and handed to the bitrate manager. The inner loop then moves
    // every finished packet into the Ogg stream.
    while (vorbis_analysis_blockout_(&vd, &vb) == 1) {
      vorbis_analysis_(&vb, nullptr);
      vorbis_bitrate_addblock_(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket_(&vd, &op)) {
        ogg_stream_packetin_(&os, &op);
        pages(false);
      }
    }
    // The loop stops only after the end-of-input pass, so the final packets have been drained.
    if (n <= 0) break;
    done += n;
  }
  // Forces out the last partial page holding the end of the stream.
  pages(true);
  return out;  // the encoder state is left to the end of the process
}

void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  // If the file cannot be opened nothing is written, and the later load of that path finds no
  // file.
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Appends the low n bytes of v in little-endian order. For example, v = 22050 with n = 4 gives 22
// 56 00 00 in hex.
void Le(std::string& s, unsigned v, int n) {
  for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string NoiseWav() {
  std::string data;
  // A fixed linear congruential seed makes the same noise on every run.
  unsigned x = 12345;
  for (int i = 0; i < 22050; ++i) {
    x = x * 214013 + 2531011;
    // Samples fall in 96..159, around the 8-bit unsigned midpoint of 128.
    data.push_back(static_cast<char>(96 + ((x >> 16) & 63)));
  }
  std::string w = "RIFF";
  // The RIFF size counts everything after its own field. That is 4 bytes of "WAVE", 24 bytes of
  // fmt chunk and 8 bytes of data header, so 36 plus the data.
  Le(w, 36 + static_cast<unsigned>(data.size()), 4);
  w += "WAVEfmt ";
  Le(w, 16, 4);
  // The fmt fields are PCM format, 1 channel, 22050 Hz, 22050 bytes per second, 1-byte frames and
  // 8 bits per sample.
  Le(w, 1, 2);
  Le(w, 1, 2);
  Le(w, 22050, 4);
  Le(w, 22050, 4);
  Le(w, 1, 2);
  Le(w, 8, 2);
  w += "data";
  Le(w, static_cast<unsigned>(data.size()), 4);
  return w + data;
}

// A busy General MIDI song: chords of four notes on two channels every
// eighth note, with controller moves, for four bars, looped.
std::string BusySmf() {
  std::string t;
  auto ev = [&](unsigned delta, std::initializer_list<int> bytes) {
    // Writes the delta as a MIDI variable-length quantity, most significant group first. For
    // example, 240 becomes 81 70 in hex.
    std::string v(1, static_cast<char>(delta & 0x7F));
    while (delta >>= 7) v.insert(v.begin(), static_cast<char>(0x80 | (delta & 0x7F)));
    t += v;
    for (int b : bytes) t.push_back(static_cast<char>(b));
  };
  // Program changes: channel 0 gets program 0, channel 1 gets program 48 and channel 9 gets
  // program 0.
  ev(0, {0xC0, 0});
  ev(0, {0xC1, 48});
  ev(0, {0xC9, 0});
  for (int step = 0; step < 32; ++step) {
    // Evaluates as ((step / 8) * 5) % 12, so the root is 48, 53, 58 and then 51 for each bar of
    // eight steps.
    const int root = 48 + (step / 8) * 5 % 12;
    for (int k : {0, 4, 7, 12}) ev(0, {0x90, root + k, 90});
    for (int k : {0, 7}) ev(0, {0x91, root + 12 + k, 70});
    ev(0, {0x99, step % 2 ? 38 : 36, 100});
    // Controller 10 on channel 0 steps by 8 each eighth note and wraps at 128.
    ev(0, {0xB0, 10, (step * 8) & 127});
    // Only the first note-off carries the 240-tick delta. With 480 ticks per quarter this is an
    // eighth note, and the other note-offs follow at delta 0.
    ev(240, {0x80, root, 0});
    for (int k : {4, 7, 12}) ev(0, {0x80, root + k, 0});
    for (int k : {0, 7}) ev(0, {0x81, root + 12 + k, 0});
  }
  ev(0, {0xFF, 0x2F, 0x00});
  std::string f = "MThd";
  // Header length 6, format 0, one track and a division of 0x01E0, which is 480 ticks per quarter
  // note.
  for (int b : {0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0}) f.push_back(static_cast<char>(b));
  f += "MTrk";
  // The track length is written big-endian in four bytes.
  for (int i = 3; i >= 0; --i) f.push_back(static_cast<char>((t.size() >> (8 * i)) & 0xFF));
  return f + t;
}

void BM_MixOneSecond(benchmark::State& state) {
  // The process id keeps runs that happen at the same time out of each other's directory.
  const std::string dir = "/tmp/qm_bench_audio_" + std::to_string(::getpid());
  std::system(("mkdir -p " + dir).c_str());
  const std::string ogg = MakeOgg(2.0);
  if (ogg.empty()) {
    state.SkipWithError("libvorbisenc could not be loaded");
    return;
  }
  WriteFile(dir + "/music.ogg", ogg);
  WriteFile(dir + "/song.mid", BusySmf());
  WriteFile(dir + "/noise.wav", NoiseWav());

  auto& mixer = platform::AudioMixer::Instance();
  mixer.OpenOffline();
  DS_Init(nullptr, 22050, 8, 1);
  std::vector<DSSOUNDDATA> bank(16, DSSOUNDDATA{});
  for (auto& e : bank) {
    DSLoadSound(&e, (dir + "/noise.wav").c_str(), 1, -600);
    DSPlay(&e, 1);
  }
  BGMOGGENTRY oggTable[kBgmSlotCount];
  BGMMIDIENTRY midiTable[kBgmSlotCount];
  std::copy(std::begin(BgmOggTable), std::end(BgmOggTable), oggTable);
  std::copy(std::begin(BgmMidiTable), std::end(BgmMidiTable), midiTable);
  cBgm bgm;
  bgm.Init(1, oggTable, midiTable, kBgmSlotCount);
  bgm.SetFile(0, (dir + "/music.ogg").c_str(), 100);
  bgm.Play(0, 0, 1, 0, 1);
  // The MIDI song plays on a stream of its own beside the Ogg stream.
  cMidiPlayer midi;
  midi.SetPlayerCount(1);
  midi.Play(0, (dir + "/song.mid").c_str(), 1);

  // Holds two floats per frame for 1024 frames.
  std::vector<float> block(2 * 1024);
  for (auto _ : state) {
    // One iteration renders kMixRate frames in blocks of 1024. When kMixRate is not a multiple of
    // 1024, the last block runs past it by fewer than 1024 frames.
    for (int done = 0; done < platform::kMixRate; done += 1024) {
      mixer.Render(block.data(), 1024);
      benchmark::DoNotOptimize(block.data());
    }
  }
  // kIsRate divides iterations by the measured CPU time, and kInvert turns the result into CPU
  // seconds per iteration. Since each iteration is one second of audio, 0.25 means a quarter of
  // real time.
  state.counters["share_of_realtime"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

  // Teardown runs in reverse order of setup, and DS_Release comes only after every voice is
  // released.
  midi.Clear();
  bgm.Release();
  for (auto& e : bank) DSReleaseSound(&e);
  DS_Release();
  std::system(("rm -rf " + dir).c_str());
}
// Process CPU time also counts work on the process's other threads.
BENCHMARK(BM_MixOneSecond)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
