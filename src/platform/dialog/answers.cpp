/*
 * Keeps a queue of scripted answer lines behind one mutex, loaded on the first request from the
 * file QUILLMOTH_ANSWERS names, or replaced at any time through the test seam. Each request pops
 * the front line, so answers are consumed in file order across all threads.
 */
#include "platform/dialog/answers.h"

#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>

namespace platform {
namespace {

struct Answers {
  std::mutex mutex;
  bool loaded = false;
  std::deque<std::string> lines;
};

Answers& State() {
  static Answers answers;
  return answers;
}

void LoadLocked(Answers& a, const std::string& path) {
  // Marked loaded even with no path or a file that cannot be opened, so the environment is read
  // only once and such a run simply has no answers.
  a.loaded = true;
  a.lines.clear();
  if (path.empty()) return;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
      line.pop_back();
    }
    a.lines.push_back(line);
  }
}

}  // namespace

bool NextScriptedAnswer(std::string& out) {
  Answers& a = State();
  std::lock_guard<std::mutex> lock(a.mutex);
  if (!a.loaded) {
    const char* path = std::getenv("QUILLMOTH_ANSWERS");
    LoadLocked(a, path ? path : "");
  }
  if (a.lines.empty()) return false;
  out = std::move(a.lines.front());
  a.lines.pop_front();
  return true;
}

void SetAnswersFileForTest(const std::string& hostPath) {
  Answers& a = State();
  std::lock_guard<std::mutex> lock(a.mutex);
  LoadLocked(a, hostPath);
}

}  // namespace platform
