// The WAV reader on arbitrary bytes: a clean refusal or a format and a
// block no larger than the file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "media/sound/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static const std::string path = "/tmp/qm_fuzz_wave_" + std::to_string(::getpid()) + ".wav";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  DSWAVEDATA wave{};
  if (DSReadWave(path.c_str(), &wave)) {
    if (!wave.data || wave.size == 0 || wave.size > size) std::abort();
    DSFreeWave(&wave);
  }
  return 0;
}
