// The music manager: slot files, Ogg Vorbis made by the test and played,
// looped and stopped through the mixer, and MIDI through the own player.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "base/attempt_notices.h"
#include "base/log.h"
#include "audio_helpers.h"
#include "media/music/bgm.h"
#include "platform/os/text.h"
#include "support/game_log.h"
#include "support/temp_dir.h"

using audiotest::Render;
using audiotest::Rms;

namespace {

constexpr double kPi = 3.14159265358979323846;

// One second of a 441 Hz tone: exactly 441 periods, so a loop joins smoothly.
std::vector<float> Tone(int rate, int channels, double amplitude) {
  std::vector<float> s;
  for (int i = 0; i < rate; ++i)
    for (int c = 0; c < channels; ++c)
      s.push_back(static_cast<float>(amplitude * std::sin(2 * kPi * 441.0 * i / rate)));
  return s;
}

// The largest |sample| of the left channel in each window; the smallest of those.
float QuietestWindowPeak(const std::vector<float>& out, size_t first, size_t last, size_t window) {
  float quietest = 1.0f;
  for (size_t w = first; w + window <= last; w += window) {
    float peak = 0.0f;
    for (size_t i = w; i < w + window; ++i) peak = std::max(peak, std::fabs(out[2 * i]));
    quietest = std::min(quietest, peak);
  }
  return quietest;
}

class BgmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qmtest::CreateFreshGameLog("Report_Game.txt"));
    std::memcpy(ogg_, BgmOggTable, sizeof ogg_);
    std::memcpy(midi_, BgmMidiTable, sizeof midi_);
    ASSERT_EQ(bgm_.Init(1, ogg_, midi_, kBgmSlotCount), 1);
    synth_ = audiotest::InstallRecordingSynth();
    dir_.Write("tone.ogg", audiotest::MakeOgg(Tone(44100, 2, 0.5), 2, 44100));
  }
  void TearDown() override { bgm_.Release(); }

  qmtest::TempDir dir_;
  BGMOGGENTRY ogg_[kBgmSlotCount];
  BGMMIDIENTRY midi_[kBgmSlotCount];
  cBgm bgm_;
  std::shared_ptr<audiotest::RecordingSynth> synth_;
};

TEST_F(BgmTest, SetFileSortsByExtension) {
  EXPECT_EQ(bgm_.SetFile(1, "bgm\\Field.MID", 80), 1);
  EXPECT_STREQ(midi_[1].file, "bgm\\Field.mid");
  EXPECT_EQ(midi_[1].volume, 80);
  EXPECT_EQ(bgm_.SlotKind(1), 2);

  EXPECT_EQ(bgm_.SetFile(2, "bgm\\Field.Mid", 70), 0);
  EXPECT_STREQ(midi_[2].file, "bgm\\Field.Mid");
  EXPECT_STREQ(ogg_[2].file, "bgm\\Field.Mid");
  EXPECT_EQ(bgm_.SlotKind(2), 0);

  EXPECT_EQ(bgm_.SetFile(3, "bgm\\Town.OGG", 60), 1);
  EXPECT_STREQ(ogg_[3].file, "bgm\\Town.OGG");
  EXPECT_EQ(bgm_.SlotKind(3), 1);

  EXPECT_EQ(bgm_.SetFile(4, "bgm\\NoExtension", 50), 0);
  EXPECT_STREQ(ogg_[4].file, "");
  EXPECT_STREQ(midi_[4].file, "");
  EXPECT_EQ(midi_[4].volume, 0);
}

TEST_F(BgmTest, OggPlaysLoopsWithoutAGapAndStops) {
  ASSERT_EQ(bgm_.SetFile(0, "tone.ogg", 100), 1);
  ASSERT_EQ(bgm_.Play(0, 0, 1, 0, 1), 1);
  EXPECT_EQ(bgm_.PlayingKind(0), 1);
  EXPECT_EQ(bgm_.CurrentSlot(), 0);
  auto out = Render(44100 * 3, 4096);
  EXPECT_NEAR(Rms(out, 0, 44100 * 3, 0), 0.5 / std::sqrt(2.0), 0.02);
  // Every period (100 samples) reaches its peak, across both loop joins too.
  EXPECT_GT(QuietestWindowPeak(out, 0, 44100 * 3, 100), 0.4f);
  float jump = 0.0f;
  for (size_t i = 44100 - 200; i < 44100 + 200; ++i) jump = std::max(jump, std::fabs(out[2 * i + 2] - out[2 * i]));
  EXPECT_LT(jump, 0.06f);  // a sine of this pitch moves at most 0.031 a sample

  bgm_.Stop();
  out = Render(1000);
  EXPECT_EQ(Rms(out, 0, 1000, 0), 0.0);
}

