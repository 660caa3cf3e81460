// The MIDI file reader and stream player, played offline through a
// recording stand-in of the synth: events at exact sample times, loops,
// stops and damaged files.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "base/log.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/midi_synth.h"
#include "audio_helpers.h"
#include "media/music/midi_player.h"
#include "platform/os/text.h"
#include "platform/audio/winmm_midi.h"
#include "support/game_log.h"
#include "support/temp_dir.h"

using audiotest::InstallRecordingSynth;
using audiotest::MakeSmf;
using audiotest::Render;
using audiotest::SmfTrack;
using audiotest::SynthCall;

namespace {

// At 120 beats a minute and 480 ticks a quarter note, 480 ticks are 22050 samples.
constexpr int kDivision = 480;

class MidiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qmtest::CreateFreshGameLog("Report_Game.txt"));
    synth_ = InstallRecordingSynth();
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    dir_.Write(name, bytes);
    return name;
  }
  std::string Log() const { return dir_.Read("Report_Game.txt"); }
  // Every channel message the synth got, in order, as status | d1 << 8 | d2 << 16.
  std::vector<std::uint32_t> ShortMessages() const {
    std::vector<std::uint32_t> out;
    for (const auto& c : synth_->Calls())
      if (c.kind == SynthCall::Short) out.push_back(c.message);
    return out;
  }

  qmtest::TempDir dir_;
  std::shared_ptr<audiotest::RecordingSynth> synth_;
};

TEST(SmfVarLen, ReadsAndWritesUpToFourBytes) {
  struct Case {
    DWORD value;
    size_t bytes;
  } cases[] = {{0, 1}, {127, 1}, {128, 2}, {16383, 2}, {16384, 3}, {2097151, 3}, {2097152, 4}, {268435455, 4}};
  for (const Case& c : cases) {
    BYTE buf[4];
    ASSERT_EQ(SmfWriteVarLen(buf, c.value), c.bytes);
    DWORD back = 0;
    EXPECT_EQ(SmfReadVarLen(buf, 4, &back), c.bytes);
    EXPECT_EQ(back, c.value);
  }
  BYTE big[4];
  EXPECT_EQ(SmfWriteVarLen(big, 268435456), 0u);
  const BYTE endless[5] = {0x81, 0x82, 0x83, 0x84, 0x05};
  DWORD v = 0;
  EXPECT_EQ(SmfReadVarLen(endless, 5, &v), 0u);
  EXPECT_EQ(SmfReadVarLen(endless, 2, &v), 0u);  // runs out of bytes
}

