/*
 * Tests cInput and the platform input layer it reads. Keyboard state comes from scripted key
 * arrays or scancode events, and joystick state is injected per pad id. Covered are the fixed and
 * configured (KEYCONFIG) layouts and reading the configuration file. Also covered are repeat,
 * latching, direction history, run-length sequence buffers and text input scripts. A frame is
 * polled, then RecordSequences, ApplyRepeat and LatchButtons, in that order. The fixture restores
 * the default KeyConfig, repeat timing and empty inputs before and after each test, because
 * KeyConfig and the platform state are global.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "kit/input.h"
#include "kit/key_config.h"
#include "platform/window/input_script.h"
#include "platform/window/joystick.h"
#include "platform/window/keyboard.h"
#include "platform/window/virtual_keys.h"
#include "support/temp_dir.h"

namespace {

// Replaces the whole held set; an empty list releases every key.
void Hold(std::initializer_list<int> keys) {
  bool held[256] = {};
  for (int vk : keys) held[vk] = true;
  platform::SetScriptedKeys(held);
}

// Axis values as used here: 32767 is centred, 0 is fully left.
platform::JoystickReading Pad(DWORD x, DWORD y, DWORD buttons = 0) {
  platform::JoystickReading r;
  r.x = x;
  r.y = y;
  r.buttons = buttons;
  return r;
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DefaultKeyConfig(KeyConfig);
    input.InitButtonMasks();
    // Delay 18, then interval 6: a held direction passes on frames 0, 18, 24, 30…
    input.SetRepeat(18, 6);
    for (int id = 0; id < kMaxJoysticks; ++id) platform::SetJoystickReading(id, nullptr);
    Hold({});
  }
  void TearDown() override {
    Hold({});
    for (int id = 0; id < kMaxJoysticks; ++id) platform::SetJoystickReading(id, nullptr);
    DefaultKeyConfig(KeyConfig);
  }
  cInput input;
};

TEST(KeyConfigFile, HasItsStoredSizeAndDefaults) {
  // 108 bytes is the stored file size that ReadKeyConfig reads against.
  EXPECT_EQ(sizeof(KEYCONFIG), 108u);
  KEYCONFIG config;
  DefaultKeyConfig(config);
  const short codes[12] = {37, 39, 38, 40, 90, 88, 67, 86, 65, 83, 68, 70};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(config.entries[i].source, 8);
    EXPECT_EQ(config.entries[i].code, codes[i]);
  }
  EXPECT_EQ(config.entryCount, 12);
  EXPECT_EQ(config.joystickCount, 1);
  EXPECT_EQ(config.useConfig, 0);
}

TEST(KeyConfigFile, ShortFileKeepsTheRestAndMissingFileFails) {
  qmtest::TempDir dir;
  KEYCONFIG config;
  DefaultKeyConfig(config);
  // The file does not exist, so reading fails.
  EXPECT_FALSE(ReadKeyConfig("user_data\\KeyConfig.dat", config));

  // Only the first entry: joystick 0, stick left.
  KEYCONFIGENTRY first{0, 256, 0};
  dir.Write("KeyConfig.dat", std::string(reinterpret_cast<const char*>(&first), sizeof first));
  ASSERT_TRUE(ReadKeyConfig("KeyConfig.dat", config));
  EXPECT_EQ(config.entries[0].source, 0);
  EXPECT_EQ(config.entries[0].code, 256);
  EXPECT_EQ(config.entries[1].code, 39);
  EXPECT_EQ(config.entryCount, 12);

  // A longer file is read only up to the configuration's size.
  KEYCONFIG full;
  DefaultKeyConfig(full);
  full.useConfig = 1;
  std::string bytes(reinterpret_cast<const char*>(&full), sizeof full);
  // Fifty trailing 0xFF bytes follow a full configuration; memcmp shows they are ignored.
  dir.Write("KeyConfig.dat", bytes + std::string(50, '\xFF'));
  ASSERT_TRUE(ReadKeyConfig("KeyConfig.dat", config));
  EXPECT_EQ(std::memcmp(&config, &full, sizeof full), 0);
}

TEST(Keyboard, ScancodesGiveWindowsVirtualKeys) {
  // SDL scancodes: A=4, 1=30, Return=40, Escape=41, F1=58, Right=79, LShift=225, KP Enter=88.
  EXPECT_EQ(platform::VirtualKeyFromScancode(4), 'A');
  EXPECT_EQ(platform::VirtualKeyFromScancode(30), '1');
  EXPECT_EQ(platform::VirtualKeyFromScancode(40), VK_RETURN);
  // Both Return and keypad Enter give VK_RETURN; scancode 0 gives 0.
  EXPECT_EQ(platform::VirtualKeyFromScancode(88), VK_RETURN);
  EXPECT_EQ(platform::VirtualKeyFromScancode(41), VK_ESCAPE);
  EXPECT_EQ(platform::VirtualKeyFromScancode(58), VK_F1);
  EXPECT_EQ(platform::VirtualKeyFromScancode(79), VK_RIGHT);
  EXPECT_EQ(platform::VirtualKeyFromScancode(225), VK_LSHIFT);
  EXPECT_EQ(platform::VirtualKeyFromScancode(0), 0);
}

TEST(Keyboard, GenericModifiersAndSharedCodesFollowEitherKey) {
  // One right Shift sets the generic VK_SHIFT and VK_RSHIFT, not VK_LSHIFT.
  platform::SetScancodeDown(229, true);  // right shift
  EXPECT_NE(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
  EXPECT_NE(GetAsyncKeyState(VK_RSHIFT) & 0x8000, 0);
  EXPECT_EQ(GetAsyncKeyState(VK_LSHIFT) & 0x8000, 0);
  platform::SetScancodeDown(229, false);
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);

  // Enter and keypad Enter: released only when both are up; a repeated
  // down event does not count twice.
  platform::SetScancodeDown(40, true);
  platform::SetScancodeDown(40, true);
  platform::SetScancodeDown(88, true);
  platform::SetScancodeDown(40, false);
  EXPECT_NE(GetAsyncKeyState(VK_RETURN) & 0x8000, 0);
  platform::SetScancodeDown(88, false);
  EXPECT_EQ(GetAsyncKeyState(VK_RETURN) & 0x8000, 0);

  // Codes outside the key table read as up.
  EXPECT_EQ(GetAsyncKeyState(-1), 0);
  EXPECT_EQ(GetAsyncKeyState(300), 0);
}

TEST_F(InputTest, FixedLayoutCombinesKeyboardAndJoystick) {
  struct Case {
    std::vector<int> keys;
    bool pad;
    platform::JoystickReading reading;
    // Traced from the cases: Left, Right, Up and Down give direction bits 1, 2, 4 and 8; Z gives
    // button 1 and F button 128. Left+Right keep bits 3, but the keypad stays 5. Stick x 10000 and
    // y 55535 still count as pressed, while 10001 and 55534 do not.
    int direction, keypad, buttons;
  } cases[] = {
      {{VK_LEFT, VK_RIGHT}, false, {}, 3, 5, 0},
      {{VK_UP, VK_RIGHT}, false, {}, 6, 3, 0},
      {{VK_DOWN, 'Z', 'F'}, false, {}, 8, 8, 1 | 128},
      // The joystick's direction replaces the keyboard's.
      {{VK_RIGHT}, true, Pad(0, 32767), 1, 4, 0},
      {{VK_RIGHT}, true, Pad(10000, 55535), 9, 7, 0},
      // A centred stick leaves the keyboard's direction; pad buttons replace keys.
      {{VK_RIGHT, 'Z'}, true, Pad(32767, 32767, 2), 2, 6, 2},
      {{}, true, Pad(10001, 55534, 0), 0, 5, 0},
  };
  for (const Case& c : cases) {
    bool held[256] = {};
    for (int vk : c.keys) held[vk] = true;
    platform::SetScriptedKeys(held);
    platform::SetJoystickReading(0, c.pad ? &c.reading : nullptr);
    cInput in;
    in.InitButtonMasks();
    // Returns 1 because KeyConfig.useConfig is 0, the fixed layout.
    EXPECT_EQ(in.PollFixed(0, 3, 60), 1);
    EXPECT_EQ(in.m_wDirection, c.direction);
    EXPECT_EQ(in.m_nKeypad, c.keypad);
    EXPECT_EQ(in.m_wButtons, c.buttons);
  }
}

// With no reading the pad is marked failed and the retry countdown is set to 120, twice the 60
// passed in. For 120 more polls the pad is skipped even after it starts answering; the 121st poll
// reads it.
TEST_F(InputTest, FailedJoystickIsRetriedAfterTwiceTheInterval) {
  EXPECT_EQ(input.PollFixed(0, 3, 60), 1);
  EXPECT_EQ(input.m_nJoyOk, 0);
  EXPECT_EQ(input.m_nJoyRetry, 120);
  auto left = Pad(0, 32767);
  platform::SetJoystickReading(0, &left);
  for (int i = 0; i < 120; ++i) {
    input.PollFixed(0, 3, 60);
    EXPECT_EQ(input.m_wDirection, 0) << i;  // still skipped
  }
  input.PollFixed(0, 3, 60);
  EXPECT_EQ(input.m_nJoyOk, 1);
  EXPECT_EQ(input.m_wDirection, 1);
}

// Each poll returns 0 while the other layout is selected.
TEST_F(InputTest, PollsReturnZeroForTheOtherLayout) {
  EXPECT_EQ(input.PollConfigured(1, 60), 0);
  KeyConfig.useConfig = 1;
  EXPECT_EQ(input.PollFixed(0, 3, 60), 0);
}

// Held opposite pairs give only the first entry: Left (1) over Right, Up (4) over Down. X yields
// button 2.
TEST_F(InputTest, ConfiguredLayoutPrefersFirstEntryOfAPair) {
  KeyConfig.useConfig = 1;
  Hold({VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, 'X'});
  EXPECT_EQ(input.PollConfigured(1, 60), 1);
  EXPECT_EQ(input.m_wDirection, 1 | 4);
  EXPECT_EQ(input.m_nKeypad, 1);
  EXPECT_EQ(input.m_wButtons, 2);
}

// Stick code 256 reads as left, and entries 4, 5 and 6 feed buttons 1, 2 and 4. Only Ctrl is held,
// so the buttons come to 1 | 4.
TEST_F(InputTest, ConfiguredLayoutReadsJoysticksAndAnyKeyCode) {
  KeyConfig.useConfig = 1;
  KeyConfig.joystickCount = 2;
  KeyConfig.entries[0] = {1, 256, 0};           // joystick 1 stick left
  KeyConfig.entries[4] = {1, 4, 0};             // joystick 1 button bit 4
  KeyConfig.entries[5] = {8, VK_SHIFT, 0};      // generic Shift
  KeyConfig.entries[6] = {8, VK_CONTROL, 0};
  // One retry countdown serves every pad, so pad 0 must answer too.
  auto centred = Pad(32767, 32767, 0);
  auto pad = Pad(0, 32767, 4);
  platform::SetJoystickReading(0, &centred);
  platform::SetJoystickReading(1, &pad);
  platform::SetScancodeDown(224, true);  // left Ctrl
  input.PollConfigured(1, 60);
  platform::SetScancodeDown(224, false);
  EXPECT_EQ(input.m_wDirection, 1);
  EXPECT_EQ(input.m_wButtons, 1 | 4);
}

// Joystick 1 is not polled with a count of 1, source -3 and code 5000 are ignored, and entryCount
// 1000 still reads only the real entries. Only entry 4 fires.
TEST_F(InputTest, ConfigurationCountsAndSourcesFromTheFileAreBounded) {
  KeyConfig.useConfig = 1;
  auto pad = Pad(0, 0, 0xFFFF);
  for (int id = 0; id < kMaxJoysticks; ++id) platform::SetJoystickReading(id, &pad);
  KeyConfig.joystickCount = 1;
  KeyConfig.entries[0] = {1, 256, 0};     // joystick 1 is not polled
  KeyConfig.entries[2] = {-3, 1024, 0};   // no such source
  KeyConfig.entries[4] = {0, 1, 0};       // joystick 0 button
  KeyConfig.entries[5] = {8, 5000, 0};    // a code outside the key table
  KeyConfig.entryCount = 1000;
  input.PollConfigured(1, 60);
  EXPECT_EQ(input.m_wDirection, 0);
  EXPECT_EQ(input.m_wButtons, 1);

  // With out-of-range counts, the stick of joystick 7 still gives direction 1, source 9 is
  // ignored, and no button entry fires.
  KeyConfig.joystickCount = 99;
  KeyConfig.entries[0] = {7, 256, 0};
  KeyConfig.entries[1] = {9, 512, 0};
  KeyConfig.entryCount = -5;
  input.PollConfigured(1, 60);
  EXPECT_EQ(input.m_wDirection, 1);
  EXPECT_EQ(input.m_wButtons, 0);
}

// Right is re-set every frame; ApplyRepeat clears it except on the frames the delay/interval
// timing allows.
TEST_F(InputTest, RepeatPassesOnPressThenAfterDelayEveryInterval) {
  std::vector<int> passed;
  for (int frame = 0; frame < 31; ++frame) {
    input.m_wDirection = 2;
    input.ApplyRepeat();
    if (input.m_wDirection & 2) passed.push_back(frame);
  }
  EXPECT_EQ(passed, (std::vector<int>{0, 18, 24, 30}));

  // Adding up keeps the horizontal count going; the vertical pair starts fresh.
  input.m_wDirection = 2 | 4;
  // Frame 31 is not on the interval, so Right is dropped while the new Up passes.
  input.ApplyRepeat();
  EXPECT_EQ(input.m_wDirection, 4);
}

// With mask 0 the whole button set is latched. A press reports once, and nothing new passes until
// every button is up.
TEST_F(InputTest, LatchReportsEachPressOnce) {
  std::vector<int> reported;
  auto frame = [&](int buttons) {
    input.m_wButtons = static_cast<WORD>(buttons);
    input.LatchButtons(0);
    reported.push_back(input.m_wButtons);
  };
  for (int i = 0; i < 10; ++i) frame(1);
  EXPECT_EQ(reported, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  reported.clear();
  frame(1 | 2);  // X while Z is still held
  frame(2);
  frame(0);
  frame(2);
  EXPECT_EQ(reported, (std::vector<int>{0, 0, 0, 2}));

  // A mask: only its bits are latched; a press of two bits passes both.
  input.m_nLatch = 0;
  input.m_wButtons = 4 | 8 | 16;
  input.LatchButtons(4 | 8);
  EXPECT_EQ(input.m_wButtons, 4 | 8 | 16);
  // Bits 4 and 8 are now latched; bit 16 is outside the mask and passes every time.
  input.LatchButtons(4 | 8);
  EXPECT_EQ(input.m_wButtons, 16);
}

// The second argument counts pushes back from the newest: 0 gives the last push (2), 1 to 3 give
// the run of 1, 4 and 5 give 0.
TEST_F(InputTest, HistoryKeepsRunsAndLooksBack) {
  input.ClearHistory();
  // direction: 0 x2, 1 x3, 2 x1 (newest)
  for (int d : {0, 0, 1, 1, 1, 2}) {
    input.m_wDirection = static_cast<WORD>(d);
    input.PushHistory();
  }
  EXPECT_EQ(input.HistoryAt(0, 0), 2);
  EXPECT_EQ(input.HistoryAt(0, 1), 1);
  EXPECT_EQ(input.HistoryAt(0, 3), 1);
  EXPECT_EQ(input.HistoryAt(0, 4), 0);
  EXPECT_EQ(input.HistoryAt(0, 5), 0);
  EXPECT_EQ(input.HistoryAt(1, 5), 0);

  // More than 32 changes wrap the ring.
  for (int i = 0; i < 40; ++i) {
    input.m_wDirection = static_cast<WORD>(i % 2 ? 4 : 8);
    input.PushHistory();
  }
  EXPECT_EQ(input.HistoryAt(0, 0), 4);
  EXPECT_EQ(input.HistoryAt(0, 1), 8);
  EXPECT_EQ(input.HistoryAt(0, 31), 8);
}

TEST_F(InputTest, ScriptedFramesDriveLatchRepeatAndSequences) {
  platform::InputScript script;
  std::string error;
  // A line holds a frame number and key names, case-insensitive; its keys stay held until the next
  // line, and the bare "10" releases all.
  ASSERT_TRUE(script.Parse("# walk right, jump twice\n"
                           "1 RIGHT\n"
                           "4 right z\n"
                           "6 RIGHT\n"
                           "8 RIGHT Z\n"
                           "10\n",
                           error))
      << error;
  std::vector<int> jumps;
  std::vector<int> rightPassed;
  for (std::uint32_t frame = 1; frame <= 12; ++frame) {
    bool held[256] = {};
    for (int vk : script.KeysAt(frame)) held[vk] = true;
    platform::SetScriptedKeys(held);
    input.PollFixed(0, 3, 60);
    input.RecordSequences();
    input.ApplyRepeat();
    if (input.m_wDirection & 2) rightPassed.push_back(static_cast<int>(frame));
    input.LatchButtons(0);
    if (input.m_wButtons & 1) jumps.push_back(static_cast<int>(frame));
  }
  // Z is pressed on frames 4 and 8 and released between them, so the latch reports both.
  EXPECT_EQ(jumps, (std::vector<int>{4, 8}));
  // Right is held 9 frames, less than the delay of 18, so only the first frame passes.
  EXPECT_EQ(rightPassed, (std::vector<int>{1}));

  // Right buffer (index 2): newest run off for 3 frames (10..12), before it
  // on for 9 frames (1..9), before it the initial off run.
  const SequenceBuffer& right = input.m_vecDirectionSeq[2];
  EXPECT_EQ(right[0].state, 0);
  EXPECT_EQ(right[0].frames, 3);
  EXPECT_EQ(right[1].state, 1);
  EXPECT_EQ(right[1].frames, 9);
  // Button 1 buffer (index 1): on 4..5, off 6..7, on 8..9, off 10..12.
  const SequenceBuffer& z = input.m_vecButtonSeq[1];
  EXPECT_EQ(z[0].state, 0);
  EXPECT_EQ(z[0].frames, 3);
  EXPECT_EQ(z[1].state, 1);
  EXPECT_EQ(z[1].frames, 2);
  EXPECT_EQ(z[2].state, 0);
  EXPECT_EQ(z[2].frames, 2);
  EXPECT_EQ(z[3].state, 1);
  EXPECT_EQ(z[3].frames, 2);
  // Neutral buffer: on for the last three frames.
  EXPECT_EQ(input.m_vecDirectionSeq[0][0].state, 1);
  EXPECT_EQ(input.m_vecDirectionSeq[0][0].frames, 3);
}

TEST(InputScriptText, RejectsBadLinesAndSortsFrames) {
  platform::InputScript script;
  std::string error;
  // A frame that is not a number fails, and an unknown key name fails with that name in the error.
  EXPECT_FALSE(script.Parse("x RIGHT\n", error));
  EXPECT_FALSE(script.Parse("3 WARP\n", error));
  EXPECT_NE(error.find("WARP"), std::string::npos);
  // Lines are sorted by frame; before the first line nothing is held, and past the last the last
  // line's keys stay.
  ASSERT_TRUE(script.Parse("\n20 ESCAPE\n5 F12 space\n", error));
  EXPECT_TRUE(script.KeysAt(4).empty());
  EXPECT_EQ(script.KeysAt(5), (std::vector<int>{VK_F1 + 11, VK_SPACE}));
  EXPECT_EQ(script.KeysAt(25), (std::vector<int>{VK_ESCAPE}));
}

TEST(SequenceBuffers, KeepThirtyTwoRunsNewestFirst) {
  SequenceBuffer buffer{};
  // Forty alternating one-frame runs: the buffer holds 32 of them, newest (state 1) first.
  for (int i = 0; i < 40; ++i) cInput::FeedSequence(buffer, static_cast<WORD>(i % 2), 1, true);
  EXPECT_EQ(buffer[0].state, 1);
  EXPECT_EQ(buffer[0].frames, 1);
  EXPECT_EQ(buffer[31].frames, 1);
  EXPECT_EQ(buffer.size(), 32u);
}

// An attempt starts from empty sequence buffers, as its replay does: runs
// fed before it (a button held through the end of the attempt before) are gone.
TEST(SequenceBuffers, RefreshEmptiesThemForTheNextAttempt) {
  // Fifty frames with button 1 held and Right on some frames fill the buffers before Refresh.
  cInput input;
  for (int frame = 0; frame < 50; ++frame) {
    input.m_wDirection = static_cast<WORD>(frame % 7 == 0 ? 2 : 0);
    input.m_wButtons = 1;
    input.RecordSequences();
  }
  input.Refresh();
  ASSERT_EQ(input.m_vecDirectionSeq.size(), static_cast<std::size_t>(kDirectionSequences));
  ASSERT_EQ(input.m_vecButtonSeq.size(), static_cast<std::size_t>(kButtonSequences));
  for (const auto* list : {&input.m_vecDirectionSeq, &input.m_vecButtonSeq})
    for (const SequenceBuffer& buffer : *list)
      for (const SequenceEntry& entry : buffer) {
        EXPECT_EQ(entry.state, 0);
        EXPECT_EQ(entry.frames, 0);
      }
  EXPECT_EQ(input.m_wButtons, 0);
  // Refresh also clears the buttons and centres the keypad at 5.
  EXPECT_EQ(input.m_nKeypad, 5);
}

TEST(Keypad, FromDirectionBits) {
  EXPECT_EQ(KeyBitsToKeypad(0), 5);
  EXPECT_EQ(KeyBitsToKeypad(1), 4);
  EXPECT_EQ(KeyBitsToKeypad(2 | 4), 3);
  EXPECT_EQ(KeyBitsToKeypad(1 | 8), 7);
  // Opposite bits 1 | 2 cancel to the centre, 5.
  EXPECT_EQ(KeyBitsToKeypad(3), 5);
}

}  // namespace
