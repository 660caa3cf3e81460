// The mixer's output as a 16-bit stereo WAV file (QUILLMOTH_WAV). The
// header is brought up to date after every block, so the file is complete
// even when the program is killed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

class WavDump {
 public:
  WavDump() = default;
  ~WavDump();
  WavDump(const WavDump&) = delete;
  WavDump& operator=(const WavDump&) = delete;

  bool Open(const std::string& hostPath, int rate);
  void Write(const float* stereo, size_t frames);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

 private:
  void WriteHeader();
  FILE* file_ = nullptr;
  int rate_ = 0;
  std::uint64_t dataBytes_ = 0;
};

}  // namespace platform
