// Feeds arbitrary bytes to the player's record readers: the first byte
// picks the progress, the rankings or the replay record, the rest is the
// file. Any input must give a clean success or failure, and a read record
// must write again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "records/progress.h"
#include "records/ranking.h"
#include "records/replay.h"

namespace {

template <class Record>
void ReadAndWrite(const std::uint8_t* data, std::size_t size) {
  auto file = cRecordFile::FromBytes(std::vector<std::uint8_t>(data, data + size));
  if (!file) return;
  Record record;
  if (record.Load(*file)) {
    auto out = cRecordFile::ForWriting(kDataVersion);
    record.Save(*out);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  switch (data[0] % 3) {
    case 0: ReadAndWrite<cProgress>(data + 1, size - 1); break;
    case 1: ReadAndWrite<cRanking>(data + 1, size - 1); break;
    default: ReadAndWrite<cReplay>(data + 1, size - 1); break;
  }
  return 0;
}
