// Real output: a tune played on FluidSynth through the music manager is
// audible and has its pitch; the WAV dump holds what was mixed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/log.h"
#include "audio_helpers.h"
#include "media/music/bgm.h"
#include "platform/audio/midi_synth.h"
#include "platform/audio/wav_dump.h"
#include "support/temp_dir.h"

namespace {

// The strength of one frequency in the left channel (Goertzel).
double Power(const std::vector<float>& stereo, size_t first, size_t frames, double hz) {
  const double w = 2 * 3.14159265358979323846 * hz / 44100.0;
  const double k = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (size_t i = first; i < first + frames; ++i) {
    const double s0 = stereo[2 * i] + k * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return (s1 * s1 + s2 * s2 - k * s1 * s2) / (static_cast<double>(frames) * frames);
}

TEST(RenderTest, FluidSynthPlaysTheTitleTuneAudibly) {
  if (platform::FindSoundfont().empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
  qmtest::TempDir dir;
  ASSERT_TRUE(CreateGameLog("Report_Game.txt"));
  platform::SetMidiSynth(platform::CreateFluidSynth());
  // A flute (program 73) holding A4 (440 Hz) for two seconds, then E5 (659 Hz).
  audiotest::SmfTrack t;
  t.Raw(0, {0xC0, 73}).NoteOn(0, 0, 69, 110).NoteOff(1920, 0, 69).NoteOn(0, 0, 76, 110).NoteOff(960, 0, 76).End(240);
  dir.Write("title.mid", audiotest::MakeSmf(0, 480, {t}));
  BGMOGGENTRY ogg[kBgmSlotCount];
  BGMMIDIENTRY midi[kBgmSlotCount];
  std::memcpy(ogg, BgmOggTable, sizeof ogg);
  std::memcpy(midi, BgmMidiTable, sizeof midi);
  cBgm bgm;
  ASSERT_EQ(bgm.Init(1, ogg, midi, kBgmSlotCount), 1);
  ASSERT_EQ(bgm.SetFile(0, "title.mid", 100), 1);
  ASSERT_EQ(bgm.Play(0, 0, 1, 0, 1), 1);
  auto out = audiotest::Render(44100 * 3, 1024);
  bgm.Release();
  platform::SetMidiSynth(nullptr);
  EXPECT_NE(dir.Read("Report_Game.txt").find("MIDI: soundfont "), std::string::npos);

  const double level = audiotest::Rms(out, 22050, 44100, 0);
  EXPECT_GT(level, 0.01);
  EXPECT_LT(level, 0.7);
  // A4 stands out in the first two seconds, E5 in the third.
  EXPECT_GT(Power(out, 22050, 44100, 440), 20 * Power(out, 22050, 44100, 587));
  EXPECT_GT(Power(out, 44100 * 2 + 4410, 30000, 659), 20 * Power(out, 44100 * 2 + 4410, 30000, 440));

  if (const char* keep = std::getenv("QM_KEEP_WAV")) {  // for listening to its figures by hand
    platform::WavDump dump;
    ASSERT_TRUE(dump.Open(keep, 44100));
    dump.Write(out.data(), out.size() / 2);
  }
}

TEST(RenderTest, WavDumpHoldsTheMixInSixteenBits) {
  qmtest::TempDir dir;
  {
    platform::WavDump dump;
    ASSERT_TRUE(dump.Open(dir.path() + "/out.wav", 44100));
    const float block[6] = {0.5f, -0.5f, 1.5f, -1.5f, 0.0f, 0.25f};
    dump.Write(block, 3);
    dump.Write(block, 1);
  }
  const std::string wav = dir.Read("out.wav");
  ASSERT_EQ(wav.size(), 44u + 16u);
  auto le32 = [&](size_t at) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(wav[at])) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(wav[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(wav[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(wav[at + 3])) << 24;
  };
  auto sample = [&](size_t i) {
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(wav[44 + 2 * i]) |
                                     static_cast<std::uint8_t>(wav[45 + 2 * i]) << 8);
  };
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(le32(4), 36u + 16u);
  EXPECT_EQ(le32(24), 44100u);
  EXPECT_EQ(le32(40), 16u);
  EXPECT_EQ(sample(0), 16384);   // 0.5 * 32767 rounded
  EXPECT_EQ(sample(1), -16384);
  EXPECT_EQ(sample(2), 32767);   // clipped
  EXPECT_EQ(sample(3), -32767);
  EXPECT_EQ(sample(5), 8192);
}

}  // namespace
