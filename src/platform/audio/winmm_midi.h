// The MIDI stream and MIDI output functions the program's MIDI player is
// written against. A stream plays its queued buffers of MIDIEVENT records
// on the synth, timed by the mixer's sample clock; events that carry
// MEVT_F_CALLBACK post MM_MOM_POSITIONCB to the callback thread, after
// setting the buffer's dwOffset to that event, and a buffer is marked done
// before the position callback of its last event is posted.
#pragma once

#include <cstdint>

#include "platform/os/win_types.h"

struct HMIDISTRM__;
using HMIDISTRM = HMIDISTRM__*;
struct HMIDIOUT__;
using HMIDIOUT = HMIDIOUT__*;  // a stream handle cast, as midiOut calls on streams take it
using DWORD_PTR = std::uintptr_t;

struct MIDIHDR {
  char* lpData;
  DWORD dwBufferLength;
  DWORD dwBytesRecorded;
  DWORD_PTR dwUser;
  DWORD dwFlags;  // read and written through std::atomic_ref: the mixing thread marks buffers done
  MIDIHDR* lpNext;
  DWORD_PTR reserved;
  DWORD dwOffset;
  DWORD_PTR dwReserved[8];
};

struct MIDIEVENT {
  DWORD dwDeltaTime;
  DWORD dwStreamID;
  DWORD dwEvent;
  DWORD dwParms[1];
};

struct MIDIPROPTIMEDIV {
  DWORD cbStruct;
  DWORD dwTimeDiv;
};

struct MIDIPROPTEMPO {
  DWORD cbStruct;
  DWORD dwTempo;
};

constexpr UINT MIDI_MAPPER = static_cast<UINT>(-1);
constexpr DWORD CALLBACK_NULL = 0x00000000;
constexpr DWORD CALLBACK_THREAD = 0x00020000;

constexpr DWORD MHDR_DONE = 0x00000001;
constexpr DWORD MHDR_PREPARED = 0x00000002;
constexpr DWORD MHDR_INQUEUE = 0x00000004;
constexpr DWORD MHDR_ISSTRM = 0x00000008;

constexpr DWORD MEVT_F_SHORT = 0x00000000;
constexpr DWORD MEVT_F_LONG = 0x80000000;
constexpr DWORD MEVT_F_CALLBACK = 0x40000000;
constexpr BYTE MEVT_SHORTMSG = 0x00;
constexpr BYTE MEVT_TEMPO = 0x01;
constexpr BYTE MEVT_NOP = 0x02;
constexpr BYTE MEVT_LONGMSG = 0x80;
constexpr BYTE MEVT_COMMENT = 0x82;
constexpr BYTE MEVT_VERSION = 0x84;
inline constexpr BYTE MEVT_EVENTTYPE(DWORD e) { return static_cast<BYTE>((e >> 24) & 0xFF); }
inline constexpr DWORD MEVT_EVENTPARM(DWORD e) { return e & 0x00FFFFFF; }

constexpr DWORD MIDIPROP_SET = 0x80000000;
constexpr DWORD MIDIPROP_GET = 0x40000000;
constexpr DWORD MIDIPROP_TIMEDIV = 0x00000001;
constexpr DWORD MIDIPROP_TEMPO = 0x00000002;

constexpr UINT MM_MOM_OPEN = 0x3C7;
constexpr UINT MM_MOM_CLOSE = 0x3C8;
constexpr UINT MM_MOM_DONE = 0x3C9;
constexpr UINT MM_MOM_POSITIONCB = 0x3CA;

constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;
constexpr MMRESULT MMSYSERR_NOMEM = 7;
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT MIDIERR_UNPREPARED = 64;
constexpr MMRESULT MIDIERR_STILLPLAYING = 65;

MMRESULT midiStreamOpen(HMIDISTRM* stream, UINT* deviceId, DWORD cMidi, DWORD_PTR callback, DWORD_PTR instance,
                        DWORD flags);
MMRESULT midiStreamClose(HMIDISTRM stream);
MMRESULT midiStreamProperty(HMIDISTRM stream, BYTE* property, DWORD flags);
MMRESULT midiStreamOut(HMIDISTRM stream, MIDIHDR* header, UINT size);
MMRESULT midiStreamRestart(HMIDISTRM stream);
// Pauses and releases every sounding note.
MMRESULT midiStreamPause(HMIDISTRM stream);
// Releases every note and marks every queued buffer done before returning.
MMRESULT midiStreamStop(HMIDISTRM stream);
MMRESULT midiOutPrepareHeader(HMIDIOUT out, MIDIHDR* header, UINT size);
MMRESULT midiOutUnprepareHeader(HMIDIOUT out, MIDIHDR* header, UINT size);
// Releases every note, marks every queued buffer done and stops the stream.
MMRESULT midiOutReset(HMIDIOUT out);
// The text of a multimedia error code; false for an unknown code.
BOOL mciGetErrorStringA(DWORD error, char* text, UINT length);

namespace platform {
// Whether a stream can be timed by a division: ticks per quarter note (not
// 0), or SMPTE time (bit 15 set): frames a second as a negative byte (-24,
// -25, -29 for 29.97, -30), then ticks a frame (not 0).
bool MidiTimeDivisionValid(DWORD division);
// Position callbacks posted so far by every stream (tests wait until the
// player has handled as many).
std::uint64_t MidiPositionCallbacksPosted();
}  // namespace platform
