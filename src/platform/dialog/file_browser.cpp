/*
 * Runs the open and save dialogs as a modal dialog built from a template. RunBrowser sets up a
 * Browser on its stack (the caller's OPENFILENAMEA, the filter's first pattern list and a start
 * folder) and parks it in starting. BrowserProc moves it into running at WM_INITDIALOG and drops
 * it at WM_DESTROY. Fill keeps b.entries in the same order as the list box rows, so a row index
 * picks an entry. Accept turns the selection or the name field into full paths, and WriteResult
 * copies them into the caller's buffer before EndDialog returns 1.
 */
#include "platform/dialog/file_browser.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/dialog/dialog_box.h"
#include "platform/os/files.h"
#include "platform/os/path_cache.h"
#include "platform/dialog/message_box.h"
#include "platform/os/text.h"

namespace platform {
namespace {

// Control IDs of the template's items. GetDlgItem finds every control through these, so they must
// match the IDs in BrowserTemplate.
constexpr WORD kFolderLabel = 1091;
constexpr WORD kFileList = 1120;
constexpr WORD kNameLabel = 1090;
constexpr WORD kNameField = 1152;

// One list row. Folders are shown in brackets in the list box, but name keeps the bare name that
// JoinPath uses.
struct Entry {
  std::string name;  // CP932
  bool folder = false;
};

// State of one running dialog. It lives on RunBrowser's stack for the whole modal loop, so the
// pointers held in running and starting stay valid until DialogBoxIndirectParamA returns.
struct Browser {
  OPENFILENAMEA* ofn = nullptr;
  bool save = false;
  std::string folder;    // CP932 full path, '/' separators
  std::string patterns;  // the first pattern list of the filter
  std::vector<Entry> entries;
};

// Read by Words each time a template is built. It is atomic, so setting it off the window thread
// is not a data race.
std::atomic<bool> englishWords{false};

// Window thread only: the browsers running, by dialog.
std::map<HWND, Browser*> running;
// Hands the Browser to BrowserProc before the dialog has an entry in running; WM_INITDIALOG moves
// it into running and clears this.
Browser* starting = nullptr;

bool Multiple(const Browser& b) { return !b.save && (b.ofn->Flags & OFN_ALLOWMULTISELECT); }

// Skips the first description string to reach its pattern list: "Text\0*.txt;*.log\0\0" gives
// "*.txt;*.log". A null or empty filter, or an empty pattern list, gives "*".
std::string FirstPatterns(const char* filter) {
  if (!filter || !*filter) return "*";
  const char* patterns = filter + std::strlen(filter) + 1;
  return *patterns ? std::string(patterns) : std::string("*");
}

// Recursive match over the whole string. '*' tries every suffix of s, including the empty one, and
// '?' takes any one byte. Only ASCII A-Z are folded, so CP932 bytes compare exactly. Example:
// "*.TXT" matches "a.txt" once the star's rest lines up with ".txt".
bool GlobMatch(const char* p, const char* s) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  while (*p) {
    if (*p == '*') {
      ++p;
      for (const char* t = s;; ++t) {
        if (GlobMatch(p, t)) return true;
        if (!*t) return false;
      }
    }
    // The pattern still needs a byte but the name has ended.
    if (!*s) return false;
    if (*p != '?' && lower(*p) != lower(*s)) return false;
    ++p;
    ++s;
  }
  // Both strings must be used up: "*.t" fails on "a.txt" because "xt" is left over at every split.
  return !*s;
}

void Fill(HWND dialog, Browser& b) {
  namespace fs = std::filesystem;
  b.entries.clear();
  std::vector<Entry> folders;
  std::vector<Entry> files;
  std::error_code ec;
  // Errors end the listing quietly because the iterator reports them through ec. An unreadable
  // folder then shows only '..', or nothing at the root.
  for (fs::directory_iterator it(ToHostPath(b.folder), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = paths::CodePageName(it->path().filename().string());
    std::error_code typeError;
    // A failed type check counts as not a folder, so the entry is then filtered as a file.
    if (it->is_directory(typeError)) {
      folders.push_back(Entry{name, true});
    } else if (MatchesFilePatterns(name, b.patterns)) {
      files.push_back(Entry{name, false});
    }
  }
  // Plain byte order on CP932 names, so ASCII capitals sort before lower case.
  auto byName = [](const Entry& x, const Entry& y) { return x.name < y.name; };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  // '..' is offered everywhere except the root "/". It comes first, so row numbers still line up
  // with entries.
  if (b.folder != "/") b.entries.push_back(Entry{"..", true});
  b.entries.insert(b.entries.end(), folders.begin(), folders.end());
  b.entries.insert(b.entries.end(), files.begin(), files.end());

  HWND list = GetDlgItem(dialog, kFileList);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const Entry& e : b.entries) {
    const std::string line = e.folder ? "[" + e.name + "]" : e.name;
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
  // Preselects the first row, so Accept has a selection before any click.
  if (!b.entries.empty()) SendMessageA(list, LB_SETCURSEL, 0, 0);
  SetControlText(GetDlgItem(dialog, kFolderLabel), WindowsFullPath(b.folder));
}

// Clears the name field, so a name typed in the old folder is not applied to the new one.
void Enter(HWND dialog, Browser& b, const std::string& fullPath) {
  b.folder = FullPathName(fullPath);
  SetControlText(GetDlgItem(dialog, kNameField), "");
  Fill(dialog, b);
}

// Absolute names replace the folder. Other names are joined with one '/', which avoids "//" at the
// root; the '..' row, for example, passes "/a/b/.." to FullPathName.
std::string JoinPath(const std::string& folder, const std::string& name) {
  if (IsAbsolutePath(name)) return FullPathName(name);
  return FullPathName(folder == "/" ? "/" + name : folder + "/" + name);
}

// The names of the name field: one, or several in double quotes.
std::vector<std::string> SplitNames(const std::string& text) {
  std::vector<std::string> names;
  // Without quotes the whole text is one name, spaces kept. With quotes only the quoted runs
  // count, empty pairs are skipped, and an unmatched last quote ends parsing, so "a" "" "b gives
  // just a.
  if (text.find('"') == std::string::npos) {
    if (!text.empty()) names.push_back(text);
    return names;
  }
  size_t i = 0;
  while ((i = text.find('"', i)) != std::string::npos) {
    const size_t end = text.find('"', i + 1);
    if (end == std::string::npos) break;
    if (end > i + 1) names.push_back(text.substr(i + 1, end - i - 1));
    i = end + 1;
  }
  return names;
}

// A dot counts only after the last separator: "dir.v1/name" has no extension, ".cfg" has one.
bool HasExtension(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.rfind('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// One path "/d/f.txt" gives "\d\f.txt\0\0" with nFileOffset 3, just after the last backslash.
// Several give the folder, then each bare name ending in a zero, then a final zero, with
// nFileOffset at the first name. Returns false, leaving the buffer untouched, when the result
// exceeds nMaxFile bytes.
bool WriteResult(Browser& b, const std::vector<std::string>& fullPaths) {
  OPENFILENAMEA& ofn = *b.ofn;
  std::string out;
  WORD offset = 0;
  if (fullPaths.size() == 1) {
    out = WindowsFullPath(fullPaths[0]);
    const size_t sep = out.find_last_of('\\');
    offset = static_cast<WORD>(sep == std::string::npos ? 0 : sep + 1);
    out.push_back('\0');
  } else {
    out = WindowsFullPath(b.folder);
    offset = static_cast<WORD>(out.size() + 1);
    for (const std::string& p : fullPaths) {
      out.push_back('\0');
      // Only the last component is kept, because the folder is written once at the front.
      out += p.substr(p.find_last_of('/') + 1);
    }
    out.push_back('\0');
  }
  out.push_back('\0');
  if (!ofn.lpstrFile || out.size() > ofn.nMaxFile) return false;
  std::memcpy(ofn.lpstrFile, out.data(), out.size());
  ofn.nFileOffset = offset;
  return true;
}

void Accept(HWND dialog, Browser& b) {
  HWND list = GetDlgItem(dialog, kFileList);
  const int current = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
  const Entry* selected =
      current >= 0 && current < static_cast<int>(b.entries.size()) ? &b.entries[static_cast<size_t>(current)] : nullptr;
  std::string text;
  GetControlText(GetDlgItem(dialog, kNameField), text);
  // A selected folder is entered when the list has focus or the field is empty; otherwise the
  // typed names win.
  if (selected && selected->folder && (GetFocus() == list || text.empty())) {
    Enter(dialog, b, JoinPath(b.folder, selected->name));
    return;
  }
  std::vector<std::string> names = SplitNames(text);
  // The selected file is used only when nothing was typed.
  if (names.empty() && selected && !selected->folder) names.push_back(selected->name);
  if (names.empty()) return;
  // When multiple selection is off, extra names are dropped rather than refused.
  if (!Multiple(b)) names.resize(1);

  std::vector<std::string> paths;
  for (std::string name : names) {
    // The default extension is added in save mode only, and only to names with no extension.
    if (b.save && !HasExtension(name) && b.ofn->lpstrDefExt && *b.ofn->lpstrDefExt) {
      name += std::string(".") + b.ofn->lpstrDefExt;
    }
    const std::string full = JoinPath(b.folder, name);
    // Only a lone name can navigate; with several names, a folder path goes on to the checks like
    // a file.
    if (names.size() == 1 && DirectoryExists(full)) {
      Enter(dialog, b, full);
      return;
    }
    // Any failed check returns with the dialog still open and no result written.
    if (!b.save && (b.ofn->Flags & OFN_FILEMUSTEXIST) && !FileExists(full)) {
      MessageBox(Sjis("ファイルが見つかりません。\nファイル名を確認してください。\n") + WindowsFullPath(full),
                 b.ofn->lpstrTitle ? b.ofn->lpstrTitle : "", MB_OK | MB_ICONWARNING);
      return;
    }
    if (b.save && (b.ofn->Flags & OFN_OVERWRITEPROMPT) && FileExists(full)) {
      const int answer = MessageBox(WindowsFullPath(full) + Sjis(" は既に存在します。\n上書きしますか？"),
                                    b.ofn->lpstrTitle ? b.ofn->lpstrTitle : "", MB_YESNO | MB_ICONWARNING);
      if (answer != IDYES) return;
    }
    paths.push_back(full);
  }
  // A result that does not fit the caller's buffer ends the dialog with 0, which RunBrowser
  // reports as a cancel.
  EndDialog(dialog, WriteResult(b, paths) ? 1 : 0);
}

// Before WM_INITDIALOG the dialog is not in running, so the browser comes from starting. Unhandled
// messages return 0.
LRESULT BrowserProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  auto it = running.find(dialog);
  Browser* b = it != running.end() ? it->second : starting;
  if (!b) return 0;
  switch (msg) {
    case WM_INITDIALOG: {
      running[dialog] = b;
      starting = nullptr;
      Fill(dialog, *b);
      // A proposed save name is shown without its folder part, and the field takes the focus.
      if (b->save && b->ofn->lpstrFile && *b->ofn->lpstrFile) {
        std::string proposed = b->ofn->lpstrFile;
        const size_t sep = proposed.find_last_of("\\/");
        SetControlText(GetDlgItem(dialog, kNameField), sep == std::string::npos ? proposed : proposed.substr(sep + 1));
        SetFocus(GetDlgItem(dialog, kNameField));
      }
      return 1;
    }
    case WM_COMMAND:
      // Clicking a file copies its name into the field. Folder rows leave the field as it is, so
      // OK with an empty field enters the folder.
      if (LOWORD(wParam) == kFileList && HIWORD(wParam) == LBN_SELCHANGE) {
        const int current = static_cast<int>(SendMessageA(GetDlgItem(dialog, kFileList), LB_GETCURSEL, 0, 0));
        if (current >= 0 && current < static_cast<int>(b->entries.size()) &&
            !b->entries[static_cast<size_t>(current)].folder) {
          SetControlText(GetDlgItem(dialog, kNameField), b->entries[static_cast<size_t>(current)].name);
        }
      } else if (LOWORD(wParam) == IDOK) {
        Accept(dialog, *b);
      } else if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
      }
      return 1;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return 1;
    case WM_DESTROY:
      // Removed here because the Browser goes out of scope once the modal loop ends.
      running.erase(dialog);
      return 1;
    default:
      return 0;
  }
}

struct BrowserWords {
  std::string openCaption, saveCaption, name, open, save, cancel;  // CP932
};

// Chosen each time a template is built, so a language change affects only dialogs opened
// afterwards.
const BrowserWords& Words() {
  static const BrowserWords english{"Open", "Save As", "File name:", "Open", "Save", "Cancel"};
  static const BrowserWords japanese{Sjis("開く"), Sjis("名前を付けて保存"), Sjis("ファイル名:"),
                                     Sjis("開く"), Sjis("保存"), Sjis("キャンセル")};
  return englishWords.load() ? english : japanese;
}

// Fixed 280x196 layout in dialog units: the path label, the list, the name row, then OK and Cancel
// at the bottom right. A caller's title replaces the built-in caption.
DialogTemplate BrowserTemplate(const OPENFILENAMEA& ofn, bool save) {
  const BrowserWords& words = Words();
  DialogTemplate t;
  t.style = 0x80000000u | 0x00C00000u | DS_MODALFRAME;  // popup with a caption
  t.width = 280;
  t.height = 196;
  t.caption = ofn.lpstrTitle ? ofn.lpstrTitle : (save ? words.saveCaption : words.openCaption);
  t.face = Sjis("ＭＳ Ｐゴシック");
  t.items = {
      {kFolderLabel, ControlKind::kStatic, 0, 7, 5, 266, 10, ""},
      {kFileList, ControlKind::kListBox, WS_TABSTOP | WS_GROUP, 7, 18, 266, 130, ""},
      {kNameLabel, ControlKind::kStatic, 0, 7, 156, 50, 10, words.name},
      {kNameField, ControlKind::kEdit, WS_TABSTOP, 60, 153, 213, 14, ""},
      {IDOK, ControlKind::kDefPushButton, WS_TABSTOP, 158, 174, 55, 16, save ? words.save : words.open},
      {IDCANCEL, ControlKind::kPushButton, WS_TABSTOP, 218, 174, 55, 16, words.cancel},
  };
  return t;
}

// Refuses a missing or empty result buffer before anything is shown. Any dialog result other than
// 1 is a cancel; the open dialog then empties lpstrFile, while the save dialog keeps the proposed
// name.
BOOL RunBrowser(OPENFILENAMEA* ofn, bool save) {
  if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) return FALSE;
  Browser b;
  b.ofn = ofn;
  b.save = save;
  b.patterns = FirstPatterns(ofn->lpstrFilter);
  const std::string initial = ofn->lpstrInitialDir && *ofn->lpstrInitialDir ? ofn->lpstrInitialDir : ".";
  b.folder = FullPathName(initial);
  // An empty or missing initial folder falls back to the current one.
  if (b.folder.empty() || !DirectoryExists(b.folder)) b.folder = FullPathName(".");
  // Must be set before the dialog starts, since WM_INITDIALOG reads it. Cleared afterwards so no
  // pointer to this stack Browser remains.
  starting = &b;
  const INT_PTR result = DialogBoxIndirectParamA(BrowserTemplate(*ofn, save), ofn->hwndOwner,
                                                 &BrowserProc, 0);
  starting = nullptr;
  if (result != 1) {
    if (!save) ofn->lpstrFile[0] = '\0';
    return FALSE;
  }
  return TRUE;
}

}  // namespace

// Splits on ';', trims spaces at both ends of each piece and skips empty pieces. "*.txt; *.log"
// matches "x.LOG", while ";;" matches nothing.
bool MatchesFilePatterns(const std::string& name, const std::string& patterns) {
  size_t start = 0;
  for (;;) {
    const size_t semi = patterns.find(';', start);
    std::string one = patterns.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
    while (!one.empty() && one.front() == ' ') one.erase(one.begin());
    while (!one.empty() && one.back() == ' ') one.pop_back();
    if (!one.empty() && GlobMatch(one.c_str(), name.c_str())) return true;
    if (semi == std::string::npos) return false;
    start = semi + 1;
  }
}

void SetFileBrowserEnglish(bool english) { englishWords = english; }

std::string WindowsFullPath(const std::string& path) {
  std::string out = path;
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

}  // namespace platform

// Open and save share one browser. The flag switches the words, the default extension, the
// overwrite prompt, the existence check and multiple selection.
BOOL GetOpenFileNameA(OPENFILENAMEA* ofn) { return platform::RunBrowser(ofn, false); }

BOOL GetSaveFileNameA(OPENFILENAMEA* ofn) { return platform::RunBrowser(ofn, true); }