TEST_F(MidiTest, DamagedFilesAreRefusedWithTheirLine) {
  const std::string good = MakeSmf(0, kDivision, {SmfTrack().NoteOn(0, 0, 60).End(10)});
  auto patched = [&](size_t at, std::initializer_list<int> bytes) {
    std::string s = good;
    size_t i = at;
    for (int b : bytes) s[i++] = static_cast<char>(b);
    return s;
  };
  struct Case {
    const char* name;
    std::string bytes;
    std::string logged;
  } cases[] = {
      {"nothd.mid", "RIFF" + good.substr(4), "Midi nothd.mid Init " + Sjis("標準MIDIでない(4)")},
      {"short.mid", "MTh", "Midi short.mid Init " + Sjis("標準MIDIでない(4)")},
      {"len7.mid", patched(7, {7}), "Midi len7.mid Init " + Sjis("標準MIDIでない(6)")},
      {"fmt2.mid", patched(9, {2}), "Midi fmt2.mid Init " + Sjis("対応フォーマットが2でない")},
      {"fmt3.mid", patched(9, {3}), "Midi fmt3.mid Init " + Sjis("対応フォーマットが0または1でない")},
      {"nomtrk.mid", patched(14, {'X'}), "Midi nomtrk.mid Init " + Sjis("標準MIDIでない(4)")},
      {"notracks.mid", patched(10, {0, 0}), Sjis("標準MIDIでない(tracks)")},
      {"div0.mid", patched(12, {0, 0}), Sjis("標準MIDIでない(division)")},
      {"smpte10.mid", patched(12, {0xF6, 0x28}), Sjis("標準MIDIでない(division)")},  // no such frame rate
      {"smpte0.mid", patched(12, {0xE7, 0}), Sjis("標準MIDIでない(division)")},
      {"pastend.mid", patched(18, {0, 0, 1, 0}), Sjis("標準MIDIでない(track length)")},
      {"cut.mid", good.substr(0, good.size() - 2), Sjis("標準MIDIでない(track length)")},
      {"vlq.mid", MakeSmf(0, kDivision, {SmfTrack().Append({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 1})}),
       Sjis("標準MIDIでない(varlen)")},
      {"nostatus.mid", MakeSmf(0, kDivision, {SmfTrack().Raw(0, {60, 100}).End()}), Sjis("標準MIDIでない(status)")},
      {"twotracks.mid", patched(11, {2}), Sjis("標準MIDIでない(track length)")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cMidiStream stream(Write(c.name, c.bytes).c_str());
    EXPECT_FALSE(stream.HasImage());
    EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
    stream.Play(1);  // nothing happens without an image
  }
  cMidiStream missing("absent.mid");
  EXPECT_FALSE(missing.HasImage());
  EXPECT_NE(Log().find("Midi absent.mid Create " + Sjis("ファイルが開けません")), std::string::npos);
}

TEST_F(MidiTest, ImageMergesTracksByTimeWithStatusOnEveryEvent) {
  // Track 0 is a short conductor track; track 1 uses running status and
  // ends later; both have an event on tick 10.
  SmfTrack conductor;
  conductor.Tempo(0, 500000).Raw(10, {0xB0, 7, 100}).End(0);
  SmfTrack notes;
  notes.Raw(10, {0x91, 60, 64}).Raw(0, {62, 64}).Raw(20, {0xC1, 5}).NoteOff(100, 1, 60).End(5);
  cMidiStream stream(Write("merge.mid", MakeSmf(1, kDivision, {conductor, notes})).c_str());
  ASSERT_TRUE(stream.HasImage());
  const auto& img = stream.Image();
  const std::vector<BYTE> expected = {
      'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, 30,
      0, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // tempo
      10, 0xB0, 7, 100,                       // track 0 first on the shared tick
      0, 0x91, 60, 64,
      0, 0x91, 62, 64,                        // running status written out
      20, 0xC1, 5,
      100, 0x81, 60, 0,
      5, 0xFF, 0x2F, 0x00,                    // at the latest end of all tracks
  };
  EXPECT_EQ(img, expected);
}

// System common and real-time messages have no place in a file, but one
// that holds them plays: each is passed over by its length, its wait kept,
// and a running status goes on after it.
TEST_F(MidiTest, SystemMessagesAreSkippedByTheirLength) {
  const std::string plain =
      MakeSmf(0, kDivision, {SmfTrack().NoteOn(0, 0, 60).NoteOn(20, 0, 62).End(0)});
  cMidiStream expected(Write("plain.mid", plain).c_str());
  ASSERT_TRUE(expected.HasImage());
  const std::vector<std::vector<int>> messages = {
      {0xF1, 0x12}, {0xF2, 0x01, 0x02}, {0xF3, 0x05}, {0xF4}, {0xF5}, {0xF6},
      {0xF8},       {0xF9},             {0xFA},       {0xFB}, {0xFC}, {0xFD}, {0xFE},
  };
  for (const std::vector<int>& m : messages) {
    SCOPED_TRACE(testing::Message() << std::hex << m[0]);
    SmfTrack with;
    with.NoteOn(0, 0, 60).Append({10});
    for (int b : m) with.Append({b});
    with.Append({10, 62, 100}).End(0);  // running status: the note-on of the first event
    cMidiStream stream(Write("system.mid", MakeSmf(0, kDivision, {with})).c_str());
    ASSERT_TRUE(stream.HasImage()) << Log();
    EXPECT_EQ(stream.Image(), expected.Image());
  }
  SmfTrack played;
  played.NoteOn(0, 0, 60).Raw(10, {0xF2, 0x01, 0x02}).NoteOn(10, 0, 62).End(0);
  cMidiPlayer player;
  player.SetPlayerCount(1);
  ASSERT_EQ(player.Play(0, Write("played.mid", MakeSmf(0, kDivision, {played})).c_str(), 0), 1);
  Render(2000);
  EXPECT_EQ(synth_->NoteOnTimes(62), (std::vector<std::uint64_t>{918}));  // 20 ticks
}

// A division in SMPTE time counts frames a second and ticks a frame; the
// tempo plays no part. Each note comes one second in (1.001 s at 29.97).
TEST_F(MidiTest, SmpteDivisionsPlayInRealTime) {
  struct Case {
    int framesByte, ticksPerFrame;
    std::uint32_t ticks;
    std::uint64_t sample;
  } cases[] = {{0xE8, 4, 96, 44100}, {0xE7, 40, 1000, 44100}, {0xE2, 80, 2400, 44100}, {0xE3, 100, 3000, 44144}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.framesByte);
    synth_ = InstallRecordingSynth();
    SmfTrack t;
    t.Tempo(0, 250000).NoteOn(c.ticks, 0, 60).End(0);
    std::string bytes = MakeSmf(0, kDivision, {t});
    bytes[12] = static_cast<char>(c.framesByte);
    bytes[13] = static_cast<char>(c.ticksPerFrame);
    cMidiPlayer player;
    player.SetPlayerCount(1);
    ASSERT_EQ(player.Play(0, Write("smpte.mid", bytes).c_str(), 0), 1) << Log();
    Render(45000, 1024);
    EXPECT_EQ(synth_->NoteOnTimes(60), (std::vector<std::uint64_t>{c.sample}));
  }
}

