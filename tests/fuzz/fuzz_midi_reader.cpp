// The MIDI file reader on arbitrary bytes: never a crash, a hang or a huge
// allocation, and whatever it accepts becomes an image that reads again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "media/music/smf.h"

namespace {

struct ReaderProbe : cSmf {
  std::vector<BYTE> Check(const std::vector<BYTE>& bytes) { return CheckHeader(bytes); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  ReaderProbe reader;
  std::vector<BYTE> image = reader.Check(std::vector<BYTE>(data, data + size));
  if (image.empty()) return 0;
  // The image is a format-0 file of its own; reading it again changes nothing.
  std::vector<BYTE> again = reader.Check(image);
  if (again != image) std::abort();
  return 0;
}
