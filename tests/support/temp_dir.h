// A fresh folder for one test, made the current folder while the object
// lives (the program resolves its files relative to the current folder).
#pragma once

#include <string>

namespace qmtest {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // Writes a file (relative to the folder) with the given bytes.
  void Write(const std::string& relative, const std::string& bytes) const;
  std::string Read(const std::string& relative) const;

 private:
  std::string path_;
  std::string previous_;
};

// While it lives, the folder `relative` below the current folder (made when
// missing) is the current folder: a game folder with files outside it.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& relative);
  ~CurrentFolder();
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  std::string previous_;
};

}  // namespace qmtest
