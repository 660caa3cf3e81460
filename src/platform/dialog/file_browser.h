// The system's open and save dialogs, in place of comdlg32: a file browser
// drawn in the program's window as a modal dialog (folders first, then the
// files that match the filter's first pattern list, case ignored; a name
// field; ".." in the list goes up a folder). The chosen path is the
// full path in the program's Windows form (CP932, backslashes). The
// working folder never changes.
//
// A scripted answer (QUILLMOTH_ANSWERS) is the file: a path, '/' or '\',
// relative to the initial folder or absolute ("cancel" cancels); several
// files for a multiple selection stand in double quotes ("a" "b"), as in
// the name field.
#pragma once

#include <string>
#include <vector>

#include "platform/os/win_types.h"

using LPOFNHOOKPROC = std::uintptr_t (*)(HWND, UINT, WPARAM, LPARAM);

constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_NONETWORKBUTTON = 0x00020000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

struct OPENFILENAMEA {
  DWORD lStructSize;
  HWND hwndOwner;
  void* hInstance;
  const char* lpstrFilter;   // pairs of description and patterns, each ended by a zero; a second zero ends them
  char* lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  char* lpstrFile;           // in: a proposed name; out: the path (a multiple selection: folder\0name\0...\0\0)
  DWORD nMaxFile;
  char* lpstrFileTitle;
  DWORD nMaxFileTitle;
  const char* lpstrInitialDir;
  const char* lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  const char* lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  const char* lpTemplateName;
};

BOOL GetOpenFileNameA(OPENFILENAMEA* ofn);
// The save dialog ignores OFN_FILEMUSTEXIST and OFN_ALLOWMULTISELECT.
BOOL GetSaveFileNameA(OPENFILENAMEA* ofn);

namespace platform {

// True when the CP932 file name matches one of the ';'-separated patterns
// (* and ?; ASCII letters in either case).
bool MatchesFilePatterns(const std::string& name, const std::string& patterns);

// The Windows form of a full path: '/' becomes '\'.
std::string WindowsFullPath(const std::string& cp932Path);

// The language of the browser's own words (the name label, the buttons, the
// caption when the caller gives none): Japanese, unless the game asks for
// English. Holds for the dialogs opened afterwards.
void SetFileBrowserEnglish(bool english);

}  // namespace platform
