#include "media/music/smf.h"

#include <queue>

#include "base/attempt_notices.h"
#include "base/log.h"
#include "platform/audio/winmm_midi.h"
#include "platform/os/files.h"
#include "platform/os/text.h"

namespace {

// A MIDI file is small; anything larger is not one.
constexpr size_t kMaxFileBytes = 16u << 20;
// Absolute times stay within what one variable-length delta can express.
constexpr std::uint64_t kMaxTime = 0x0FFFFFFF;
// The end-of-track node appended after merging; its data bytes are 2F 00.
const BYTE kEndOfTrackData[2] = {0x2F, 0x00};
constexpr std::uint32_t kEndOfTrackOffset = 0xFFFFFFFFu;

DWORD Be32(const BYTE* p) {
  return (static_cast<DWORD>(p[0]) << 24) | (static_cast<DWORD>(p[1]) << 16) | (static_cast<DWORD>(p[2]) << 8) | p[3];
}
WORD Be16(const BYTE* p) { return static_cast<WORD>((p[0] << 8) | p[1]); }

// The statuses F1 to FE but F7, which continues a system-exclusive message.
bool IsSystemMessage(BYTE status) { return status >= 0xF1 && status <= 0xFE && status != 0xF7; }

// The data bytes of a system common or real-time message: quarter frame and
// song select one, song position two, the rest none.
size_t SystemMessageLength(BYTE status) {
  switch (status) {
    case 0xF1:
    case 0xF3: return 1;
    case 0xF2: return 2;
    default: return 0;
  }
}

void PutBe32(std::vector<BYTE>& v, size_t at, DWORD x) {
  for (int i = 0; i < 4; ++i) v[at + i] = static_cast<BYTE>(x >> (24 - 8 * i));
}

}  // namespace

size_t SmfReadVarLen(const BYTE* p, size_t available, DWORD* value) {
  DWORD v = 0;
  for (size_t i = 0; i < 4 && i < available; ++i) {
    v = (v << 7) | (p[i] & 0x7F);
    if (!(p[i] & 0x80)) {
      *value = v;
      return i + 1;
    }
  }
  return 0;
}

size_t SmfWriteVarLen(BYTE* out, DWORD value) {
  size_t n = value < 0x80 ? 1 : value < 0x4000 ? 2 : value < 0x200000 ? 3 : value <= 0x0FFFFFFF ? 4 : 0;
  for (size_t i = 0; i < n; ++i) {
    BYTE group = static_cast<BYTE>((value >> (7 * (n - 1 - i))) & 0x7F);
    out[i] = i + 1 < n ? static_cast<BYTE>(group | 0x80) : group;
  }
  return n;
}

void cSmf::Read(const char* fileName) {
  m_name = fileName ? fileName : "";
  m_image.clear();
  std::vector<BYTE> bytes;
  if (!platform::ReadWholeFile(m_name, bytes)) {
    AttemptNotice(Sjis("Midi %s Create ファイルが開けません").c_str(), m_name.c_str());
    return;
  }
  if (bytes.size() > kMaxFileBytes) {
    AttemptNotice(Sjis("Midi %s Init 標準MIDIでない(size)").c_str(), m_name.c_str());
    return;
  }
  m_image = CheckHeader(bytes);
}

std::vector<BYTE> cSmf::CheckHeader(const std::vector<BYTE>& b) {
  const char* name = m_name.c_str();
  if (b.size() < 4 || b[0] != 'M' || b[1] != 'T' || b[2] != 'h' || b[3] != 'd') {
    AttemptNotice(Sjis("Midi %s Init 標準MIDIでない(4)").c_str(), name);
    return {};
  }
  if (b.size() < 8 || Be32(&b[4]) != 6) {
    AttemptNotice(Sjis("Midi %s Init 標準MIDIでない(6)").c_str(), name);
    return {};
  }
  const WORD format = b.size() >= 10 ? Be16(&b[8]) : 0xFFFF;
  if (format == 2) {
    AttemptNotice(Sjis("Midi %s Init 対応フォーマットが2でない").c_str(), name);
    return {};
  }
  if (format > 2) {
    AttemptNotice(Sjis("Midi %s Init 対応フォーマットが0または1でない").c_str(), name);
    return {};
  }
  if (b.size() < 18 || b[14] != 'M' || b[15] != 'T' || b[16] != 'r' || b[17] != 'k') {
    AttemptNotice(Sjis("Midi %s Init 標準MIDIでない(4)").c_str(), name);
    return {};
  }
  return Convert(b);
}

std::vector<BYTE> cSmf::Convert(const std::vector<BYTE>& bytes) {
  std::vector<Track> tracks;
  size_t count = 0;
  if (!ParseTracks(bytes, tracks, count)) return {};
  return Encode(bytes, MergeTracks(tracks, count));
}

