// The game log Report_Game.txt, the (switched-off) error log and the
// program's message boxes. Texts are CP932 bytes.
#pragma once

#include <string>
#include <string_view>

#include "platform/os/win_types.h"

#if defined(__GNUC__)
#define QM_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define QM_PRINTF(fmt, args)
#endif

// Creates or truncates the log and fixes its absolute path (a relative
// path is taken from the current folder now). On failure `problem`, when
// given, receives the host path and why (UTF-8).
bool CreateGameLog(const char* path, std::string* problem = nullptr);
// The log's absolute host path; "" before CreateGameLog.
std::string GameLogPath();
// Appends text as it stands (no line feed added); false when the log
// cannot be opened or the write fails.
bool GameLogWrite(const std::string& text);
// Appends one formatted line (a line feed is added).
bool GameLog(const char* format, ...) QM_PRINTF(1, 2);
// GameLog, and the same text to the error log.
bool GameLogErr(const char* format, ...) QM_PRINTF(1, 2);
// GameLogErr, then the text in an error box.
bool GameLogMsg(const char* format, ...) QM_PRINTF(1, 2);
// GameLog, and the same text as one line on standard error ("quillmoth: "
// and the text in UTF-8): a failure that shows no box still says why where
// the one who started the program looks.
bool GameLogAndStderr(const char* format, ...) QM_PRINTF(1, 2);

void SetErrorLog(int on, const char* fileName);
void ErrorLog(const char* text);
void ErrorLogF(const char* format, ...) QM_PRINTF(1, 2);
// ErrorLogF, then WM_CLOSE posted to the window whether the log is on or not.
void ErrorLogClose(HWND hwnd, const char* format, ...) QM_PRINTF(2, 3);

int MesBox(std::string_view text, std::string_view caption, UINT type);
void ErrorBox(std::string_view text);
void ErrorBoxF(const char* format, ...) QM_PRINTF(1, 2);
void DebugBoxF(const char* format, ...) QM_PRINTF(1, 2);
// "メモリが不足しています！", then WM_CLOSE to g_hwnd; returns to the caller.
void OutOfMemory();
