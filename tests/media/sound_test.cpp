// Sound effects: WAV files good and damaged, the bank's copies and volumes,
// the cursor sound, and what the mixer makes of it all.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <list>
#include <string>
#include <thread>
#include <vector>

#include "base/attempt_notices.h"
#include "base/log.h"
#include "audio_helpers.h"
#include "media/sound/sound.h"
#include "platform/audio/audio_mixer.h"
#include "platform/os/text.h"
#include "support/game_log.h"
#include "support/temp_dir.h"

using audiotest::MakeWav;
using audiotest::WavSpec;

namespace {

// Makes 8-bit sample data where 128 is the midpoint, so 192 gives +0.5 and 200 a little more.
std::string Bytes8(size_t n, std::uint8_t value) { return std::string(n, static_cast<char>(value)); }

// Interleaved 16-bit frames, left then right, four bytes a frame; 16384 becomes the bytes 0x00
// 0x40.
std::string Bytes16(size_t frames, std::int16_t left, std::int16_t right) {
  std::string s;
  for (size_t i = 0; i < frames; ++i)
    for (std::int16_t v : {left, right}) {
      // Low byte first, as WAV data is stored; -1 becomes 0xFF 0xFF through the masks.
      s.push_back(static_cast<char>(v & 0xFF));
      s.push_back(static_cast<char>((v >> 8) & 0xFF));
    }
  return s;
}

// Each test starts the sound layer on a fresh log, and TearDown releases every entry that went
// through Load, stops the layer, then empties the global bank and table.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qmtest::CreateFreshGameLog("Report_Game.txt"));
    // 22050 Hz, 8 bits, mono is the primary format that EightBitMonoAtAnotherRateIsResampled reads
    // back unchanged.
    ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
  }
  void TearDown() override {
    // Entries are released while the layer is still running, then the layer itself.
    for (auto& e : entries_) DSReleaseSound(&e);
    DS_Release();
    SoundBank.clear();
    SoundInfoTable.clear();
  }
  // Empty bytes writes no file, so a name can be tried missing or as written earlier; lastLoad_
  // keeps the loader's result.
  DSSOUNDDATA* Load(const std::string& name, const std::string& bytes, int copies = 1, int volume = 0) {
    if (!bytes.empty()) dir_.Write(name, bytes);
    // A std::list never moves its elements on push_back, so pointers handed out by earlier calls
    // stay valid.
    entries_.push_back(DSSOUNDDATA{});
    DSSOUNDDATA* e = &entries_.back();
    lastLoad_ = DSLoadSound(e, name.c_str(), copies, volume);
    return e;
  }
  std::string Log() const { return dir_.Read("Report_Game.txt"); }
  // The global bank of `entries` entries, all of one short file, loaded.
  void LoadGlobalBank(const char* file, int entries, int copies) {
    WavSpec w;
    w.data = Bytes8(64, 200);
    dir_.Write(file, MakeWav(w));
    SoundBank.assign(static_cast<size_t>(entries), DSSOUNDDATA{});
    SoundInfoTable.assign(static_cast<size_t>(entries), DSSOUNDINFO{});
    for (auto& info : SoundInfoTable) {
      // snprintf bounds the name to MAX_PATH and always ends it with a null.
      std::snprintf(info.file, MAX_PATH, "%s", file);
      info.copies = copies;
    }
    DSCreate(&SoundBank, &SoundInfoTable, 0);
  }

  qmtest::TempDir dir_;
  std::list<DSSOUNDDATA> entries_;
  bool lastLoad_ = false;
};

