/*
 * Polls the input device each frame from a joystick and the keyboard, either in a fixed layout or
 * through the key configuration. The result is a direction word, a keypad digit and a button word.
 * ApplyRepeat thins held directions into repeats, LatchButtons reduces presses to one frame,
 * PushHistory appends to run-length rings that HistoryAt reads back, and RecordSequences feeds
 * each condition's on/off runs. A failed joystick read pauses joystick polling for a countdown
 * while the keyboard carries on.
 */
#include "kit/input.h"

#include <climits>

#include "kit/key_config.h"
#include "platform/window/joystick.h"
#include "platform/window/keyboard.h"
#include "platform/window/virtual_keys.h"

std::vector<cInput> InputVector(1);

namespace {

// Readings at or below kAxisLow count as left or up, at or above kAxisHigh as right or down, and
// anything between is neutral.
constexpr DWORD kAxisLow = 10000;
constexpr DWORD kAxisHigh = 55535;

// Only the high bit, the key being held now, is used.
bool KeyDown(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

// Counts stop at INT_MAX instead of overflowing on a long hold.
void CountUp(int& frames) {
  if (frames < INT_MAX) ++frames;
}

bool ReadJoystick(int id, JOYINFOEX& info) {
  info = JOYINFOEX{};
  info.dwSize = sizeof(JOYINFOEX);
  info.dwFlags = JOY_RETURNX | JOY_RETURNY | JOY_RETURNBUTTONS;
  return joyGetPosEx(static_cast<UINT>(id), &info) == JOYERR_NOERROR;
}

}  // namespace

int KeyBitsToKeypad(int direction) {
  // Left and up (5) give 5 - 1 - 3 = 1, and right and down (10) give 9; opposite bits cancel, so 3
  // gives 5.
  int keypad = 5;
  if (direction & 1) keypad -= 1;
  if (direction & 2) keypad += 1;
  if (direction & 4) keypad -= 3;
  if (direction & 8) keypad += 3;
  return keypad;
}

cInput::cInput()
    : m_vecDirectionSeq(kDirectionSequences, SequenceBuffer{}),
      m_vecButtonSeq(kButtonSequences, SequenceBuffer{}) {}

void cInput::InitButtonMasks() {
  // By default, joystick button i sets button bit i.
  for (int i = 0; i < 8; ++i) m_wJoyButtonMask[i] = static_cast<WORD>(1u << i);
}

void cInput::SetRepeat(int delay, int interval) {
  m_nRepeatDelay = delay;
  m_nRepeatInterval = interval;
}

void cInput::ClearDirection() {
  m_wDirection = 0;
  m_nKeypad = 5;
}

void cInput::ClearButtons() { m_wButtons = 0; }

void cInput::ClearHistory() {
  for (auto& ring : m_History) {
    for (auto& entry : ring) entry = InputHistoryEntry{0, 0};
  }
  m_nHistoryHead[0] = m_nHistoryHead[1] = 0;
}

void cInput::Refresh() {
  ClearHistory();
  TrimSequences();
  // A new attempt's key conditions see only that attempt's keys: runs left
  // from an attempt before would make a replay of this one, which starts
  // from empty buffers, take other decisions on its first frames.
  for (SequenceBuffer& buffer : m_vecDirectionSeq) buffer.fill(SequenceEntry{});
  for (SequenceBuffer& buffer : m_vecButtonSeq) buffer.fill(SequenceEntry{});
  ClearDirection();
  ClearButtons();
}

// A failed joystick is left alone for a while; the keyboard works meanwhile.
bool cInput::JoystickDue() {
  // One countdown serves every joystick this object polls, so after a failure the due checks of
  // all ids use it up together.
  if (m_nJoyOk == 0 && m_nJoyRetry > 0) {
    --m_nJoyRetry;
    return false;
  }
  return true;
}

void cInput::JoystickResult(bool ok, int retryInterval) {
  if (ok) {
    m_nJoyOk = 1;
  } else {
    m_nJoyOk = 0;
    // With the interval 60 used by PollInput, a failure makes the next 120 due checks return
    // false.
    m_nJoyRetry = 2 * retryInterval;
  }
}

int cInput::PollFixed(int joystickId, int sources, int retryInterval) {
  if (KeyConfig.useConfig) return 0;
  bool joyMoved = false;
  bool joyPressed = false;
  if (JoystickDue()) {
    JOYINFOEX info;
    bool ok = ReadJoystick(joystickId, info);
    JoystickResult(ok, retryInterval);
    // Only a successful read with source bit 1 writes the words; a failed or paused joystick
    // leaves the keyboard to fill them.
    if (ok && (sources & 1)) {
      m_nKeypad = 5;
      m_wDirection = 0;
      if (info.dwXpos <= kAxisLow) {
        m_nKeypad = 4;
        m_wDirection |= 1;
      } else if (info.dwXpos >= kAxisHigh) {
        m_nKeypad = 6;
        m_wDirection |= 2;
      }
      if (info.dwYpos <= kAxisLow) {
        m_wDirection |= 4;
        m_nKeypad -= 3;
      } else if (info.dwYpos >= kAxisHigh) {
        m_wDirection |= 8;
        m_nKeypad += 3;
      }
      // joyMoved and joyPressed let the stick win separately for direction and buttons; the
      // keyboard fills whichever part the stick left empty.
      joyMoved = m_nKeypad != 5;
      m_wButtons = 0;
      for (int i = 0; i < 8; ++i) {
        if (info.dwButtons & m_wJoyButtonMask[i]) m_wButtons |= static_cast<WORD>(1u << i);
      }
      joyPressed = m_wButtons != 0;
    }
  }
  // Without source bit 2 the joystick's words stand, or the previous frame's words when the stick
  // was not read.
  if (!(sources & 2)) return 1;

  if (!joyMoved) {
    m_nKeypad = 5;
    m_wDirection = 0;
    // Both keys of a pair may be held: left and right together set bits 1 and 2 and leave the
    // keypad column at 5.
    if (KeyDown(VK_LEFT)) {
      m_wDirection |= 1;
      m_nKeypad -= 1;
    }
    if (KeyDown(VK_RIGHT)) {
      m_wDirection |= 2;
      m_nKeypad += 1;
    }
    if (KeyDown(VK_UP)) {
      m_wDirection |= 4;
      m_nKeypad -= 3;
    }
    if (KeyDown(VK_DOWN)) {
      m_wDirection |= 8;
      m_nKeypad += 3;
    }
  }
  if (!joyPressed) {
    static const int kButtonKeys[8] = {'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};
    m_wButtons = 0;
    for (int b = 0; b < 8; ++b) {
      if (KeyDown(kButtonKeys[b])) m_wButtons |= static_cast<WORD>(1u << b);
    }
  }
  return 1;
}

bool cInput::JoyEntryPressed(const JOYINFOEX& reading, int code) {
  switch (code) {
    case kJoyCodeLeft: return reading.dwXpos <= kAxisLow;
    case kJoyCodeRight: return reading.dwXpos >= kAxisHigh;
    case kJoyCodeUp: return reading.dwYpos <= kAxisLow;
    case kJoyCodeDown: return reading.dwYpos >= kAxisHigh;
    default: return false;
  }
}

int cInput::PollConfigured(int /*deviceCount*/, int retryInterval) {
  const KEYCONFIG& config = KeyConfig;
  if (!config.useConfig) return 0;

  // Counts from the file are clamped to what exists: an entry whose joystick
  // is not polled presses nothing.
  int joystickCount = config.joystickCount;
  if (joystickCount < 0) joystickCount = 0;
  if (joystickCount > kMaxJoysticks) joystickCount = kMaxJoysticks;
  int entryCount = config.entryCount;
  if (entryCount < 0) entryCount = 0;
  if (entryCount > kKeyConfigEntries) entryCount = kKeyConfigEntries;

  JOYINFOEX readings[kMaxJoysticks];
  bool readOk[kMaxJoysticks] = {};
  for (int id = 0; id < joystickCount; ++id) {
    if (!JoystickDue()) continue;
    readOk[id] = ReadJoystick(id, readings[id]);
    JoystickResult(readOk[id], retryInterval);
  }

  auto pressed = [&](int index) {
    const KEYCONFIGENTRY& entry = config.entries[index];
    if (entry.source == kKeySourceKeyboard) return KeyDown(entry.code);
    // An entry naming a joystick beyond the clamped count, or one whose read failed or was skipped
    // this frame, is not pressed.
    if (entry.source < 0 || entry.source >= joystickCount || !readOk[entry.source]) return false;
    const JOYINFOEX& reading = readings[entry.source];
    if (JoyEntryPressed(reading, entry.code)) return true;
    // A joystick entry's code is tried first as an axis code and then as button bits.
    return (reading.dwButtons & static_cast<WORD>(entry.code)) != 0;
  };

  m_nKeypad = 5;
  m_wDirection = 0;
  m_wButtons = 0;
  // Left wins over right and up over down when both entries are pressed, unlike the fixed layout,
  // which sets both bits.
  if (pressed(0)) {
    m_wDirection |= 1;
    m_nKeypad -= 1;
  } else if (pressed(1)) {
    m_wDirection |= 2;
    m_nKeypad += 1;
  }
  if (pressed(2)) {
    m_wDirection |= 4;
    m_nKeypad -= 3;
  } else if (pressed(3)) {
    m_wDirection |= 8;
    m_nKeypad += 3;
  }
  // Entries from 4 up to the clamped count give button bits 0 to 7.
  for (int index = 4; index < entryCount; ++index) {
    if (pressed(index)) m_wButtons |= static_cast<WORD>(1u << (index - 4));
  }
  return 1;
}

void cInput::ApplyRepeat() {
  // The shift register keeps this frame's direction in its low four bits and the last frame's in
  // the next four.
  m_wDirectionShift = static_cast<WORD>((m_wDirectionShift << 4) | (m_wDirection & 0xF));
  const int previous = (m_wDirectionShift >> 4) & 0xF;
  // For each pair (3 horizontal, 12 vertical), a change from the last frame resets the count and
  // lets the new bits through. A held state counts up and is masked until the delay, then shown on
  // every interval-th count (every frame for an interval of 0 or less). With delay 20 and interval
  // 5, a held left shows on its first frame and then at counts 20, 25, 30.
  auto filter = [&](int pairMask, int& count) {
    if ((m_wDirection & pairMask) != (previous & pairMask)) {
      count = 0;
      return;
    }
    CountUp(count);
    bool repeat = count >= m_nRepeatDelay &&
                  (m_nRepeatInterval <= 0 || count % m_nRepeatInterval == 0);
    if (!repeat) m_wDirection &= static_cast<WORD>(~pairMask);
  };
  filter(3, m_nRepeatCountH);
  filter(12, m_nRepeatCountV);
}

void cInput::LatchButtons(int mask) {
  // A mask of 0 latches all eight buttons.
  if (mask == 0) mask = 0xFF;
  const int held = m_wButtons & mask;
  // A masked press passes on a frame when the latch is clear, and it sets the latch. While any
  // masked button stays held, all masked bits are cleared on later frames. The latch clears only
  // on a frame with none of them held, so a second button pressed during a hold is not seen.
  for (int b = 0; b < 8; ++b) {
    const int bit = 1 << b;
    if (!(mask & bit)) continue;
    if (m_nLatch == 1 && (held & bit)) m_wButtons &= static_cast<WORD>(~bit);
    if ((m_wButtons & bit) && m_nLatch == 0) {
      m_nLatch = 1;
      return;
    }
  }
  if (held) {
    m_wButtons &= static_cast<WORD>(~mask);
  } else {
    m_nLatch = 0;
  }
}

void cInput::PushHistory() {
  const WORD words[2] = {m_wDirection, m_wButtons};
  for (int ring = 0; ring < 2; ++ring) {
    // The head of each ring is the newest run. An unchanged word lengthens it; a changed word
    // starts a one-frame run in the next slot, overwriting the oldest of the 32.
    InputHistoryEntry& newest = m_History[ring][m_nHistoryHead[ring]];
    if (newest.value == words[ring]) {
      CountUp(newest.frames);
    } else {
      m_nHistoryHead[ring] = (m_nHistoryHead[ring] + 1) % kHistoryLength;
      m_History[ring][m_nHistoryHead[ring]] = InputHistoryEntry{words[ring], 1};
    }
  }
}

WORD cInput::HistoryAt(int ring, int framesBack) const {
  // A ring other than 0 or 1 reads 0.
  if (ring < 0 || ring > 1) return 0;
  int index = m_nHistoryHead[ring];
  // Walks back run by run from the head, with framesBack 0 being the newest frame. With runs of 3
  // and then 5 frames newest first, framesBack 4 gives m = 5, passes the 3-frame run (m = 2) and
  // stops in the 5-frame run.
  long long m = static_cast<long long>(framesBack) + 1;
  for (int i = 0; i < kHistoryLength; ++i) {
    const InputHistoryEntry& entry = m_History[ring][index];
    if (m <= entry.frames) break;
    m -= entry.frames;
    index = (index + kHistoryLength - 1) % kHistoryLength;
  }
  return m_History[ring][index].value;
}

void cInput::FeedSequence(SequenceBuffer& buffer, WORD word, WORD value, bool bitTest) {
  // The condition is a bit test or an exact match. When it differs from the newest run's state,
  // all runs shift down one, dropping the oldest of the 32, and a one-frame run goes in front;
  // otherwise the newest run grows. From empty buffers (state 0), a frame with the condition off
  // lengthens the zero run.
  const bool condition = bitTest ? (word & value) != 0 : word == value;
  SequenceEntry& newest = buffer[0];
  if (condition != (newest.state != 0)) {
    for (int i = kSequenceLength - 1; i > 0; --i) buffer[i] = buffer[i - 1];
    buffer[0] = SequenceEntry{condition ? 1 : 0, 1};
  } else {
    CountUp(newest.frames);
  }
}

void cInput::RecordSequences() {
  // Nine exact direction words: neutral, the four single bits, and the diagonals 5 up-left, 9
  // down-left, 6 up-right and 10 down-right. A tenth buffer is on for any direction bit; button
  // buffer 0 is on with no button, and buffers 1..8 follow each button bit.
  static const WORD kDirectionValues[kDirectionSequences - 1] = {0, 1, 2, 4, 8, 5, 9, 6, 10};
  // Restoring the list lengths first keeps the fixed indices below inside both vectors.
  TrimSequences();
  for (int i = 0; i < kDirectionSequences - 1; ++i) {
    FeedSequence(m_vecDirectionSeq[i], m_wDirection, kDirectionValues[i], false);
  }
  FeedSequence(m_vecDirectionSeq[kDirectionSequences - 1], m_wDirection, 15, true);
  FeedSequence(m_vecButtonSeq[0], m_wButtons, 0, false);
  for (int b = 0; b < 8; ++b) {
    FeedSequence(m_vecButtonSeq[b + 1], m_wButtons, static_cast<WORD>(1u << b), true);
  }
}

void cInput::TrimSequences() {
  // The buffers themselves are fixed at 32 entries; the two lists keep their counts.
  m_vecDirectionSeq.resize(kDirectionSequences, SequenceBuffer{});
  m_vecButtonSeq.resize(kButtonSequences, SequenceBuffer{});
}