TEST_F(MidiTest, EventsArriveAtExactSampleTimes) {
  SmfTrack t;
  t.NoteOn(0, 0, 60).NoteOff(480, 0, 60)
      .Meta(240, 0x01, "text")         // skipped; its wait stays with the next note
      .NoteOn(240, 0, 62)              // 960 ticks: 44100
      .Tempo(0, 250000)                // twice as fast from here
      .NoteOn(480, 0, 64)              // + 11025
      .Meta(0, 0x51, std::string("\x01\x02", 2))  // a tempo of another length is skipped
      .NoteOn(480, 0, 65)              // + 11025
      .Raw(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7})  // GM system on
      .Raw(0, {0xF0, 0x03, 0x43, 0x12, 0xF7})              // another system-exclusive message
      .End(7);                                             // + 7 ticks at 250000: 160.78 samples
  cMidiPlayer player;
  player.SetPlayerCount(1);
  ASSERT_EQ(player.Play(0, Write("time.mid", MakeSmf(0, kDivision, {t})).c_str(), 0), 1);
  Render(70000);
  EXPECT_EQ(synth_->NoteOnTimes(60), (std::vector<std::uint64_t>{0}));
  EXPECT_EQ(synth_->NoteOnTimes(62), (std::vector<std::uint64_t>{44100}));
  EXPECT_EQ(synth_->NoteOnTimes(64), (std::vector<std::uint64_t>{55125}));
  EXPECT_EQ(synth_->NoteOnTimes(65), (std::vector<std::uint64_t>{66150}));
  bool reset = false, sysex = false;
  for (const auto& c : synth_->Calls()) {
    if (c.kind == SynthCall::Reset) reset = c.sample == 66150;
    if (c.kind == SynthCall::SysEx) sysex = c.sample == 66150 && c.message == 4;  // F0 43 12 F7
    // The end-of-song marker is never sent on: FF would be a System Reset.
    if (c.kind == SynthCall::Short) EXPECT_NE(c.message & 0xF0, 0xF0u);
  }
  EXPECT_TRUE(reset);
  EXPECT_TRUE(sysex);
}

