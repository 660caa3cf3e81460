/*
 * Writes the game log, an optional error log and error boxes. Every formatted entry point goes
 * through VFormat. GameLog appends to the path CreateGameLog set, GameLogErr also copies the text
 * to the error log, and GameLogMsg also shows a box. The game-log path is shared between threads
 * under a mutex, and the file is reopened in append mode for every line. Until CreateGameLog
 * succeeds, game-log calls return false and write nothing; the error log writes only after
 * SetErrorLog switches it on.
 */
#include "app/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "app/globals.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/text.h"

namespace {

std::mutex logPathMutex;
std::string gameLogPath;
int errorLogOn = 0;
std::string errorLogPath = "EC_Game.txt";
bool errorLogStarted = false;

// Sizes the text with a copy of the list, since the first vsnprintf consumes it, then formats into
// exactly that many characters: "%d" with 42 gives n 2 and "42". An error or empty output yields
// an empty string.
std::string VFormat(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return std::string();
  std::string out(static_cast<size_t>(n), '\0');
  std::vsnprintf(out.data(), out.size() + 1, format, args);
  return out;
}

bool AppendLine(const std::string& text) {
  std::string path;
  {
    // The path is copied under the lock, so the file is written without holding it.
    std::lock_guard<std::mutex> lock(logPathMutex);
    path = gameLogPath;
  }
  if (path.empty()) return false;
  // Append mode: each line goes to the end even when two threads log at once.
  FILE* f = std::fopen(path.c_str(), "a");
  if (!f) return false;
  std::string line = text + "\n";
  bool ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
  // A failed close, where buffered data is flushed, also counts as a failure.
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}

}  // namespace

bool CreateGameLog(const char* path) {
  std::string host = platform::ToHostPath(path ? path : "");
  // A relative path is made absolute against the current folder now, so a later change of folder
  // does not move the log.
  if (!host.empty() && host[0] != '/') {
    char* cwd = ::realpath(".", nullptr);
    if (cwd) {
      host = std::string(cwd) + "/" + host;
      std::free(cwd);
    }
  }
  FILE* f = std::fopen(host.c_str(), "w");
  if (!f) return false;
  std::fclose(f);
  std::lock_guard<std::mutex> lock(logPathMutex);
  gameLogPath = host;
  return true;
}

bool GameLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = VFormat(format, args);
  va_end(args);
  return AppendLine(text);
}

bool GameLogErr(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = VFormat(format, args);
  va_end(args);
  bool ok = AppendLine(text);
  ErrorLog(text.c_str());
  return ok;
}

bool GameLogMsg(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = VFormat(format, args);
  va_end(args);
  bool ok = AppendLine(text);
  ErrorLog(text.c_str());
  ErrorBox(text);
  return ok;
}

void SetErrorLog(int on, const char* fileName) {
  errorLogOn = on;
  errorLogPath = fileName ? fileName : "";
}

void ErrorLog(const char* text) {
  if (!errorLogOn) return;
  // The first successful open truncates the file, and later lines append.
  FILE* f = platform::OpenFile(errorLogPath, errorLogStarted ? "a" : "w");
  if (!f) return;
  errorLogStarted = true;
  std::fprintf(f, "%s\n", text);
  std::fclose(f);
}

void ErrorLogF(const char* format, ...) {
  if (!errorLogOn) return;
  va_list args;
  va_start(args, format);
  std::string text = VFormat(format, args);
  va_end(args);
  ErrorLog(text.c_str());
}

void ErrorLogClose(HWND hwnd, const char* format, ...) {
  if (errorLogOn) {
    va_list args;
    va_start(args, format);
    std::string text = VFormat(format, args);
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
  std::string text = VFormat(format, args);
  va_end(args);
  ErrorBox(text);
}

void DebugBoxF(const char* format, ...) {
  if (!errorLogOn) return;
  va_list args;
  va_start(args, format);
  std::string text = VFormat(format, args);
  va_end(args);
  ErrorBox(text);
}

void OutOfMemory() {
  ErrorBox(Sjis("メモリが不足しています！"));
  PostMessageA(g_hwnd.load(), WM_CLOSE, 0, 0);
}
