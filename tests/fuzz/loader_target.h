// What the loaders' fuzz targets share: a private folder to read the input
// from as a file (the loaders open files by name, the way the player reads
// them), the program's data as start-up prepares it, and a quiet target.
// Included by the one source of each such target: it defines the target's
// LLVMFuzzerInitialize.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/record_file.h"
#include "data/data_context.h"
#include "data/database/database.h"
#include "data/event/param_catalogue.h"

namespace fuzz {

// A fresh folder under /tmp, removed when the process ends normally.
class ScratchFolder {
 public:
  ScratchFolder() {
    char pattern[] = "/tmp/qm_fuzz_XXXXXX";
    if (::mkdtemp(pattern)) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The game's loaders name their files relative to the game folder: the
// scratch folder is the current folder while one input runs. (libFuzzer's
// own files are written between inputs, or through the absolute artifact
// prefix that QuietTarget sets.)
class InFolder {
 public:
  explicit InFolder(const std::string& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

inline bool WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

inline bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  return WriteFile(path, bytes.data(), bytes.size());
}

// What start-up sets before any file is read: the current version, the
// stripping of carriage returns, the parameter catalogue, and the tables of
// the (default) database.
inline void StartGameData() {
  CurrentVersion = kDataVersion;
  StripCR = 1;
  BuildParamCatalogue();
  PrepareDatabaseTables(GameDatabase, GamePreparedTables);
}

// The program's data context with a live stage of the target's own, current
// while this lives.
class LiveStageContext {
 public:
  explicit LiveStageContext(cStageData& stage) : context_(WithLiveStage(stage)), scope_(context_) {}

 private:
  static DataContext WithLiveStage(cStageData& stage) {
    DataContext context = GameDataContext();
    context.liveStage = &stage;
    return context;
  }

  DataContext context_;
  DataContextScope scope_;
};

// For LLVMFuzzerInitialize: a failed load shows a message box, which is
// also a line on standard error; thousands a second would bury the
// fuzzer's report. libFuzzer's -close_fd_mask=2 silences the target while
// the fuzzer's lines and the sanitizers' reports still come through; and
// the artifacts of a crash land in the folder the fuzzer started in, not in
// the scratch folder. Flags given on the command line come later and win.
inline void QuietTarget(int* argc, char*** argv) {
  static std::vector<std::string> added;
  static std::vector<char*> args;
  if (*argc < 1) return;
  added = {"-close_fd_mask=2", "-artifact_prefix=" + std::filesystem::current_path().string() + "/"};
  args.assign(*argv, *argv + *argc);
  args.insert(args.begin() + 1, {added[0].data(), added[1].data()});
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
}

}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::QuietTarget(argc, argv);
  return 0;
}