TEST_F(MidiTest, LongSongRefillsBothBuffersInOrder) {
  // 6000 notes need three buffers and more; every one arrives, in order, on time.
  SmfTrack t;
  for (int i = 0; i < 3000; ++i) t.NoteOn(i ? 4 : 0, 0, 40 + i % 40).NoteOff(4, 0, 40 + i % 40);
  t.End();
  cMidiPlayer player;
  player.SetPlayerCount(1);
  ASSERT_EQ(player.Play(0, Write("long.mid", MakeSmf(0, 96, {t})).c_str(), 0), 1);
  // 4 ticks at 96 a quarter note and 120 a minute: 918.75 samples.
  Render(6000 * 919 + 2000, 512);
  const auto calls = ShortMessages();
  ASSERT_EQ(calls.size(), 6000u);
  std::uint64_t previous = 0;
  int i = 0;
  for (const auto& c : synth_->Calls()) {
    if (c.kind != SynthCall::Short) continue;
    const std::uint64_t expected = static_cast<std::uint64_t>(i) * 4 * 500000 * 44100 / (96 * 1000000ull);
    EXPECT_EQ(c.sample, expected) << i;
    EXPECT_GE(c.sample, previous);
    previous = c.sample;
    if (++i > 6000) break;
  }
  EXPECT_EQ(synth_->SoundingNotes(), 0);
}

TEST_F(MidiTest, SkippedMetaWaitIsCarriedAcrossABufferEdge) {
  // 2000 short events fill a 24000-byte buffer exactly; the text event after
  // them is consumed, and the next note waits for the following buffer.
  SmfTrack t;
  for (int i = 0; i < 1000; ++i) t.NoteOn(0, 0, 50).NoteOff(0, 0, 50);
  t.Meta(100, 0x01, "edge").NoteOn(100, 0, 72).End(0);
  cMidiPlayer player;
  player.SetPlayerCount(1);
  ASSERT_EQ(player.Play(0, Write("edge.mid", MakeSmf(0, kDivision, {t})).c_str(), 0), 1);
  Render(22050);
  // 200 ticks at 480 a quarter note: 9187.5 samples.
  EXPECT_EQ(synth_->NoteOnTimes(72), (std::vector<std::uint64_t>{9187}));
}

TEST_F(MidiTest, LoopRestartsFromTheFirstEvent) {
  SmfTrack t;
  t.NoteOn(0, 0, 60).NoteOff(240, 0, 60).NoteOn(0, 0, 64).NoteOff(240, 0, 64).End(0);  // 22050 samples
  // The song starts again at the very sample it ended on, whatever the
  // mixer's block size: the loop is seamless.
  for (size_t block : {64, 1024, 1152}) {
    SCOPED_TRACE(block);
    synth_ = InstallRecordingSynth();  // its clock from 0
    cMidiPlayer player;
    player.SetPlayerCount(1);
    ASSERT_EQ(player.Play(0, Write("loop.mid", MakeSmf(0, kDivision, {t})).c_str(), 1), 1);
    Render(80000, block);
    EXPECT_EQ(synth_->NoteOnTimes(60), (std::vector<std::uint64_t>{0, 22050, 44100, 66150}));
    EXPECT_EQ(synth_->NoteOnTimes(64), (std::vector<std::uint64_t>{11025, 33075, 55125, 77175}));
  }
}

TEST_F(MidiTest, WithoutLoopTheSongStopsAndRewinds) {
  SmfTrack t;
  t.NoteOn(0, 0, 60).NoteOff(480, 0, 60).End(0);
  cMidiPlayer player;
  player.SetPlayerCount(1);
  ASSERT_EQ(player.Play(0, Write("once.mid", MakeSmf(0, kDivision, {t})).c_str(), 0), 1);
  Render(60000);
  EXPECT_EQ(synth_->NoteOnTimes(60), (std::vector<std::uint64_t>{0}));
  player.Stop(1);   // a pause of a stopped song does nothing
  player.Stop(0);
  synth_->Clear();
  ASSERT_EQ(player.Play(0, "once.mid", 0), 1);  // a new stream: plays from the start
  Render(100);
  EXPECT_EQ(synth_->NoteOnTimes(60).size(), 1u);
}

