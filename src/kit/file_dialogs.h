// The open and save dialogs as the game calls them: the system's dialogs
// (an in-window file browser here) with the work a full-screen game needs
// around them: palette entry 0 black at 8 bits per pixel while they show.
// Their own words are Japanese unless the English setting is on.
#pragma once

#include <string>
#include <vector>

#include "platform/dialog/file_browser.h"

// filter: description and pattern pairs, each ended by a zero, then a zero.
// With `paths` given, it receives the chosen full paths (folder\name for
// each of a multiple selection).
bool OpenFileDialog(HWND owner, char* file, DWORD fileSize, const char* initialDir, const char* title,
                    const char* filter, const char* defExt, int multiple, std::vector<std::string>* paths);
// file: MAX_PATH bytes; keepName keeps the proposed name that is in it.
bool SaveFileDialog(HWND owner, char* file, const char* initialDir, const char* title, const char* filter,
                    const char* defExt, int keepName);
