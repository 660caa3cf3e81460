// make_sample GAME_FOLDER: writes the bundled sample game into GAME_FOLDER
// (the project data in GAME_FOLDER/default/) and checks that it reads back.
// A folder that holds anything but the sample is refused.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "make_sample/sample.h"
#include "make_sample/sample_folder.h"

namespace {
// A function-local static lets registrars that run in other files' static initialisers add parts
// before main, whatever order those files are initialised in.
std::vector<SamplePart>& Parts() {
  static std::vector<SamplePart> parts;
  return parts;
}
}  // namespace

SamplePartRegistrar::SamplePartRegistrar(const SamplePart& part) { Parts().push_back(part); }

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample GAME_FOLDER\n");
    return 2;
  }
  // The folder is checked before anything is created, so a refused folder is left untouched.
  if (std::string why; !SampleMayWriteInto(argv[1], why)) {
    std::fprintf(stderr, "make_sample: not writing into %s: %s\n", argv[1], why.c_str());
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(argv[1], ec);
  // current_path clears or sets ec itself. An earlier create_directories error is overwritten, so
  // only whether the folder can be entered decides.
  std::filesystem::current_path(argv[1], ec);
  if (ec) {
    std::fprintf(stderr, "make_sample: cannot use %s\n", argv[1]);
    return 1;
  }
  // The mark makes the folder the sample's before any part writes into it.
  if (!MarkSampleFolder()) {
    std::fprintf(stderr, "make_sample: cannot mark %s as the sample's folder\n", argv[1]);
    return 1;
  }
  std::vector<SamplePart> parts = Parts();
  // stable_sort keeps parts with equal order in their registration order.
  std::stable_sort(parts.begin(), parts.end(),
                   [](const SamplePart& a, const SamplePart& b) { return a.order < b.order; });
  SampleGame game;
  // Keeps game.context active for every write and every check below.
  DataContextScope scope(game.context);
  for (const SamplePart& part : parts) {
    if (!part.write(game)) {
      std::fprintf(stderr, "make_sample: writing %s failed\n", part.name);
      return 1;
    }
  }
  // Checks run only after all writes, so a check can read files that a later part wrote. A part
  // without a check is skipped.
  for (const SamplePart& part : parts) {
    if (part.check && !part.check(game)) {
      std::fprintf(stderr, "make_sample: %s does not read back equal\n", part.name);
      return 1;
    }
  }
  std::printf("make_sample: wrote the sample game into %s\n", argv[1]);
  return 0;
}