TEST_F(BgmTest, OggWithoutLoopEndsAfterOnePlay) {
  dir_.Write("mono.ogg", audiotest::MakeOgg(Tone(22050, 1, 0.5), 1, 22050));
  ASSERT_EQ(bgm_.SetFile(0, "mono.ogg", 100), 1);
  ASSERT_EQ(bgm_.Play(0, 0, 0, 0, 1), 1);
  auto out = Render(44100 * 2, 4096);
  // 22050 frames at 22050 Hz last one second at the mix rate, on both sides.
  EXPECT_GT(QuietestWindowPeak(out, 0, 44000, 100), 0.4f);
  EXPECT_NEAR(Rms(out, 1000, 40000, 1), Rms(out, 1000, 40000, 0), 1e-6);
  EXPECT_EQ(Rms(out, 44200, 44100 - 200, 0), 0.0);
}

TEST_F(BgmTest, VolumeInPercentAndFullAgainOnTheNextLoad) {
  ASSERT_EQ(bgm_.SetFile(0, "tone.ogg", 50), 1);
  ASSERT_EQ(bgm_.Play(0, 0, 1, 0, 1), 1);
  auto half = Render(8820, 4096);
  EXPECT_NEAR(Rms(half, 0, 8820, 0), 0.25 / std::sqrt(2.0), 0.01);
  ASSERT_EQ(bgm_.SetFile(0, "tone.ogg", 100), 1);
  ASSERT_EQ(bgm_.Play(0, 0, 1, 0, 1), 1);
  auto full = Render(8820, 4096);
  EXPECT_NEAR(Rms(full, 0, 8820, 0), 0.5 / std::sqrt(2.0), 0.01);
}

TEST_F(BgmTest, SameSlotWithoutForceGoesOn) {
  ASSERT_EQ(bgm_.SetFile(2, "tone.ogg", 100), 1);
  ASSERT_EQ(bgm_.Play(0, 2, 0, 0, 1), 1);
  Render(30000, 4096);
  EXPECT_EQ(bgm_.Play(0, 2, 0, 0, 0), 1);  // goes on: ends 14100 frames later
  auto out = Render(20000, 4096);
  EXPECT_EQ(Rms(out, 15000, 5000, 0), 0.0);
  EXPECT_EQ(bgm_.Play(0, 2, 0, 0, 1), 1);  // forced: from the start again
  out = Render(20000, 4096);
  EXPECT_GT(QuietestWindowPeak(out, 0, 20000, 100), 0.4f);
}

// Music names come from the game's data: one that leads out of the game
// folder is not taken, as a name without an extension is not; nothing plays.
TEST_F(BgmTest, MusicOutsideTheGameFolderIsNotRead) {
  dir_.Write("game/bgm/tone.ogg", audiotest::MakeOgg(Tone(44100, 2, 0.5), 2, 44100));
  qmtest::CurrentFolder game("game");
  for (const std::string& name : {std::string("..\\tone.ogg"), dir_.path() + "/tone.ogg"}) {
    EXPECT_EQ(bgm_.SetFile(1, name.c_str(), 100), 0) << name;
    EXPECT_EQ(bgm_.Play(0, 1, 1, 0, 1), 0) << name;
    EXPECT_EQ(bgm_.PlayingKind(0), 0);
  }
  EXPECT_NE(dir_.Read("Report_Game.txt").find("..\\tone.ogg : outside the game folder"), std::string::npos);
  ASSERT_EQ(bgm_.SetFile(1, "bgm\\tone.ogg", 100), 1);
  EXPECT_EQ(bgm_.Play(0, 1, 1, 0, 1), 1);
}

