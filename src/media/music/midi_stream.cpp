/*
 * Turns a standard MIDI file image into MIDIEVENT records and feeds them to a winmm MIDI stream.
 * Open starts a refill thread and waits until that thread can take posted messages. It then opens
 * the stream with the thread as callback target, sets the time division and queues the first
 * buffer while the stream is still paused. The last event in each buffer carries MEVT_F_CALLBACK.
 * The resulting MM_MOM_POSITIONCB on the refill thread queues the next buffer, or at end of song
 * stops the stream and restarts it when looping. A recursive mutex serialises this with Play and
 * Stop on the window thread, since the callback path calls back into Stop, Play and OutBuffer.
 */
#include "media/music/midi_stream.h"

#include <cstring>

#include "base/log.h"
#include "platform/os/clock.h"
#include "platform/os/messages.h"
#include "platform/os/text.h"

namespace {

// The thread message a starter posts until the new thread owns a queue.
constexpr UINT kPingMessage = 0x8000;
// The low 24 bits of the end-of-song event: the bytes FF 2F 00.
constexpr DWORD kEndOfSong = 0x2FFF;

std::atomic<std::uint64_t> callbacksHandled{0};

void PutDword(char* p, DWORD v) { std::memcpy(p, &v, 4); }
DWORD GetDword(const char* p) {
  DWORD v;
  std::memcpy(&v, p, 4);
  return v;
}
DWORD HeaderFlags(MIDIHDR& h) { return std::atomic_ref<DWORD>(h.dwFlags).load(); }

}  // namespace

std::uint64_t cMidiStream::PositionCallbacksHandled() { return callbacksHandled.load(); }

cMidiStream::cMidiStream(const char* fileName) {
  Read(fileName);
  if (HasImage()) Open();
}

cMidiStream::~cMidiStream() { Close(); }

size_t cMidiStream::ImageEnd() const {
  // The four bytes at offset 18 are read big-endian as a length. The image is taken to end at
  // kImageHeader plus that length.
  const BYTE* p = m_image.data() + 18;
  const size_t length = (static_cast<size_t>(p[0]) << 24) | (static_cast<size_t>(p[1]) << 16) |
                        (static_cast<size_t>(p[2]) << 8) | p[3];
  return kImageHeader + length;
}

void cMidiStream::LogStep(const char* step, MMRESULT result) const {
  if (result == MMSYSERR_NOERROR) return;
  char text[512] = "";
  mciGetErrorStringA(result, text, sizeof text);
  // Builds a format such as "Midi %s Open %s", which is filled with the stream's name and the
  // error text.
  std::string format = std::string("Midi %s ") + step + " %s";
  GameLog(format.c_str(), m_name.c_str(), text);
}

void cMidiStream::Open() {
  m_next = 0;
  for (int i = 0; i < kBufferCount; ++i) {
    m_blocks[i] = std::make_unique<char[]>(kBufferSize);
    m_headers[i] = MIDIHDR{};
    m_headers[i].lpData = m_blocks[i].get();
    m_headers[i].dwBufferLength = kBufferSize;
  }
  m_open = true;

  m_thread = std::thread([this] { ThreadProc(); });
  while (m_threadId.load() == 0) Sleep(1);
  // Posting fails until the new thread has a message queue. The ping is retried for up to about
  // 5000 ms, and ThreadProc ignores it.
  for (int tries = 0; tries < 5000 && !PostThreadMessageA(m_threadId.load(), kPingMessage, 0, 0); ++tries) Sleep(1);

  UINT device = MIDI_MAPPER;
  LogStep("Open", midiStreamOpen(&m_stream, &device, 1, m_threadId.load(), reinterpret_cast<DWORD_PTR>(this),
                                 CALLBACK_THREAD));
  // Bytes 12 and 13 of the header are read big-endian as the time division.
  MIDIPROPTIMEDIV division{sizeof(MIDIPROPTIMEDIV), static_cast<DWORD>((m_image[12] << 8) | m_image[13])};
  LogStep("Property", midiStreamProperty(m_stream, reinterpret_cast<BYTE*>(&division),
                                         MIDIPROP_SET | MIDIPROP_TIMEDIV));
  m_readPos = kImageHeader;
  m_carryDelta = 0;
  m_state = 0;
  // The stream opens paused, so this buffer waits for Play's restart.
  OutBuffer();
}

