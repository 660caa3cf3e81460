/*
 * Writes float stereo mix blocks as 16-bit PCM after a 44-byte WAV header. Open creates the file
 * and writes a header with zero data length. Each Write appends samples and rewrites the header
 * with the new length. Close, also run by the destructor, rewrites the header once more before
 * closing; Write does nothing while no file is open.
 */
#include "platform/audio/wav_dump.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {
namespace {

void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

WavDump::~WavDump() { Close(); }

bool WavDump::Open(const std::string& hostPath, int rate) {
  // A file already open is finished and closed first.
  Close();
  file_ = std::fopen(hostPath.c_str(), "wb");
  if (!file_) {
    std::fprintf(stderr, "quillmoth: QUILLMOTH_WAV: cannot write %s; no sound is dumped\n", hostPath.c_str());
    return false;
  }
  rate_ = rate;
  dataBytes_ = 0;
  WriteHeader();
  return true;
}

void WavDump::WriteHeader() {
  // A RIFF size field holds 32 bits; a longer dump keeps the largest value.
  const std::uint32_t data = static_cast<std::uint32_t>(std::min<std::uint64_t>(dataBytes_, 0xFFFFFFFFu - 36));
  std::uint8_t h[44];
  std::copy_n("RIFF", 4, h);
  // 36 counts the header bytes after the RIFF size field (44 - 8) plus the data.
  Put32(h + 4, 36 + data);
  std::copy_n("WAVEfmt ", 8, h + 8);
  Put32(h + 16, 16);
  Put16(h + 20, 1);  // PCM
  Put16(h + 22, 2);
  Put32(h + 24, static_cast<std::uint32_t>(rate_));
  // Byte rate is rate times 4 (two channels of two bytes); the block align below is also 4.
  Put32(h + 28, static_cast<std::uint32_t>(rate_) * 4);
  Put16(h + 32, 4);
  Put16(h + 34, 16);
  std::copy_n("data", 4, h + 36);
  Put32(h + 40, data);
  std::fseek(file_, 0, SEEK_SET);
  std::fwrite(h, 1, sizeof h, file_);
  // Back to the end so the next Write appends after the samples.
  std::fseek(file_, 0, SEEK_END);
}

void WavDump::Write(const float* stereo, size_t frames) {
  if (!file_ || frames == 0) return;
  std::vector<std::uint8_t> bytes(frames * 4);
  for (size_t i = 0; i < frames * 2; ++i) {
    float s = std::clamp(stereo[i], -1.0f, 1.0f);
    // Clamped to ±1 and scaled by 32767, so -1 becomes -32767, not -32768.
    Put16(&bytes[i * 2], static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lrint(s * 32767.0f))));
  }
  std::fwrite(bytes.data(), 1, bytes.size(), file_);
  dataBytes_ += bytes.size();
  WriteHeader();
  std::fflush(file_);
}

void WavDump::Close() {
  if (!file_) return;
  WriteHeader();
  std::fclose(file_);
  file_ = nullptr;
}

}  // namespace platform