// A flow can ask for the same music on every frame: a request that fails
// writes its line once an attempt, and the attempt's end counts the rest.
TEST_F(BgmTest, ARequestFailingOnEveryFrameIsLoggedOnceWithItsCount) {
  dir_.Write("notmidi.mid", "RIFF and nothing of a MIDI file");
  dir_.Write("notmidi.ogg", "RIFF and nothing of an Ogg file");
  struct Case {
    const char* file;
    std::string line;
  } cases[] = {
      {"..\\far.mid", "..\\far.mid : outside the game folder, not read"},
      {"absent.mid", "Midi absent.mid Create " + Sjis("ファイルが開けません")},
      {"notmidi.mid", "Midi notmidi.mid Init " + Sjis("標準MIDIでない(4)")},
      {"absent.ogg", "Ogg absent.ogg cannot be played; the music is silent"},
      {"notmidi.ogg", "Ogg notmidi.ogg cannot be played; the music is silent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(qmtest::CreateFreshGameLog("Report_Game.txt"));
    for (int frame = 0; frame < 1000; ++frame) {
      bgm_.SetFile(4, c.file, 100);
      EXPECT_EQ(bgm_.Play(0, 4, 1, 0, 1), 0);
    }
    EndAttemptNotices();
    const std::string log = dir_.Read("Report_Game.txt");
    EXPECT_EQ(log, c.line + "\n" + c.line + ": 999 more times this attempt\n");
  }
}

TEST_F(BgmTest, FailuresLeaveNothingPlaying) {
  ASSERT_EQ(bgm_.SetFile(1, "missing.ogg", 100), 1);
  EXPECT_EQ(bgm_.Play(0, 1, 1, 0, 1), 0);
  EXPECT_EQ(bgm_.CurrentSlot(), -1);
  EXPECT_EQ(bgm_.PlayingKind(0), 0);
  // Mixed case: tried as Ogg (the file is none), then refused by the MIDI player.
  audiotest::SmfTrack t;
  t.NoteOn(0, 0, 60).End(480);
  dir_.Write("song.Mid", audiotest::MakeSmf(0, 480, {t}));
  EXPECT_EQ(bgm_.SetFile(3, "song.Mid", 100), 0);
  EXPECT_EQ(bgm_.Play(0, 3, 1, 0, 1), 0);
  EXPECT_EQ(bgm_.CurrentSlot(), -1);
}

TEST_F(BgmTest, MidiTakesTheOwnPlayerAndOggStopsIt) {
  audiotest::SmfTrack t;
  t.NoteOn(0, 0, 60).NoteOff(960, 0, 60).End(0);
  dir_.Write("song.mid", audiotest::MakeSmf(0, 480, {t}));
  ASSERT_EQ(bgm_.SetFile(4, "song.MID", 10), 1);
  ASSERT_EQ(bgm_.Play(0, 4, 1, 0, 1), 1);
  EXPECT_EQ(bgm_.PlayingKind(0), 2);
  Render(4096);
  EXPECT_EQ(synth_->NoteOnTimes(60).size(), 1u);
  EXPECT_EQ(synth_->SoundingNotes(), 1);
  ASSERT_EQ(bgm_.SetFile(0, "tone.ogg", 100), 1);
  ASSERT_EQ(bgm_.Play(0, 0, 1, 0, 1), 1);
  EXPECT_EQ(bgm_.PlayingKind(0), 1);
  EXPECT_EQ(synth_->SoundingNotes(), 0);
  Render(100000, 4096);
  EXPECT_EQ(synth_->NoteOnTimes(60).size(), 1u);  // the MIDI song does not go on
}

TEST_F(BgmTest, NotInitialisedDoesNothing) {
  EXPECT_EQ(bgm_.Release(), 1);
  EXPECT_FALSE(bgm_.IsInitialised());
  EXPECT_EQ(bgm_.SetFile(0, "tone.ogg", 100), 1);
  EXPECT_EQ(bgm_.Play(0, 0, 1, 0, 1), 1);
  auto out = Render(4096);
  EXPECT_EQ(Rms(out, 0, 4096, 0), 0.0);
  bgm_.Stop();
  EXPECT_EQ(bgm_.Release(), 0);
  // Switched on again: the slot files are forgotten until set again.
  ASSERT_EQ(bgm_.Init(1, ogg_, midi_, kBgmSlotCount), 1);
  EXPECT_EQ(bgm_.SlotKind(0), 0);
}

}  // namespace
