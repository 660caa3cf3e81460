/*
 * TempDir makes a unique folder under the system temp folder and makes it the current folder. Its
 * destructor returns to the previous folder and deletes the whole tree. CurrentFolder only
 * switches into a subfolder, creating it when missing, and switches back. Objects have to end in
 * reverse order of creation, as locals do, so each one restores the folder its constructor left.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qmtest {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qmtest-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in place, so the string then holds the created folder's
  // name.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
  // The error_code overloads keep the destructor from throwing. The folder is left before it is
  // removed.
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& relative, const std::string& bytes) const {
  std::filesystem::path p = std::filesystem::path(path_) / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::Read(const std::string& relative) const {
  std::ifstream in(std::filesystem::path(path_) / relative, std::ios::binary);
  // A missing file reads as an empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

CurrentFolder::CurrentFolder(const std::string& relative) {
  previous_ = std::filesystem::current_path().string();
  std::filesystem::create_directories(relative);
  std::filesystem::current_path(relative);
}

CurrentFolder::~CurrentFolder() {
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
}

}  // namespace qmtest
