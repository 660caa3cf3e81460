// The MIDI output: streams of MIDIEVENT buffers played on the synth, which
// renders into the mixer. Event times are exact on the mixer's sample
// clock: a delta of d ticks at tempo t (microseconds per quarter note) and
// division v lasts d * t * 44100 / (v * 1000000) samples; in SMPTE time, at
// f frames a second and k ticks a frame, d * 44100 / (f * k) samples (29.97
// frames counting as 30000 / 1001), whatever the tempo. The remainder is
// carried to the next event so that no drift builds up.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/os/messages.h"
#include "platform/audio/midi_synth.h"
#include "platform/audio/winmm_midi.h"

namespace platform {
namespace {

constexpr DWORD kDefaultTempo = 500000;  // 120 beats a minute
constexpr DWORD kDefaultDivision = 96;
// The end-of-song marker a stream player puts last: the bytes FF 2F 00.
constexpr DWORD kEndOfSong = 0x2FFF;
// How long the render waits for a player to start its song again; a player
// that hangs must not stop the sound for longer.
constexpr DWORD kRestartWaitMs = 2000;

std::atomic<std::uint64_t> positionCallbacksPosted{0};

// The frames a second of an SMPTE division: its high byte, negative (29
// standing for 29.97).
int SmpteFrameRate(DWORD division) { return -static_cast<std::int8_t>((division >> 8) & 0xFF); }

DWORD AtomicFlags(MIDIHDR* h) { return std::atomic_ref<DWORD>(h->dwFlags).load(); }
void SetFlags(MIDIHDR* h, DWORD set, DWORD clear) {
  std::atomic_ref<DWORD> flags(h->dwFlags);
  DWORD old = flags.load();
  while (!flags.compare_exchange_weak(old, (old & ~clear) | set)) {
  }
}

// GM system on (and GM2), GS reset and XG system on reset the synth.
bool IsResetMessage(const std::uint8_t* d, size_t n) {
  if (n == 6 && d[0] == 0xF0 && d[1] == 0x7E && d[3] == 0x09 && (d[4] == 0x01 || d[4] == 0x03) && d[5] == 0xF7)
    return true;
  static const std::uint8_t gs[] = {0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
  if (n == 11 && d[0] == 0xF0 && d[1] == 0x41 && std::memcmp(d + 3, gs, sizeof gs) == 0) return true;
  static const std::uint8_t xg[] = {0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
  return n == 9 && d[0] == 0xF0 && d[1] == 0x43 && (d[2] & 0xF0) == 0x10 && std::memcmp(d + 3, xg, sizeof xg) == 0;
}

struct Stream {
  std::uintptr_t id = 0;
  DWORD callbackThread = 0;
  bool threadCallback = false;
  DWORD division = kDefaultDivision;
  DWORD tempo = kDefaultTempo;
  enum class State { Paused, Playing, Stopped } state = State::Paused;  // streams open paused
  std::deque<MIDIHDR*> queue;
  size_t offset = 0;             // of the current event in the front buffer
  bool eventReady = false;       // samplesToNext holds the current event's wait
  std::uint64_t samplesToNext = 0;
  unsigned __int128 remainder = 0;  // in 1 / TickUnit() samples

  bool Smpte() const { return (division & 0x8000) != 0; }
  DWORD FramesPerSecond() const { return static_cast<DWORD>(SmpteFrameRate(division)); }
  // A tick lasts TickSamples() / TickUnit() samples.
  unsigned __int128 TickSamples() const {
    if (!Smpte()) return static_cast<unsigned __int128>(tempo) * kMixRate;
    return static_cast<unsigned __int128>(kMixRate) * (FramesPerSecond() == 29 ? 1001 : 1);
  }
  unsigned __int128 TickUnit() const {
    if (!Smpte()) return static_cast<unsigned __int128>(division) * 1000000u;
    const DWORD rate = FramesPerSecond() == 29 ? 30000 : FramesPerSecond();
    return static_cast<unsigned __int128>(rate) * (division & 0xFF);
  }
};

class MidiDevice : public MixerSource {
 public:
  std::mutex mutex;
  std::map<std::uintptr_t, std::shared_ptr<Stream>> streams;
  std::uintptr_t nextId = 1;
  std::shared_ptr<MidiSynth> synth;
  std::future<std::unique_ptr<MidiSynth>> preparing;  // PrepareMidiSynth's load, until a stream takes it
  MidiSynthFactory factory = CreateFluidSynth;
  std::vector<float> scratch;
  std::set<DWORD> postedTo;  // callback threads posted to since the last Settle
  std::set<DWORD> songsEnded;  // callback threads told of an end of song in this render

  Stream* Find(const void* handle) {
    auto it = streams.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == streams.end() ? nullptr : it->second.get();
  }

  void Post(Stream& s, UINT msg, LPARAM lParam) {
    if (!s.threadCallback) return;
    postedTo.insert(s.callbackThread);
    if (PostThreadMessageA(s.callbackThread, msg, static_cast<WPARAM>(s.id), lParam) && msg == MM_MOM_POSITIONCB)
      ++positionCallbacksPosted;
  }

  void FinishFrontBuffer(Stream& s) {
    MIDIHDR* h = s.queue.front();
    s.queue.pop_front();
    s.offset = 0;
    s.eventReady = false;
    SetFlags(h, MHDR_DONE, MHDR_INQUEUE);
    Post(s, MM_MOM_DONE, reinterpret_cast<LPARAM>(h));
  }

  // Every queued buffer marked done, notes released, position back to 0.
  void Flush(Stream& s) {
    if (synth) synth->AllNotesOff();
    while (!s.queue.empty()) FinishFrontBuffer(s);
    s.remainder = 0;
    s.tempo = kDefaultTempo;
  }

  // Size of the event at `offset`, or 0 when the buffer holds no whole event there.
  static size_t EventSize(const MIDIHDR& h, size_t offset) {
    const size_t recorded = std::min<size_t>(h.dwBytesRecorded, h.dwBufferLength);
    if (offset + 12 > recorded) return 0;
    DWORD event;
    std::memcpy(&event, h.lpData + offset + 8, 4);
    size_t size = 12;
    if (event & MEVT_F_LONG) size += (MEVT_EVENTPARM(event) + 3) & ~size_t{3};
    return offset + size <= recorded ? size : 0;
  }

  // Makes the next event of a playing stream current, finishing spent buffers.
  void Prepare(Stream& s) {
    while (!s.eventReady && !s.queue.empty()) {
      MIDIHDR& h = *s.queue.front();
      if (EventSize(h, s.offset) == 0) {
        FinishFrontBuffer(s);
        continue;
      }
      DWORD delta;
      std::memcpy(&delta, h.lpData + s.offset, 4);
      s.remainder += static_cast<unsigned __int128>(delta) * s.TickSamples();
      const unsigned __int128 unit = s.TickUnit();
      s.samplesToNext = static_cast<std::uint64_t>(s.remainder / unit);
      s.remainder %= unit;
      s.eventReady = true;
    }
  }

  void Fire(Stream& s) {
    MIDIHDR* h = s.queue.front();
    const size_t offset = s.offset;
    const size_t size = EventSize(*h, offset);
    DWORD event;
    std::memcpy(&event, h->lpData + offset + 8, 4);
    const BYTE type = MEVT_EVENTTYPE(event) & static_cast<BYTE>(~0x40);  // without the callback flag
    if (type == MEVT_SHORTMSG) {
      const DWORD msg = MEVT_EVENTPARM(event);
      // System messages (the end-of-song marker FF 2F 00 among them) never
      // reach the synth: FF would be a System Reset.
      if ((msg & 0x80) && (msg & 0xF0) != 0xF0) synth->ShortMessage(msg);
    } else if (type == MEVT_TEMPO) {
      if (MEVT_EVENTPARM(event) != 0) s.tempo = MEVT_EVENTPARM(event);
    } else if (type == MEVT_LONGMSG) {
      const auto* data = reinterpret_cast<const std::uint8_t*>(h->lpData + offset + 12);
      const size_t n = MEVT_EVENTPARM(event);
      if (n >= 2 && data[0] == 0xF0) {
        if (IsResetMessage(data, n)) synth->Reset();
        else synth->SysEx(data, n);
      }
    }
    s.offset += size;
    s.eventReady = false;
    const bool callback = (event & MEVT_F_CALLBACK) != 0;
    if (callback) h->dwOffset = static_cast<DWORD>(offset);
    // The buffer is done before its last callback is posted, so the refill
    // that the callback starts finds it free.
    if (EventSize(*h, s.offset) == 0) FinishFrontBuffer(s);
    if (callback) Post(s, MM_MOM_POSITIONCB, reinterpret_cast<LPARAM>(h));
    if (callback && s.threadCallback && type == MEVT_SHORTMSG && (MEVT_EVENTPARM(event) & 0xFFFFFF) == kEndOfSong)
      songsEnded.insert(s.callbackThread);
  }

  void FireDue(Stream& s) {
    for (;;) {
      Prepare(s);
      if (s.state != Stream::State::Playing || !s.eventReady || s.samplesToNext != 0) return;
      Fire(s);
    }
  }

  void Settle() override {
    std::set<DWORD> threads;
    {
      std::lock_guard<std::mutex> lock(mutex);
      threads.swap(postedTo);
    }
    // Bounded: a thread that hangs must not stop the game.
    for (DWORD thread : threads) WaitThreadIdle(thread, 2000);
  }

  void Mix(float* stereo, size_t frames) override {
    std::unique_lock<std::mutex> lock(mutex);
    if (!synth) return;
    scratch.resize(frames * 2);
    size_t pos = 0;
    for (;;) {
      for (auto& [id, s] : streams)
        if (s->state == Stream::State::Playing) FireDue(*s);
      if (!songsEnded.empty()) {
        // A looping song starts again at the sample it ended on: its player
        // queues the first buffer now, before anything more is rendered.
        std::set<DWORD> threads;
        threads.swap(songsEnded);
        lock.unlock();
        for (DWORD thread : threads) WaitThreadIdle(thread, kRestartWaitMs);
        lock.lock();
        if (!synth) return;
        continue;  // the streams may have changed meanwhile
      }
      if (pos == frames) break;
      std::uint64_t step = frames - pos;
      for (auto& [id, s] : streams)
        if (s->state == Stream::State::Playing && s->eventReady) step = std::min(step, s->samplesToNext);
      synth->Render(scratch.data(), static_cast<size_t>(step));
      for (size_t i = 0; i < step * 2; ++i) stereo[pos * 2 + i] += scratch[i];
      for (auto& [id, s] : streams)
        if (s->state == Stream::State::Playing && s->eventReady) s->samplesToNext -= step;
      pos += static_cast<size_t>(step);
    }
  }
};

std::mutex deviceMutex;
std::shared_ptr<MidiDevice>& DeviceSlot() {
  static std::shared_ptr<MidiDevice> device;
  return device;
}

std::shared_ptr<MidiDevice> SharedDevice() {
  std::lock_guard<std::mutex> lock(deviceMutex);
  auto& slot = DeviceSlot();
  if (!slot) slot = std::make_shared<MidiDevice>();
  return slot;
}

MidiDevice& Device() { return *SharedDevice(); }

}  // namespace

void SetMidiSynth(std::shared_ptr<MidiSynth> synth) {
  MidiDevice& d = Device();
  std::lock_guard<std::mutex> lock(d.mutex);
  d.synth = std::move(synth);
  d.preparing = {};  // a load in progress is waited for and dropped
}

void PrepareMidiSynth() {
  MidiDevice& d = Device();
  std::lock_guard<std::mutex> lock(d.mutex);
  if (d.synth || d.preparing.valid()) return;
  if (d.factory == CreateFluidSynth) {
    d.preparing = std::async(std::launch::async, BeginFluidSynth());
  } else {
    d.preparing = std::async(std::launch::async, d.factory);
  }
}

void SetMidiSynthFactory(MidiSynthFactory factory) {
  MidiDevice& d = Device();
  std::lock_guard<std::mutex> lock(d.mutex);
  d.factory = factory ? factory : CreateFluidSynth;
}

std::uint64_t MidiPositionCallbacksPosted() { return positionCallbacksPosted.load(); }

bool MidiTimeDivisionValid(DWORD division) {
  if (division > 0xFFFF) return false;
  if (!(division & 0x8000)) return division != 0;
  const int framesPerSecond = SmpteFrameRate(division);
  const bool knownRate = framesPerSecond == 24 || framesPerSecond == 25 || framesPerSecond == 29 || framesPerSecond == 30;
  return knownRate && (division & 0xFF) != 0;
}

}  // namespace platform

using platform::Device;
using platform::SharedDevice;
using platform::MidiDevice;
using platform::Stream;

MMRESULT midiStreamOpen(HMIDISTRM* stream, UINT* deviceId, DWORD cMidi, DWORD_PTR callback, DWORD_PTR,
                        DWORD flags) {
  if (!stream) return MMSYSERR_INVALPARAM;
  *stream = nullptr;
  if (cMidi != 1) return MMSYSERR_INVALPARAM;
  if (deviceId && *deviceId != MIDI_MAPPER && *deviceId != 0) return MMSYSERR_BADDEVICEID;
  const DWORD kind = flags & 0x00070000;
  if (kind != CALLBACK_NULL && kind != CALLBACK_THREAD) return MMSYSERR_INVALFLAG;
  auto& mixer = platform::AudioMixer::Instance();
  if (!mixer.Open()) return MMSYSERR_NODRIVER;
  MidiDevice& d = Device();
  {
    std::lock_guard<std::mutex> lock(d.mutex);
    if (!d.synth) d.synth = d.preparing.valid() ? d.preparing.get() : d.factory();
  }
  mixer.AddSource(platform::SharedDevice());
  std::lock_guard<std::mutex> lock(d.mutex);
  auto s = std::make_shared<Stream>();
  s->id = d.nextId++;
  s->threadCallback = kind == CALLBACK_THREAD;
  s->callbackThread = static_cast<DWORD>(callback);
  d.streams[s->id] = s;
  *stream = reinterpret_cast<HMIDISTRM>(s->id);
  d.Post(*s, MM_MOM_OPEN, 0);
  return MMSYSERR_NOERROR;
}

namespace {

// The stream a handle names, with the device locked; null for a closed or
// unknown handle.
struct Locked {
  MidiDevice& device = Device();
  std::unique_lock<std::mutex> lock{device.mutex};
  Stream* stream;
  explicit Locked(const void* handle) : stream(device.Find(handle)) {}
};

}  // namespace

MMRESULT midiStreamClose(HMIDISTRM handle) {
  Locked l(handle);
  if (!l.stream) return MMSYSERR_INVALHANDLE;
  l.device.Flush(*l.stream);
  l.device.Post(*l.stream, MM_MOM_CLOSE, 0);
  l.device.streams.erase(l.stream->id);
  return MMSYSERR_NOERROR;
}

MMRESULT midiStreamProperty(HMIDISTRM handle, BYTE* property, DWORD flags) {
  Locked l(handle);
  if (!l.stream) return MMSYSERR_INVALHANDLE;
  if (!property) return MMSYSERR_INVALPARAM;
  const bool set = flags & MIDIPROP_SET;
  if (set == static_cast<bool>(flags & MIDIPROP_GET)) return MMSYSERR_INVALFLAG;
  if (flags & MIDIPROP_TIMEDIV) {
    auto* p = reinterpret_cast<MIDIPROPTIMEDIV*>(property);
    if (p->cbStruct != sizeof(MIDIPROPTIMEDIV)) return MMSYSERR_INVALPARAM;
    if (!set) {
      p->dwTimeDiv = l.stream->division;
      return MMSYSERR_NOERROR;
    }
    if (!platform::MidiTimeDivisionValid(p->dwTimeDiv)) return MMSYSERR_INVALPARAM;
    l.stream->division = p->dwTimeDiv;
    return MMSYSERR_NOERROR;
  }
  if (flags & MIDIPROP_TEMPO) {
    auto* p = reinterpret_cast<MIDIPROPTEMPO*>(property);
    if (p->cbStruct != sizeof(MIDIPROPTEMPO)) return MMSYSERR_INVALPARAM;
    if (!set) {
      p->dwTempo = l.stream->tempo;
      return MMSYSERR_NOERROR;
    }
    if (p->dwTempo == 0) return MMSYSERR_INVALPARAM;
    l.stream->tempo = p->dwTempo;
    return MMSYSERR_NOERROR;
  }
  return MMSYSERR_INVALFLAG;
}

MMRESULT midiStreamOut(HMIDISTRM handle, MIDIHDR* header, UINT size) {
  Locked l(handle);
  if (!l.stream) return MMSYSERR_INVALHANDLE;
  if (!header || size != sizeof(MIDIHDR) || !header->lpData || header->dwBytesRecorded > header->dwBufferLength)
    return MMSYSERR_INVALPARAM;
  const DWORD flags = platform::AtomicFlags(header);
  if (!(flags & MHDR_PREPARED)) return MIDIERR_UNPREPARED;
  if (flags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
  platform::SetFlags(header, MHDR_INQUEUE | MHDR_ISSTRM, MHDR_DONE);
  l.stream->queue.push_back(header);
  return MMSYSERR_NOERROR;
}

MMRESULT midiStreamRestart(HMIDISTRM handle) {
  Locked l(handle);
  if (!l.stream) return MMSYSERR_INVALHANDLE;
  l.stream->state = Stream::State::Playing;
  return MMSYSERR_NOERROR;
}

MMRESULT midiStreamPause(HMIDISTRM handle) {
  Locked l(handle);
  if (!l.stream) return MMSYSERR_INVALHANDLE;
  if (l.stream->state == Stream::State::Playing) {
    l.stream->state = Stream::State::Paused;
    if (l.device.synth) l.device.synth->AllNotesOff();
  }
  return MMSYSERR_NOERROR;
}

namespace {

// Stop and reset alike: every note released, every buffer done, position 0.
MMRESULT StopStream(const void* handle) {
  Locked l(handle);
  if (!l.stream) return MMSYSERR_INVALHANDLE;
  l.device.Flush(*l.stream);
  l.stream->state = Stream::State::Stopped;
  return MMSYSERR_NOERROR;
}

}  // namespace

MMRESULT midiStreamStop(HMIDISTRM handle) { return StopStream(handle); }

MMRESULT midiOutPrepareHeader(HMIDIOUT out, MIDIHDR* header, UINT size) {
  Locked l(out);
  if (!l.stream) return MMSYSERR_INVALHANDLE;
  if (!header || size != sizeof(MIDIHDR) || !header->lpData || header->dwBufferLength == 0)
    return MMSYSERR_INVALPARAM;
  platform::SetFlags(header, MHDR_PREPARED, 0);
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutUnprepareHeader(HMIDIOUT out, MIDIHDR* header, UINT size) {
  Locked l(out);
  if (!l.stream) return MMSYSERR_INVALHANDLE;
  if (!header || size != sizeof(MIDIHDR)) return MMSYSERR_INVALPARAM;
  if (platform::AtomicFlags(header) & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
  platform::SetFlags(header, 0, MHDR_PREPARED);
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutReset(HMIDIOUT out) { return StopStream(out); }

BOOL mciGetErrorStringA(DWORD error, char* text, UINT length) {
  const char* message = nullptr;
  switch (error) {
    case MMSYSERR_NOERROR: message = "The specified command was carried out."; break;
    case MMSYSERR_ERROR: message = "Undefined external error."; break;
    case MMSYSERR_BADDEVICEID: message = "A device ID has been used that is out of range for your system."; break;
    case MMSYSERR_INVALHANDLE: message = "The specified device handle is invalid."; break;
    case MMSYSERR_NODRIVER: message = "There is no driver installed on your system."; break;
    case MMSYSERR_NOMEM: message = "There is not enough memory available for this task."; break;
    case MMSYSERR_INVALFLAG: message = "An invalid flag was passed to a system function."; break;
    case MMSYSERR_INVALPARAM: message = "An invalid parameter was passed to a system function."; break;
    case MIDIERR_UNPREPARED: message = "The MIDI header was not prepared."; break;
    case MIDIERR_STILLPLAYING: message = "The MIDI buffer is still playing."; break;
    default: break;
  }
  if (!message || !text || length == 0) return FALSE;
  std::strncpy(text, message, length - 1);
  text[length - 1] = '\0';
  return TRUE;
}