bool cSmf::ParseTracks(const std::vector<BYTE>& b, std::vector<Track>& tracks, size_t& count) {
  const char* name = m_name.c_str();
  auto refuse = [name](const char* why) {
    AttemptNotice(Sjis("Midi %s Init 標準MIDIでない(%s)").c_str(), name, why);
    return false;
  };
  const WORD trackCount = Be16(&b[10]);
  const WORD division = Be16(&b[12]);
  if (trackCount == 0) return refuse("tracks");
  if (!platform::MidiTimeDivisionValid(division)) return refuse("division");

  count = 0;
  std::uint64_t endTime = 0;
  size_t chunk = 14;
  tracks.resize(trackCount);
  for (WORD t = 0; t < trackCount; ++t) {
    // Chunks of other kinds between the tracks are passed over.
    for (;;) {
      if (chunk + 8 > b.size()) return refuse("track length");
      if (b[chunk] == 'M' && b[chunk + 1] == 'T' && b[chunk + 2] == 'r' && b[chunk + 3] == 'k') break;
      chunk += 8 + static_cast<size_t>(Be32(&b[chunk + 4]));
    }
    const size_t length = Be32(&b[chunk + 4]);
    const size_t begin = chunk + 8;
    if (length > b.size() - begin) return refuse("track length");
    const size_t end = begin + length;
    chunk = end;

    Track& track = tracks[t];
    std::uint64_t time = 0;
    BYTE running = 0;
    size_t p = begin;
    while (p < end) {
      DWORD delta = 0;
      size_t n = SmfReadVarLen(&b[p], end - p, &delta);
      if (n == 0) return refuse("varlen");
      p += n;
      time += delta;
      if (time > kMaxTime) return refuse("time");
      if (p >= end) return refuse("track length");
      BYTE status = running;
      if (b[p] & 0x80) status = b[p++];
      if (status == 0) return refuse("status");  // a data byte before any status
      if (IsSystemMessage(status)) {
        // Common and real-time messages belong on the wire, not in a file:
        // one found here is passed over by its standard length, its wait
        // kept, and the running status stays as it was.
        const size_t length = SystemMessageLength(status);
        if (length > end - p) return refuse("track length");
        p += length;
        continue;
      }
      running = status;
      size_t data = p;
      size_t dataLength = 0;
      if (status >= 0xC0 && status <= 0xDF) {
        dataLength = 1;
      } else if (status < 0xF0) {
        dataLength = 2;
      } else if (status == 0xF0 || status == 0xF7) {
        DWORD len = 0;
        n = SmfReadVarLen(&b[p], end - p, &len);
        if (n == 0) return refuse("varlen");
        dataLength = n + len;
      } else if (status == 0xFF) {
        if (p + 1 < end && b[p] == 0x2F && b[p + 1] == 0x00) {
          p += 2;
          break;  // the end of the track
        }
        DWORD len = 0;
        n = p + 1 < end ? SmfReadVarLen(&b[p + 1], end - p - 1, &len) : 0;
        if (n == 0) return refuse("varlen");
        dataLength = 1 + n + len;
      }
      if (dataLength > end - p) return refuse("track length");
      p += dataLength;
      if (status == 0xF0 || status == 0xF7) {
        DWORD len = 0;
        SmfReadVarLen(&b[data], dataLength, &len);
        if (len > kMaxLongData) continue;  // too long for any stream buffer: left out
      }
      track.push_back(Event{static_cast<std::uint32_t>(time), status, static_cast<std::uint32_t>(data),
                            static_cast<std::uint32_t>(dataLength)});
      ++count;
    }
    if (time > endTime) endTime = time;
  }
  // The song ends with the longest track, so a short conductor track does
  // not cut it.
  tracks.back().push_back(Event{static_cast<std::uint32_t>(endTime), 0xFF, kEndOfTrackOffset, 2});
  ++count;
  return true;
}

std::vector<const cSmf::Event*> cSmf::MergeTracks(const std::vector<Track>& tracks, size_t count) {
  // Smallest time first; on equal times the lower track number first.
  using Key = std::pair<std::uint32_t, size_t>;
  std::priority_queue<Key, std::vector<Key>, std::greater<Key>> heads;
  std::vector<size_t> cursor(tracks.size(), 0);
  for (size_t t = 0; t < tracks.size(); ++t)
    if (!tracks[t].empty()) heads.push({tracks[t][0].time, t});
  std::vector<const Event*> merged;
  merged.reserve(count);
  while (!heads.empty() && merged.size() < count) {
    size_t t = heads.top().second;
    heads.pop();
    merged.push_back(&tracks[t][cursor[t]]);
    if (++cursor[t] < tracks[t].size()) heads.push({tracks[t][cursor[t]].time, t});
  }
  return merged;
}

std::vector<BYTE> cSmf::Encode(const std::vector<BYTE>& b, const std::vector<const Event*>& merged) {
  std::vector<BYTE> image(kImageHeader);
  const BYTE header[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, b[12], b[13], 'M', 'T', 'r', 'k'};
  std::copy(std::begin(header), std::end(header), image.begin());
  std::uint32_t previous = 0;
  for (const Event* e : merged) {
    BYTE vlq[4];
    size_t n = SmfWriteVarLen(vlq, e->time - previous);
    previous = e->time;
    image.insert(image.end(), vlq, vlq + n);
    image.push_back(e->status);
    const BYTE* data = e->dataOffset == kEndOfTrackOffset ? kEndOfTrackData : &b[e->dataOffset];
    image.insert(image.end(), data, data + e->dataLength);
  }
  PutBe32(image, 18, static_cast<DWORD>(image.size() - kImageHeader));
  return image;
}
