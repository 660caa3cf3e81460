/*
 * Each game log line opens the log's fixed absolute path in append mode, writes and closes again,
 * so no handle stays open. The error log works the same way, but only while it is switched on, and
 * its first write empties the file. The formatting entry points all go through VStrFormat, then
 * copy the text to the error log, a box or standard error.
 */
#include "base/log.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "base/format.h"
#include "base/shell_state.h"
#include "platform/os/diagnostics.h"
#include "platform/os/files.h"
#include "platform/dialog/message_box.h"
#include "platform/os/messages.h"
#include "platform/os/plain_file.h"
#include "platform/os/text.h"

namespace {

std::mutex logMutex;  // guards the two paths and the error log's start flag
std::string gameLogPath;
std::atomic<int> errorLogOn{0};
std::string errorLogPath = "EC_Game.txt";
// Set by the first open that succeeds: only that open uses kEmpty, and later ones use kCreate.
bool errorLogStarted = false;

// Each formatted game log line gets its one line feed here.
bool AppendLine(const std::string& text) { return GameLogWrite(text + "\n"); }

// Handed to the platform layer once the log exists, so its diagnostics land in the game log.
void PlatformNoticeToLog(const char* line) { GameLog("%s", line); }

}  // namespace

bool CreateGameLog(const char* path, std::string* problem) {
  // A relative path is made absolute against the current folder now, so later writes reach the
  // same file; if realpath fails the relative path is kept.
  std::string host = platform::ToHostPath(path ? path : "");
  if (!host.empty() && host[0] != '/') {
    char* cwd = ::realpath(".", nullptr);
    if (cwd) {
      host = std::string(cwd) + "/" + host;
      std::free(cwd);
    }
  }
  std::string why;
  // Opened once with kEmpty to create or truncate the file, then closed at once; a failed close is
  // reported like a failed open.
  int fd = platform::OpenPlainFileForAppend(host, platform::PlainFileOpen::kEmpty, &why);
  if (fd >= 0 && ::close(fd) != 0) why = std::string("cannot be written (") + std::strerror(errno) + ")";
  if (!why.empty()) {
    if (problem) *problem = host + " " + why;
    return false;
  }
  // The path is published and the sink set only after the file proved writable.
  std::lock_guard<std::mutex> lock(logMutex);
  gameLogPath = host;
  platform::SetDiagnosticSink(&PlatformNoticeToLog);
  return true;
}

std::string GameLogPath() {
  std::lock_guard<std::mutex> lock(logMutex);
  return gameLogPath;
}

// One write in append mode: each line lands whole at the end of the file,
// even when two threads log at once. The log must exist already.
bool GameLogWrite(const std::string& text) {
  // Copied under the lock and used unlocked; "" means CreateGameLog has not succeeded, so nothing
  // is written.
  std::string path = GameLogPath();
  if (path.empty()) return false;
  int fd = platform::OpenPlainFileForAppend(path, platform::PlainFileOpen::kExisting);
  if (fd < 0) return false;
  ssize_t written;
  // Retried only when a signal interrupts it; a short write counts as a failure and is not
  // resumed.
  do {
    written = ::write(fd, text.data(), text.size());
  } while (written < 0 && errno == EINTR);
  bool ok = written == static_cast<ssize_t>(text.size());
  // Closed whatever the write gave; either failing makes the result false.
  ok = (::close(fd) == 0) && ok;
  return ok;
}

bool GameLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = VStrFormat(format, args);
  va_end(args);
  return AppendLine(text);
}

bool GameLogErr(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = VStrFormat(format, args);
  va_end(args);
  bool ok = AppendLine(text);
  ErrorLog(text.c_str());
  return ok;
}

bool GameLogMsg(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = VStrFormat(format, args);
  va_end(args);
  bool ok = AppendLine(text);
  ErrorLog(text.c_str());
  ErrorBox(text);
  return ok;
}

bool GameLogAndStderr(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = VStrFormat(format, args);
  va_end(args);
  // Standard error gets UTF-8, while the log keeps the CP932 bytes.
  std::fprintf(stderr, "quillmoth: %s\n", platform::Cp932ToUtf8(text).c_str());
  return AppendLine(text);
}

void SetErrorLog(int on, const char* fileName) {
  std::lock_guard<std::mutex> lock(logMutex);
  errorLogOn.store(on);
  errorLogPath = fileName ? fileName : "";
}

void ErrorLog(const char* text) {
  if (!errorLogOn.load()) return;
  std::lock_guard<std::mutex> lock(logMutex);
  int fd = platform::OpenPlainFileForAppend(platform::ToHostPath(errorLogPath), errorLogStarted
                                                                                  ? platform::PlainFileOpen::kCreate
                                                                                  : platform::PlainFileOpen::kEmpty);
  if (fd < 0) return;
  errorLogStarted = true;
  const std::string line = std::string(text) + "\n";
  ssize_t written = ::write(fd, line.data(), line.size());
  (void)written;  // a trace line that cannot be written is dropped
  ::close(fd);
}

void ErrorLogF(const char* format, ...) {
  if (!errorLogOn.load()) return;
  va_list args;
  va_start(args, format);
  std::string text = VStrFormat(format, args);
  va_end(args);
  ErrorLog(text.c_str());
}

void ErrorLogClose(HWND hwnd, const char* format, ...) {
  if (errorLogOn.load()) {
    va_list args;
    va_start(args, format);
    std::string text = VStrFormat(format, args);
    va_end(args);
    ErrorLog(text.c_str());
  }
  PostMessageA(hwnd, WM_CLOSE, 0, 0);
}

int MesBox(std::string_view text, std::string_view caption, UINT type) {
  return platform::MessageBox(text, caption, type);
}

void ErrorBox(std::string_view text) { MesBox(text, Sjis("エラー"), MB_OK); }

void ErrorBoxF(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = VStrFormat(format, args);
  va_end(args);
  ErrorBox(text);
}

void DebugBoxF(const char* format, ...) {
  // The box shows only while the error log is on.
  if (!errorLogOn.load()) return;
  va_list args;
  va_start(args, format);
  std::string text = VStrFormat(format, args);
  va_end(args);
  ErrorBox(text);
}

void OutOfMemory() {
  ErrorBox(Sjis("メモリが不足しています！"));
  // The close is only posted, so the caller runs on until the window thread acts on it.
  PostMessageA(g_hwnd.load(), WM_CLOSE, 0, 0);
}