TEST_F(MidiTest, StopPauseAndPlayLeaveNoNoteSounding) {
  SmfTrack t;
  t.NoteOn(0, 0, 60).NoteOn(0, 1, 48).NoteOff(1920, 0, 60).NoteOff(0, 1, 48).NoteOn(480, 0, 67).NoteOff(480, 0, 67).End(0);
  cMidiStream stream(Write("held.mid", MakeSmf(0, kDivision, {t})).c_str());
  ASSERT_TRUE(stream.HasImage());
  stream.Play(0);
  Render(10000);
  EXPECT_EQ(synth_->SoundingNotes(), 2);
  stream.Stop(1);  // pause: every note released
  EXPECT_EQ(stream.State(), 2);
  EXPECT_EQ(synth_->SoundingNotes(), 0);
  Render(50000);   // nothing moves while paused
  stream.Play(0);  // resumes where it was: 78400 more samples to the note-offs
  Render(150000);
  EXPECT_EQ(synth_->NoteOnTimes(67), (std::vector<std::uint64_t>{60000 + (88200 - 10000) + 22050}));
  EXPECT_EQ(synth_->SoundingNotes(), 0);

  synth_->Clear();
  stream.Stop(0);
  stream.Play(0);
  Render(5000);
  stream.Stop(0);  // a stop in the middle of the held notes
  EXPECT_EQ(stream.State(), 0);
  EXPECT_EQ(synth_->SoundingNotes(), 0);
  stream.Play(0);  // and again from the start, to the end
  Render(200000);
  EXPECT_EQ(synth_->SoundingNotes(), 0);
  EXPECT_EQ(synth_->NoteOnTimes(60).size(), 2u);
}

TEST_F(MidiTest, OverlongSystemExclusiveIsLeftOut) {
  std::vector<std::uint8_t> body(30000, 0x10);
  body.back() = 0xF7;
  SmfTrack t;
  t.NoteOn(0, 0, 60).SysEx(10, body).NoteOn(10, 0, 61).End(0);
  cMidiPlayer player;
  player.SetPlayerCount(1);
  ASSERT_EQ(player.Play(0, Write("sysex.mid", MakeSmf(0, kDivision, {t})).c_str(), 0), 1);
  Render(2000);
  EXPECT_EQ(synth_->NoteOnTimes(61), (std::vector<std::uint64_t>{918}));  // 20 ticks
}

TEST_F(MidiTest, PlayerAcceptsOnlyTheLowerCaseExtension) {
  SmfTrack t;
  t.NoteOn(0, 0, 60).End(10);
  const std::string bytes = MakeSmf(0, kDivision, {t});
  Write("a.MID", bytes);
  Write("b", bytes);
  cMidiPlayer player;
  player.SetPlayerCount(1);
  EXPECT_EQ(player.Play(0, "a.MID", 0), 0);
  EXPECT_EQ(player.Play(0, "b", 0), 0);
  EXPECT_EQ(player.Play(1, "a.MID", 0), 0);       // no such player
  EXPECT_EQ(player.Play(0, "damaged.mid", 0), 0);  // no file
}

