// Plays a MIDI file image through a MIDI stream: the image is converted
// piece by piece into two alternating buffers of MIDIEVENT records, which a
// refill thread keeps queued; every buffer's last event carries a position
// callback, and the end-of-song event makes the song stop or start again.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "media/music/smf.h"
#include "platform/audio/winmm_midi.h"

class cMidiStream : public cSmf {
 public:
  static constexpr int kBufferCount = 2;
  static constexpr DWORD kBufferSize = 24000;

  explicit cMidiStream(const char* fileName);
  ~cMidiStream() override;
  cMidiStream(const cMidiStream&) = delete;
  cMidiStream& operator=(const cMidiStream&) = delete;

  void Play(int loop);
  // Pause 1 pauses (Play resumes); pause 0 stops and rewinds.
  void Stop(int pause);
  void Close();

  int State() const { return m_state; }  // 0 stopped, 1 playing, 2 paused
  // Position callbacks the refill threads of every stream have handled (tests).
  static std::uint64_t PositionCallbacksHandled();

 private:
  void Open();
  void OutBuffer();
  DWORD FillBuffer(size_t position, MIDIHDR* header);
  void ThreadProc();
  void OnPositionCallback(MIDIHDR* header);
  size_t ImageEnd() const;
  void LogStep(const char* step, MMRESULT result) const;

  int m_next = 0;
  HMIDISTRM m_stream = nullptr;
  MIDIHDR m_headers[kBufferCount]{};
  std::unique_ptr<char[]> m_blocks[kBufferCount];
  size_t m_readPos = kImageHeader;
  std::atomic<int> m_state{0};
  std::thread m_thread;
  std::atomic<DWORD> m_threadId{0};
  int m_loop = 0;
  // Ticks of skipped meta events not yet given to an event written: carried
  // into the next buffer when a buffer ends right after them.
  DWORD m_carryDelta = 0;
  bool m_closing = false;
  bool m_open = false;
  // Serialises the window thread's Play/Stop with the refill thread.
  std::recursive_mutex m_mutex;
};