TEST_F(SoundTest, WaveFilesGoodAndDamaged) {
  const std::string invalid = Sjis("不正なファイルです。");
  const std::string unsupported = Sjis("対応していない形式か");
  const std::string notPcm = Sjis("PCM形式以外の形式です。");
  struct Case {
    const char* name;
    WavSpec spec;
    bool loads;
    // When empty and the file loads, the whole log must stay empty.
    std::string logged;  // empty: no reader message
  };
  WavSpec plain;
  plain.data = Bytes8(100, 128);
  WavSpec fmt18 = plain;
  fmt18.fmtSize = 18;
  WavSpec fmt20 = plain;
  fmt20.fmtSize = 20;
  WavSpec floatTag = plain;
  floatTag.tag = 3;
  WavSpec noRiff = plain;
  noRiff.riff = false;
  WavSpec noData = plain;
  noData.withData = false;
  WavSpec emptyData = plain;
  emptyData.data.clear();
  // The data chunk claims 0xFFFFFFF0 bytes but holds 100; the case still expects a load.
  WavSpec lyingSize = plain;  // claims 4 GB, holds 100 bytes
  lyingSize.dataSizeOverride = 0xFFFFFFF0;
  WavSpec threeChannels = plain;  // refused by the device, not the reader
  threeChannels.channels = 3;
  WavSpec stereo16 = plain;
  stereo16.channels = 2;
  stereo16.bits = 16;
  stereo16.rate = 44100;
  stereo16.data = Bytes16(10, 1, -1);
  const Case cases[] = {
      {"fmt16.wav", plain, true, ""},
      {"fmt18.wav", fmt18, true, ""},
      {"stereo16.wav", stereo16, true, ""},
      {"lying.wav", lyingSize, true, ""},
      {"fmt20.wav", fmt20, false, unsupported},
      {"float.wav", floatTag, false, notPcm},
      {"noriff.wav", noRiff, false, invalid},
      {"nodata.wav", noData, false, ""},
      {"emptydata.wav", emptyData, false, ""},
      {"three.wav", threeChannels, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh log per case, so the searches below can only match this file's lines.
    ASSERT_TRUE(qmtest::CreateFreshGameLog("Report_Game.txt"));
    DSSOUNDDATA* e = Load(c.name, MakeWav(c.spec));
    EXPECT_EQ(lastLoad_, c.loads);
    // A failed load leaves no buffers and a count of 0.
    EXPECT_EQ(e->buffers != nullptr, c.loads);
    EXPECT_EQ(e->count, c.loads ? 1 : 0);
    const std::string log = Log();
    // A reader message comes as two parts: the header line with "…" and the reason itself.
    if (!c.logged.empty()) {
      EXPECT_NE(log.find(std::string(c.name) + Sjis(" の読み込みに失敗しました…")), std::string::npos) << log;
      EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    } else if (c.loads) {
      EXPECT_EQ(log, "");
    }
    // Every failure but the three-channel one must also write the "！" load-failure line.
    if (!c.loads && c.spec.channels != 3)
      EXPECT_NE(log.find(std::string(c.name) + Sjis(" の読み込みに失敗しました！")), std::string::npos) << log;
    if (c.loads) EXPECT_STREQ(e->name, c.name);
  }
}

TEST_F(SoundTest, MissingFileGivesOnlyTheBufferLine) {
  // No bytes, so no file is written.
  Load("absent.wav", "");
  EXPECT_FALSE(lastLoad_);
  // The whole log is compared: a missing file gives no reader message, only this line.
  EXPECT_EQ(Log(), "absent.wav" + Sjis(" の読み込みに失敗しました！") + "\n");
}

// Sound names come from the game's data: one that leads out of the game
// folder is not read, and fails with the load-failure line.
TEST_F(SoundTest, SoundsOutsideTheGameFolderAreNotRead) {
  WavSpec w;
  w.data = Bytes8(64, 200);
  dir_.Write("outside.wav", MakeWav(w));
  dir_.Write("game/inside.wav", MakeWav(w));
  // With game as the current folder, a path climbing out with .. and an absolute path to the outer
  // file are both refused, while a plain name inside loads.
  qmtest::CurrentFolder game("game");
  for (const std::string& name : {std::string("..\\outside.wav"), dir_.path() + "/outside.wav"}) {
    Load(name, "");
    EXPECT_FALSE(lastLoad_) << name;
    EXPECT_NE(Log().find(name + " : outside the game folder"), std::string::npos) << Log();
    EXPECT_NE(Log().find(name + Sjis(" の読み込みに失敗しました！")), std::string::npos) << Log();
  }
  Load("inside.wav", "");
  EXPECT_TRUE(lastLoad_);
}

TEST_F(SoundTest, EightBitMonoAtAnotherRateIsResampled) {
  WavSpec w;
  w.rate = 11025;
  w.data = Bytes8(1000, 192);  // (192 - 128) / 128 = +0.5 on both sides
  DSSOUNDDATA* e = Load("odd.wav", MakeWav(w));
  ASSERT_TRUE(lastLoad_);
  DSPlay(e, 0);
  // 1000 frames at 11025 Hz span 4000 output frames, so frame 3990 still sounds and frame 4010 is
  // silent.
  auto out = audiotest::Render(5000);
  EXPECT_NEAR(out[2 * 100], 0.5f, 1e-6);
  EXPECT_NEAR(out[2 * 100 + 1], 0.5f, 1e-6);
  EXPECT_NEAR(out[2 * 3990], 0.5f, 1e-6);  // 1000 frames at 11025 Hz last 4000 at 44100 Hz
  EXPECT_EQ(out[2 * 4010], 0.0f);
  // The primary buffer reports the format it was given, though the mix is 44100 Hz stereo.
  WAVEFORMATEX primary{};
  ASSERT_TRUE(DSGetPrimaryFormat(&primary));
  EXPECT_EQ(primary.nSamplesPerSec, 22050u);
  EXPECT_EQ(primary.wBitsPerSample, 8);
  EXPECT_EQ(primary.nChannels, 1);
}

TEST_F(SoundTest, SixteenBitStereoKeepsItsSides) {
  WavSpec w;
  w.channels = 2;
  w.bits = 16;
  w.rate = 44100;
  w.data = Bytes16(100, 16384, -8192);
  DSSOUNDDATA* e = Load("st.wav", MakeWav(w));
  DSPlay(e, 1);  // looping: still there after the end
  auto out = audiotest::Render(300);
  // Frame 250 lies past the 100-frame end, so it only sounds because of the loop; 16384 / 32768 =
  // 0.5 and -8192 / 32768 = -0.25.
  EXPECT_FLOAT_EQ(out[2 * 250], 0.5f);
  EXPECT_FLOAT_EQ(out[2 * 250 + 1], -0.25f);
}

TEST_F(SoundTest, VolumeLawInHundredthsOfADecibel) {
  WavSpec w;
  w.bits = 16;
  w.rate = 44100;
  // The first 100 bytes of the stereo data are 50 mono samples of 16384.
  w.data = Bytes16(50, 16384, 16384).substr(0, 100);  // mono 0.5
  DSSOUNDDATA* e = Load("vol.wav", MakeWav(w));
  for (int volume : {0, -600, -2000, -5000, -9999, -10000}) {
    SCOPED_TRACE(volume);
    DSSetVolume(e, 0, volume, 0);
    DSPlay(e, 0);
    // out[4] is the left side of frame 2, well inside the 50-frame sound.
    auto out = audiotest::Render(10);
    // Gain is 10^(cB / 2000): -600 gives about 0.501, so 0.5 becomes about 0.2506; -9999 is tiny
    // but not zero, while -10000 is silence.
    const float expected = volume <= -10000 ? 0.0f : 0.5f * static_cast<float>(std::pow(10.0, volume / 2000.0));
    EXPECT_NEAR(out[4], expected, 1e-6);
  }
  EXPECT_EQ(platform::GainFromCentibels(-10000), 0.0f);
  EXPECT_EQ(platform::GainFromCentibels(0), 1.0f);
}

TEST_F(SoundTest, CopiesPlayInTurnAndVolumesClamp) {
  WavSpec w;
  w.data = Bytes8(22050, 200);
  DSSOUNDDATA* e = Load("c.wav", MakeWav(w), 3, -3000);
  ASSERT_EQ(e->count, 3);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(DSGetVolume(e, k), -3000);
  std::vector<int> used;
  // next is read before each play: the copies rotate 0, 1, 2 and wrap back to 0.
  for (int i = 0; i < 4; ++i) {
    used.push_back(e->next);
    DSPlay(e, 0);
  }
  EXPECT_EQ(used, (std::vector<int>{0, 1, 2, 0}));
  // The call returns the volume it applied: -10000 stays, and 500 is clamped down to 0.
  EXPECT_EQ(DSSetVolume(e, 0, -10000, 1), -10000);
  EXPECT_EQ(DSSetVolume(e, 1, 500, 0), 0);
  // With three copies, index 3 changes nothing and reads back as 0.
  EXPECT_EQ(DSSetVolume(e, 3, -100, 0), 0);  // no such buffer
  EXPECT_EQ(DSGetVolume(e, 3), 0);
  // A copy count from damaged data: at least one buffer, never a write past the array.
  DSSOUNDDATA* none = Load("c0.wav", MakeWav(w), 0);
  EXPECT_EQ(none->count, 1);
  DSSOUNDDATA* negative = Load("cm.wav", MakeWav(w), -5);
  EXPECT_EQ(negative->count, 1);
}

TEST_F(SoundTest, CursorSoundByAxes) {
  LoadGlobalBank("cur.wav", 1, 2);
  DSSOUNDDATA& e = SoundBank[0];
  struct Case {
    int directions, axes, plays;
  } cases[] = {{1, 2, 0}, {1 | 4, 3, 2}, {8, 2, 1}, {2, 1, 1}, {4, 1, 0}, {0, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.directions << " axes " << c.axes);
    // Each case starts the rotation from buffer 0, so next afterwards equals plays % 2 with two
    // copies.
    e.next = 0;
    DSPlayCursor(c.directions, c.axes, 0);
    EXPECT_EQ(e.next, c.plays % 2);
    DWORD status = 0;
    e.buffers[1]->GetStatus(&status);
    // Buffer 1 only plays when the call played twice, as for directions 1 | 4 on three axes.
    EXPECT_EQ((status & DSBSTATUS_PLAYING) != 0, c.plays == 2);
    // Both copies are stopped so the next case's status is its own.
    for (int k = 0; k < 2; ++k) e.buffers[k]->Stop();
  }
}

TEST_F(SoundTest, CreateTakesTheGivenVolumeElseTheEntrysOwn) {
  WavSpec w;
  w.data = Bytes8(64, 200);
  dir_.Write("a.wav", MakeWav(w));
  for (int given : {-3000, 0}) {
    SCOPED_TRACE(given);
    std::vector<DSSOUNDDATA> bank(3, DSSOUNDDATA{});
    std::vector<DSSOUNDINFO> table(3, DSSOUNDINFO{});
    for (auto& info : table) {
      std::snprintf(info.file, MAX_PATH, "a.wav");
      info.copies = 1;
    }
    table[1].volume = -500;
    std::snprintf(table[2].file, MAX_PATH, "missing.wav");
    // A nonzero given volume overrides every entry; 0 keeps entry 1's -500 and entry 0's zeroed
    // volume, and the missing file still lets the call return 1.
    EXPECT_EQ(DSCreate(&bank, &table, given), 1);
    EXPECT_EQ(DSGetVolume(&bank[0], 0), given);
    EXPECT_EQ(DSGetVolume(&bank[1], 0), given != 0 ? given : -500);
    EXPECT_EQ(bank[2].buffers, nullptr);  // the failed entry stays silent
    // Playing an entry without buffers must do nothing.
    DSPlay(&bank[2], 0);
    for (auto& e : bank) DSReleaseSound(&e);
    DSCreate(nullptr, nullptr, 0);  // the layer forgets the local bank
  }
}

// A Sound.dat of 20,000 entries that all name one file that cannot be read:
// each line once at start-up, its repeats counted when the first attempt
// (or the run) ends, not 20,000 lines at every start.
TEST_F(SoundTest, ABankNamingOneBadFileThousandsOfTimesLogsItOnce) {
  constexpr int kEntries = 20000;
  const std::string failed = Sjis(" の読み込みに失敗しました！");
  struct Case {
    const char* file;
    const char* bytes;  // nullptr: no such file
    std::vector<std::string> lines;  // each written once, then counted
  };
  const Case cases[] = {
      {"notes.txt",
       "not a wave at all",
       {Sjis("notes.txt の読み込みに失敗しました…\n不正なファイルです。"), "notes.txt" + failed}},
      {"gone.wav", nullptr, {"gone.wav" + failed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(qmtest::CreateFreshGameLog("Report_Game.txt"));
    if (c.bytes) dir_.Write(c.file, c.bytes);
    SoundBank.assign(kEntries, DSSOUNDDATA{});
    SoundInfoTable.assign(kEntries, DSSOUNDINFO{});
    for (auto& info : SoundInfoTable) {
      std::snprintf(info.file, MAX_PATH, "%s", c.file);
      info.copies = 1;
    }
    DSCreate(&SoundBank, &SoundInfoTable, 0);
    // Ending the attempt writes each counted line with its repeats: 19,999 after the first of
    // 20,000.
    EndAttemptNotices();
    std::string expected;
    for (const std::string& line : c.lines) expected += line + "\n";
    // The count lines follow all first lines, in the same order.
    for (const std::string& line : c.lines)
      expected += line + ": " + std::to_string(kEntries - 1) + " more times this attempt\n";
    EXPECT_EQ(Log(), expected);
    EXPECT_EQ(SoundBank[kEntries - 1].buffers, nullptr);
    DSCreate(nullptr, nullptr, 0);
    SoundBank.clear();
    SoundInfoTable.clear();
  }
}

TEST_F(SoundTest, PlayBankSoundChecksTheIndex) {
  LoadGlobalBank("b.wav", 2, 1);
  // With two entries, index 7 writes a line naming the index and the bank size.
  DSPlayBankSound(7);  // logs, posts WM_CLOSE, plays entry 0
  DWORD status = 0;
  SoundBank[0].buffers[0]->GetStatus(&status);
  EXPECT_TRUE(status & DSBSTATUS_PLAYING);
  EXPECT_NE(Log().find("err V[7] ( 2 ,"), std::string::npos) << Log();
  DSApplyVolumeSetting(3);
  // Setting 3 gives -1300 on the entry's buffer; setting 42 gives 0.
  EXPECT_EQ(DSGetVolume(&SoundBank[1], 0), -1300);
  DSApplyVolumeSetting(42);
  EXPECT_EQ(DSGetVolume(&SoundBank[1], 0), 0);
}

// One thread mixes without pause, another changes volumes on all four copies, and the main thread
// plays 500 times; afterwards next must still be a copy index.
TEST_F(SoundTest, PlayAndVolumeFromTwoThreadsWhileMixing) {
  WavSpec w;
  w.data = Bytes8(256, 200);
  DSSOUNDDATA* e = Load("t.wav", MakeWav(w), 4);
  std::atomic<bool> stop{false};
  std::thread mixer([&] {
    while (!stop) audiotest::Render(256, 256);
  });
  std::thread other([&] {
    for (int i = 0; i < 500; ++i) DSSetVolume(e, i % 4, -(i % 100), i % 2);
  });
  for (int i = 0; i < 500; ++i) DSPlay(e, i % 2);
  other.join();
  stop = true;
  mixer.join();
  EXPECT_GE(e->next, 0);
  EXPECT_LT(e->next, 4);
}

// Without DS_Init a load reports true yet makes no buffers, and every other call returns 0 or does
// nothing.
TEST(SoundLayerNotStarted, EveryCallIsNeutral) {
  DSSOUNDDATA e{};
  EXPECT_TRUE(DSLoadSound(&e, "nothing.wav", 1, 0));
  EXPECT_EQ(e.buffers, nullptr);
  DSPlay(&e, 0);
  EXPECT_EQ(DSSetVolume(&e, 0, -100, 0), 0);
  EXPECT_EQ(DSGetVolume(&e, 0), 0);
  DSPlayCursor(15, 3, 0);
  DSReleaseSound(&e);
  DS_Release();
}

}  // namespace