TEST_F(MidiTest, ClosedStreamHandleIsRefused) {
  HMIDISTRM h = nullptr;
  UINT device = MIDI_MAPPER;
  ASSERT_EQ(midiStreamOpen(&h, &device, 1, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  char data[64] = {};
  MIDIHDR header{};
  header.lpData = data;
  header.dwBufferLength = sizeof data;
  EXPECT_EQ(midiStreamOut(h, &header, sizeof header), MIDIERR_UNPREPARED);
  ASSERT_EQ(midiOutPrepareHeader(reinterpret_cast<HMIDIOUT>(h), &header, sizeof header), MMSYSERR_NOERROR);
  ASSERT_EQ(midiStreamOut(h, &header, sizeof header), MMSYSERR_NOERROR);
  EXPECT_EQ(midiOutUnprepareHeader(reinterpret_cast<HMIDIOUT>(h), &header, sizeof header), MIDIERR_STILLPLAYING);
  ASSERT_EQ(midiStreamStop(h), MMSYSERR_NOERROR);  // every buffer done before it returns
  EXPECT_EQ(header.dwFlags & (MHDR_INQUEUE | MHDR_DONE), MHDR_DONE);
  // SMPTE divisions of the four frame rates are taken; other codes and no
  // ticks a frame are not.
  for (DWORD division : {0xE728u, 0xE804u, 0xE364u, 0xE250u}) {
    MIDIPROPTIMEDIV smpte{sizeof(MIDIPROPTIMEDIV), division};
    EXPECT_EQ(midiStreamProperty(h, reinterpret_cast<BYTE*>(&smpte), MIDIPROP_SET | MIDIPROP_TIMEDIV),
              MMSYSERR_NOERROR) << division;
  }
  for (DWORD division : {0x8028u, 0xE700u, 0xF628u, 0x10000u}) {
    MIDIPROPTIMEDIV bad{sizeof(MIDIPROPTIMEDIV), division};
    EXPECT_EQ(midiStreamProperty(h, reinterpret_cast<BYTE*>(&bad), MIDIPROP_SET | MIDIPROP_TIMEDIV),
              MMSYSERR_INVALPARAM) << division;
  }
  ASSERT_EQ(midiStreamClose(h), MMSYSERR_NOERROR);
  EXPECT_EQ(midiStreamOut(h, &header, sizeof header), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(midiStreamRestart(h), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(midiStreamClose(h), MMSYSERR_INVALHANDLE);
}

TEST_F(MidiTest, ClosingWhileCallbacksArePendingEndsTheRefillThread) {
  SmfTrack t;
  for (int i = 0; i < 3000; ++i) t.NoteOn(0, 0, 60).NoteOff(1, 0, 60);
  t.End();
  const std::string name = Write("busy.mid", MakeSmf(0, kDivision, {t}));
  for (int round = 0; round < 5; ++round) {
    auto stream = std::make_unique<cMidiStream>(name.c_str());
    stream->Play(1);
    // Mix without waiting for the refill thread, then delete at once.
    std::vector<float> out(2 * 4096);
    platform::AudioMixer::Instance().Render(out.data(), 4096);
    stream.reset();
  }
  Render(64);  // every callback posted was handled (or dropped by a closing stream)
}

}  // namespace

namespace {

std::atomic<int> synthsMade{0};
std::atomic<std::thread::id> synthMadeOn;

// The synth prepared at start-up is made once, on a thread of its own, and
// the first stream (and every one after it) plays on it.
TEST(MidiSynthPreparation, StreamsTakeTheSynthPreparedAhead) {
  platform::SetMidiSynth(nullptr);
  synthsMade = 0;
  platform::SetMidiSynthFactory([]() -> std::unique_ptr<platform::MidiSynth> {
    ++synthsMade;
    synthMadeOn = std::this_thread::get_id();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a soundfont takes its time
    return std::make_unique<audiotest::RecordingSynth>();
  });
  platform::PrepareMidiSynth();
  platform::PrepareMidiSynth();  // already under way: nothing more
  HMIDISTRM first = nullptr, second = nullptr;
  UINT device = MIDI_MAPPER;
  ASSERT_EQ(midiStreamOpen(&first, &device, 1, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  ASSERT_EQ(midiStreamOpen(&second, &device, 1, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  EXPECT_EQ(1, synthsMade.load());
  EXPECT_NE(std::this_thread::get_id(), synthMadeOn.load());
  platform::PrepareMidiSynth();  // one is installed: nothing more
  EXPECT_EQ(1, synthsMade.load());
  EXPECT_EQ(midiStreamClose(first), MMSYSERR_NOERROR);
  EXPECT_EQ(midiStreamClose(second), MMSYSERR_NOERROR);
  platform::SetMidiSynthFactory(nullptr);
  platform::SetMidiSynth(nullptr);
}

}  // namespace
