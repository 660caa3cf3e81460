/*
 * Decides whether the sample game may be written into a folder, and marks a folder as the
 * sample's. SampleMayWriteInto accepts a missing or empty folder, one holding the mark file, or
 * one that looks like an earlier unmarked sample. MarkSampleFolder writes the mark into whichever
 * directory is current when it is called.
 */
#include "make_sample/sample_folder.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/os/text.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kMarkName = ".quillmoth-sample";

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string, so the title search in IsUnmarkedSample
  // then fails.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A sample written before folders were marked: its project data carries
// the sample's title and its commands stage.
bool IsUnmarkedSample(const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_regular_file(folder / "default" / "stg4" / "commands.stg4_000", ec)) return false;
  return ReadWhole(folder / "default" / "System.dat").find(Sjis("ほしのかけら")) != std::string::npos;
}

}  // namespace

bool SampleMayWriteInto(const std::string& folder, std::string& why) {
  std::error_code ec;
  const fs::path path(folder);
  // With an error code passed, a failing filesystem query returns false instead of throwing.
  if (!fs::exists(path, ec)) return true;
  if (!fs::is_directory(path, ec)) {
    why = "it is not a folder";
    return false;
  }
  if (fs::is_empty(path, ec) || fs::exists(path / kMarkName, ec) || IsUnmarkedSample(path)) return true;
  why = "it holds files that are not the sample game's; the sample is written only into a new or empty "
        "folder or one it was written into before";
  return false;
}

bool MarkSampleFolder() {
  std::ofstream out(kMarkName, std::ios::binary | std::ios::trunc);
  out << "This folder holds the sample game that make_sample writes; it writes it here again on request.\n";
  // False if the mark could not be created or its text not written.
  return static_cast<bool>(out);
}
