/*
 * Builds the ANSI common open and save dialog requests for the game and runs them with palette
 * entry 0 forced black while an 8-bit DirectDraw palette is in use. Afterwards the entry is
 * restored from PaletteBase. MakeRequest fills an OPENFILENAMEA from the caller's buffer and
 * flags, adds the full-screen hook rule and sets the browser's language from SystemIni.English.
 * The two public calls then run the system dialog inside WithBlackEntryZero, and OpenFileDialog
 * also splits a returned selection into full paths.
 */
#include "kit/file_dialogs.h"

#include <cstring>

#include "media/gfx/gfx.h"
#include "kit/system_ini.h"
#include "kit/system_report.h"

namespace {

// Returning 0 leaves every message to the dialog's default handling, so the hook changes no
// behaviour by itself.
std::uintptr_t QuietHook(HWND, UINT, WPARAM, LPARAM) { return 0; }

// True only with a DirectDraw palette, no Direct3D, DirectDraw started and an 8 bits-per-pixel
// configuration.
bool EightBitDirectDraw() { return lpDDPalette && !bUseD3D && DDStarted && DDConfig.nBpp == 8; }

// Full screen on a later Windows: the dialog gets a hook that does nothing.
void ApplyFullScreenRule(OPENFILENAMEA& ofn) {
  if (DDStarted && !DDConfig.nWindowMode && IsOSVersionAtLeast(6, 0)) {
    ofn.Flags |= OFN_ENABLEHOOK;
    ofn.lpfnHook = &QuietHook;
  }
}

template <class Run>
BOOL WithBlackEntryZero(Run run) {
  // The test is made again after run() instead of being stored, so entry 0 is put back only if the
  // same conditions still hold when the dialog returns.
  if (EightBitDirectDraw()) {
    const PALETTEENTRY black{0, 0, 0, 0};
    lpDDPalette->SetEntries(0, 1, &black);
  }
  const BOOL result = run();
  if (EightBitDirectDraw()) lpDDPalette->SetEntries(0, 1, &PaletteBase[0]);
  return result;
}

OPENFILENAMEA MakeRequest(HWND owner, char* file, DWORD fileSize, const char* initialDir, const char* title,
                          const char* filter, const char* defExt, DWORD flags) {
  OPENFILENAMEA ofn{};
  ofn.lStructSize = 76;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter;
  ofn.lpstrFile = file;
  ofn.nMaxFile = fileSize;
  ofn.nMaxFileTitle = MAX_PATH;
  ofn.lpstrInitialDir = initialDir;
  ofn.lpstrTitle = title;
  ofn.lpstrDefExt = defExt;
  ofn.Flags = flags;
  ApplyFullScreenRule(ofn);
  platform::SetFileBrowserEnglish(SystemIni.English != 0);
  return ofn;
}

}  // namespace

bool OpenFileDialog(HWND owner, char* file, DWORD fileSize, const char* initialDir, const char* title,
                    const char* filter, const char* defExt, int multiple, std::vector<std::string>* paths) {
  std::memset(file, 0, fileSize);
  DWORD flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST | OFN_NONETWORKBUTTON | OFN_EXPLORER;
  if (multiple) flags |= OFN_ALLOWMULTISELECT;
  OPENFILENAMEA ofn = MakeRequest(owner, file, fileSize, initialDir, title, filter, defExt, flags);
  if (!WithBlackEntryZero([&] { return GetOpenFileNameA(&ofn); })) return false;
  if (paths) {
    std::vector<std::string> pieces;
    // An explorer-style result is zero-separated strings ended by an empty one. A single pick is
    // one full path; several give the folder first and then each name, so "dir", "x", "y" become
    // dir\x and dir\y. The bound on p stops the walk at the buffer's end.
    for (const char* p = file; *p && p < file + fileSize; p += std::strlen(p) + 1) pieces.emplace_back(p);
    if (pieces.size() == 1) {
      paths->push_back(pieces[0]);
    } else {
      for (size_t i = 1; i < pieces.size(); ++i) paths->push_back(pieces[0] + "\\" + pieces[i]);
    }
  }
  return true;
}

bool SaveFileDialog(HWND owner, char* file, const char* initialDir, const char* title, const char* filter,
                    const char* defExt, int keepName) {
  // With keepName the buffer's text stays as the name the dialog proposes; otherwise the dialog
  // starts with an empty name.
  if (!keepName) std::memset(file, 0, MAX_PATH);
  OPENFILENAMEA ofn = MakeRequest(owner, file, MAX_PATH, initialDir, title, filter, defExt,
                                  OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ALLOWMULTISELECT |
                                      OFN_FILEMUSTEXIST | OFN_NONETWORKBUTTON | OFN_EXPLORER);
  return WithBlackEntryZero([&] { return GetSaveFileNameA(&ofn); }) != FALSE;
}