void cMidiStream::OutBuffer() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // Once the read position reaches the end of the image, no more buffers are queued until Stop
  // rewinds it.
  if (m_readPos >= ImageEnd()) return;
  MIDIHDR* header = &m_headers[m_next];
  // With two headers, a header still queued means both are in flight; the next callback will try
  // again.
  if (HeaderFlags(*header) & MHDR_INQUEUE) return;
  m_readPos += FillBuffer(m_readPos, header);
  LogStep("Prepare", midiOutPrepareHeader(reinterpret_cast<HMIDIOUT>(m_stream), header, sizeof(MIDIHDR)));
  LogStep("Out", midiStreamOut(m_stream, header, sizeof(MIDIHDR)));
  // Alternates between header 0 and header 1.
  m_next = (m_next + 1) % kBufferCount;
}

DWORD cMidiStream::FillBuffer(size_t position, MIDIHDR* header) {
  char* out = header->lpData;
  std::memset(out, 0, kBufferSize);
  const BYTE* image = m_image.data();
  const size_t end = ImageEnd();
  const size_t start = position;
  size_t written = 0;
  // kBufferSize marks "no event written"; a record can never start at that offset.
  size_t lastEvent = kBufferSize;  // none yet
  DWORD pendingDelta = m_carryDelta;
  bool songEnded = false;

  while (position < end) {
    DWORD delta = 0;
    size_t n = SmfReadVarLen(image + position, end - position, &delta);
    // Stops at a truncated delta, or at a delta that reaches the end with no status after it.
    if (n == 0 || position + n >= end) break;
    size_t p = position + n;
    const BYTE status = image[p];
    size_t consumed = 0;
    DWORD need = 12;
    DWORD event = 0;
    DWORD longLength = 0;
    if (status == 0xF0 || status == 0xF7) {
      size_t vl = SmfReadVarLen(image + p + 1, end - p - 1, &longLength);
      if (vl == 0) break;
      consumed = n + 1 + vl + longLength;
      // A long record holds the status byte plus its data, padded to 4 bytes: 5 data bytes give 12
      // + ((5 + 1 + 3) & ~3) = 20.
      need = 12 + ((longLength + 1 + 3) & ~DWORD{3});
      event = (static_cast<DWORD>(MEVT_LONGMSG) << 24) | (longLength + 1);
    } else if (status == 0xFF) {
      if (p + 1 >= end) break;
      const BYTE type = image[p + 1];
      DWORD length = 0;
      size_t vl = SmfReadVarLen(image + p + 2, end - p - 2, &length);
      if (vl == 0) break;
      consumed = n + 2 + vl + length;
      if (type == 0x2F && length == 0) {
        // This makes a short event with the callback flag whose low 24 bits equal kEndOfSong,
        // which both the loop below and OnPositionCallback test for.
        event = MEVT_F_CALLBACK | 0xFF | (0x2F << 8);
      } else if (type == 0x51 && length == 3) {
        const BYTE* t = image + p + 2 + vl;
        // The three tempo bytes are packed big-endian into the low 24 bits of a MEVT_TEMPO event.
        event = (static_cast<DWORD>(MEVT_TEMPO) << 24) | (t[0] << 16) | (t[1] << 8) | t[2];
      } else {
        // Written nowhere; its wait belongs to the next event written.
        pendingDelta += delta;
        position += consumed;
        continue;
      }
    } else {
      // Statuses C0 to DF carry one data byte; every other status handled here is read with two.
      const bool oneByte = status >= 0xC0 && status <= 0xDF;
      consumed = n + 1 + (oneByte ? 1 : 2);
      if (position + consumed > end) break;
      event = static_cast<DWORD>(MEVT_SHORTMSG) << 24 | status | (image[p + 1] << 8);
      if (!oneByte) event |= static_cast<DWORD>(image[p + 2]) << 16;
    }
    if (position + consumed > end) break;
    // The position is not advanced, so the next buffer starts by reading this same event again,
    // delta included.
    if (written + need > kBufferSize) break;  // read again for the next buffer

    // Each record holds the delta, a stream ID of 0 and the event word. Deltas of skipped meta
    // events are added to this record's delta.
    PutDword(out + written, pendingDelta + delta);
    PutDword(out + written + 4, 0);
    PutDword(out + written + 8, event);
    if (event & MEVT_F_LONG) {
      out[written + 12] = static_cast<char>(status);
      // Copies the data bytes that follow the status byte; they end exactly at position +
      // consumed.
      std::memcpy(out + written + 13, image + position + consumed - longLength, longLength);
    }
    pendingDelta = 0;
    lastEvent = written;
    written += need;
    position += consumed;
    if (status == 0xFF) {
      // Reading stops after the end of song, so any bytes after it are never queued.
      if ((event & 0xFFFFFF) == kEndOfSong) {
        songEnded = true;
        break;
      }
    }
  }
  // Every buffer ends with an event that calls back.
  if (!songEnded && lastEvent < kBufferSize) PutDword(out + lastEvent + 8, GetDword(out + lastEvent + 8) | MEVT_F_CALLBACK);
  // Deltas gathered after the last written event move to the next buffer rather than being lost.
  m_carryDelta = pendingDelta;

  header->dwBytesRecorded = static_cast<DWORD>(written);
  // The flags are cleared so the header can be prepared again. The atomic_ref matches the atomic
  // flag reads in OutBuffer.
  std::atomic_ref<DWORD>(header->dwFlags).store(0);
  header->lpNext = nullptr;
  header->dwOffset = 0;
  header->reserved = 0;
  std::memset(header->dwReserved, 0, sizeof header->dwReserved);
  // Returns the bytes consumed from the image, which OutBuffer adds to m_readPos.
  return static_cast<DWORD>(position - start);
}

