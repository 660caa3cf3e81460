/*
 * Routes every user-file read and save through one place that remembers failed loads by host path.
 * ReadUserFile marks a path damaged when the open, the read callback or the file's own failure
 * flag fails, shows that failure once per run, and drops the mark after a later good read.
 * SaveUserFile first renames a still-marked file to a free .bak name, then writes. Both sets sit
 * behind one mutex; the message box and the file operations run outside the lock.
 */
#include "records/user_files.h"

#include <cctype>
#include <mutex>
#include <set>

#include "base/log.h"
#include "base/path_helpers.h"
#include "data/load_failed.h"
#include "platform/os/files.h"
#include "platform/os/text.h"

namespace {

struct Memory {
  std::mutex mutex;
  std::set<std::string> reported;  // host paths whose failure was shown this run
  std::set<std::string> damaged;   // host paths to keep aside before the next save
};

// A function-local static, so the sets exist on first use whatever the order of static
// initialisation.
Memory& Remembered() {
  static Memory memory;
  return memory;
}

void NoteDamaged(const std::string& path) {
  const std::string host = platform::ToHostPath(path);
  Memory& m = Remembered();
  bool report;
  {
    std::lock_guard<std::mutex> lock(m.mutex);
    m.damaged.insert(host);
    // insert's second is true only the first time this path fails in the run, so the message
    // appears once however often the file fails.
    report = m.reported.insert(host).second;
  }
  if (report) LoadFailedMessage(path.c_str());
}

void NoteLoaded(const std::string& path) {
  Memory& m = Remembered();
  std::lock_guard<std::mutex> lock(m.mutex);
  m.damaged.erase(platform::ToHostPath(path));
}

// Moves a damaged file out of the way of a save; false when it cannot.
bool KeepDamagedAside(const std::string& path) {
  const std::string host = platform::ToHostPath(path);
  Memory& m = Remembered();
  {
    std::lock_guard<std::mutex> lock(m.mutex);
    if (!m.damaged.count(host)) return true;
  }
  // A marked file that has since disappeared needs no backup; its mark is still dropped below.
  if (platform::FileExists(path)) {
    const std::string backup = path + ".bak";
    std::string target = backup;
    // Tries NAME.bak, then numbered names from 2 up to 999; when all are taken the save is
    // refused, and no backup is overwritten.
    for (int n = 2; platform::FileExists(target); ++n) {
      if (n > 999) return false;
      MakeNumberedName(target, backup, n);
    }
    if (!platform::RenameFile(path, target)) return false;
    GameLog("%s -> %s", path.c_str(), target.c_str());
  }
  std::lock_guard<std::mutex> lock(m.mutex);
  m.damaged.erase(host);
  return true;
}

}  // namespace

UserFileRead ReadUserFile(const std::string& path, const std::function<bool(cRecordFile&)>& read) {
  if (!platform::FileExists(path)) return UserFileRead::Missing;
  RecordFilePtr file = OpenRecordFile(path.c_str());
  const bool ok = file && read(*file) && !file->Failed();
  CloseRecordFile(std::move(file));
  if (!ok) {
    NoteDamaged(path);
    return UserFileRead::Failed;
  }
  NoteLoaded(path);
  return UserFileRead::Loaded;
}

bool SaveUserFile(const std::string& path, const std::function<bool(cRecordFile&)>& write) {
  bool ok = KeepDamagedAside(path);
  if (ok) {
    RecordFilePtr file = CreateRecordFile(path.c_str());
    ok = write(*file);
    // The file is closed even after a failed write, and either failure fails the save.
    ok = CloseRecordFile(std::move(file)) && ok;
  }
  if (!ok) {
    GameLog("save failed: %s", path.c_str());
    ErrorBox(path + Sjis(" の保存に失敗しました！"));
  }
  return ok;
}

bool IsInsideUserData(const std::string& path) {
  const std::string root = platform::FullPathName("user_data");
  const std::string full = platform::FullPathName(path);
  // The path must be longer than the root plus one separator, so the root itself does not count as
  // inside.
  if (root.empty() || full.size() <= root.size() + 1) return false;
  for (size_t i = 0; i < root.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(full[i])) != std::tolower(static_cast<unsigned char>(root[i])))
      return false;
  // The prefix is compared without regard to case, then a '/' must follow, so a sibling folder
  // such as user_data2 is not inside.
  return full[root.size()] == '/';
}

void ForgetUserFileReportsForTest() {
  Memory& m = Remembered();
  std::lock_guard<std::mutex> lock(m.mutex);
  m.reported.clear();
  m.damaged.clear();
}
