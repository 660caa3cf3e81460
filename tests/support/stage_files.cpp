#include "support/stage_files.h"

#include <fstream>
#include <iterator>

#include "data/stage/stage_data.h"
#include "platform/os/files.h"

namespace qmtest {

bool WritePlayableStage(const std::string& name) {
  platform::MakeDirectory("data");
  platform::MakeDirectory("data\\stg4");
  cStageData stage;
  stage.name = name;
  stage.placedCharas.resize(1);
  stage.placedCharas[0].op = 0;
  stage.placedCharas[0].graphic = 1;
  return stage.SaveFile(("data\\stg4\\" + name + ".stg4_000").c_str());
}

bool WriteDamagedStage(const std::string& name) {
  if (!WritePlayableStage(name)) return false;
  const std::string path = "data/stg4/" + name + ".stg4_000";
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (bytes.empty()) return false;
  bytes.back() ^= 1;  // the trailer word
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace qmtest
