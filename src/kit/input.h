// One input device: four direction bits (1 left, 2 right, 4 up, 8 down) and
// eight button bits, polled once per frame from the keyboard and joysticks,
// with key repeat, a once-per-press latch, a run-length press history and
// the condition sequence buffers that the key conditions of flows read.
#pragma once

#include <array>
#include <vector>

#include "platform/os/win_types.h"

struct JOYINFOEX;

struct InputHistoryEntry {
  WORD value;
  int frames;
};

// One run during which a condition was off (0) or on (1).
struct SequenceEntry {
  int state;
  int frames;
};

constexpr int kSequenceLength = 32;
constexpr int kHistoryLength = 32;
constexpr int kDirectionSequences = 10;
constexpr int kButtonSequences = 9;

// Newest first, always kSequenceLength entries.
using SequenceBuffer = std::array<SequenceEntry, kSequenceLength>;

class cInput {
 public:
  cInput();

  void InitButtonMasks();
  void SetRepeat(int delay, int interval);
  void ClearDirection();
  void ClearButtons();
  void ClearHistory();
  // A new attempt: history, sequence buffers and current words emptied.
  void Refresh();

  // sources: bit 1 joystick, bit 2 keyboard. 0 when the configuration is in use.
  int PollFixed(int joystickId, int sources, int retryInterval);
  // 0 when the configuration is not in use.
  int PollConfigured(int deviceCount, int retryInterval);
  static bool JoyEntryPressed(const JOYINFOEX& reading, int code);

  void ApplyRepeat();
  void LatchButtons(int mask);

  void PushHistory();
  WORD HistoryAt(int ring, int framesBack) const;

  void RecordSequences();
  static void FeedSequence(SequenceBuffer& buffer, WORD word, WORD value, bool bitTest);
  void TrimSequences();

  WORD m_wDirection = 0;
  WORD m_wButtons = 0;
  WORD m_wDirectionShift = 0;
  InputHistoryEntry m_History[2][kHistoryLength] = {};
  int m_nHistoryHead[2] = {};
  std::vector<SequenceBuffer> m_vecDirectionSeq;
  std::vector<SequenceBuffer> m_vecButtonSeq;
  int m_nKeypad = 0;
  int m_nRepeatCountH = 0;
  int m_nRepeatCountV = 0;
  int m_nRepeatDelay = 0;
  int m_nRepeatInterval = 0;
  int m_nLatch = 0;
  WORD m_wJoyButtonMask[8] = {};
  int m_nJoyOk = 0;
  int m_nJoyRetry = 0;

 private:
  bool JoystickDue();
  void JoystickResult(bool ok, int retryInterval);
};

// The direction bits as a keypad digit: 5 neutral, left -1, right +1, up -3, down +3.
int KeyBitsToKeypad(int direction);

// The game's input devices; one element.
extern std::vector<cInput> InputVector;
