/*
 * Builds stage files in memory with cStageData and saves them under data\stg4 in the current
 * folder. Each public writer starts from the same one-character stage, and Save creates the
 * folders before writing. The damaged writer first saves the playable stage, then edits its bytes
 * on disk.
 */
#include "support/stage_files.h"

#include <fstream>
#include <iterator>

#include "chara/code_cmd.h"
#include "data/event/command.h"
#include "data/event/flow.h"
#include "data/stage/stage_data.h"
#include "platform/os/files.h"

namespace qmtest {

namespace {

// A stage with one placed hero.
cStageData PlayableStage(const std::string& name) {
  cStageData stage;
  stage.name = name;
  stage.placedCharas.resize(1);
  stage.placedCharas[0].op = 0;
  stage.placedCharas[0].graphic = 1;
  return stage;
}

// Only SaveFile's result decides the return value; the folder creation results are ignored. The
// name "a" gives data\stg4\a.stg4_000.
bool Save(cStageData& stage) {
  platform::MakeDirectory("data");
  platform::MakeDirectory("data\\stg4");
  return stage.SaveFile(("data\\stg4\\" + stage.name + ".stg4_000").c_str());
}

}  // namespace

bool WritePlayableStage(const std::string& name) {
  cStageData stage = PlayableStage(name);
  return Save(stage);
}

bool WriteRefusingStage(const std::string& name) {
  cStageData stage = PlayableStage(name);
  cEdChara& hero = stage.placedCharas[0];
  cEdCmd loop;
  // The second parameter of 1 makes the loop cover the single command after it, repeated 1000
  // times.
  loop.kind = 39;
  loop.params = {1000, 1};
  cEdCmd code;
  code.kind = 37;
  code.noWait = 1;
  // One more bracket pair than kMaxCodeNesting on each side, so the text nests just past that
  // limit.
  code.text = "S1 = " + std::string(kMaxCodeNesting + 1, '(') + "1" + std::string(kMaxCodeNesting + 1, ')');
  cEdFlow flow;
  flow.cmds = {loop, code};
  hero.flows = {flow};
  return Save(stage);
}

bool WriteDamagedStage(const std::string& name) {
  if (!WritePlayableStage(name)) return false;
  const std::string path = "data/stg4/" + name + ".stg4_000";
  std::string bytes;
  {
    // The inner scope closes this reader before the same file is reopened with truncation.
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (bytes.empty()) return false;
  // Flipping the lowest bit of the last byte keeps the file length and changes only the trailer.
  bytes.back() ^= 1;  // the trailer word
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace qmtest