void cMidiStream::ThreadProc() {
  // Storing the id releases Open's wait loop.
  m_threadId = GetCurrentThreadId();
  MSG msg;
  // Runs until the WM_QUIT that Close posts makes GetMessageA return 0.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message != MM_MOM_POSITIONCB) continue;
    OnPositionCallback(reinterpret_cast<MIDIHDR*>(msg.lParam));
    ++callbacksHandled;
  }
}

void cMidiStream::OnPositionCallback(MIDIHDR* header) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // Callbacks that arrive after Close has begun, or whose offset would read past the buffer, are
  // dropped.
  if (m_closing || !header || header->dwOffset + 12 > header->dwBufferLength) return;
  const DWORD event = GetDword(header->lpData + header->dwOffset + 8);
  if ((event & 0xFFFFFF) == kEndOfSong) {
    // Stop(0) rewinds and queues the first buffer again. Without a loop the stream stays stopped
    // there; with a loop, Play(1) restarts it and keeps looping set.
    Stop(0);
    if (m_loop) Play(1);
  } else if (m_readPos < ImageEnd()) {
    OutBuffer();
  }
}

void cMidiStream::Play(int loop) {
  if (!HasImage()) return;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_loop = loop;
  // A call while already playing only updates the loop flag.
  if (m_state == 1) return;
  LogStep("Restart", midiStreamRestart(m_stream));
  const bool wasPaused = m_state == 2;
  m_state = 1;
  // A resume from pause queues nothing, since its buffers are still queued. A start from stop
  // queues the second buffer, so two buffers are in flight.
  if (!wasPaused && m_readPos < ImageEnd()) OutBuffer();
}

void cMidiStream::Stop(int pause) {
  if (!HasImage()) return;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (pause == 0) {
    // Stopping returns the queued buffers. The rewind then queues the first buffer again, so a
    // later Play starts from the beginning.
    LogStep("Stop", midiStreamStop(m_stream));
    m_state = 0;
    m_readPos = kImageHeader;
    m_carryDelta = 0;
    OutBuffer();
  } else if (m_state == 1) {
    LogStep("Pause", midiStreamPause(m_stream));
    m_state = 2;
  }
}

void cMidiStream::Close() {
  if (!HasImage() || !m_open) return;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_closing = true;  // callbacks still queued for the refill thread are ignored
  }
  // The reset returns every queued buffer, so each header can be unprepared.
  LogStep("Reset", midiOutReset(reinterpret_cast<HMIDIOUT>(m_stream)));
  for (auto& header : m_headers)
    LogStep("Unprepare", midiOutUnprepareHeader(reinterpret_cast<HMIDIOUT>(m_stream), &header, sizeof(MIDIHDR)));
  LogStep("Close", midiStreamClose(m_stream));
  m_stream = nullptr;
  // The refill thread ends after the stream: nothing can post to it any more.
  while (!PostThreadMessageA(m_threadId.load(), WM_QUIT, 0, 0)) Sleep(1);
  m_thread.join();
  for (auto& block : m_blocks) block.reset();
  m_open = false;
}
