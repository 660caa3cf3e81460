/*
 * Hosts the system file dialogs inside a dialog window. The constructor creates the template
 * window and becomes the object that FileSelectProc forwards messages to. OnInitDialog opens the
 * open or save dialog at once and closes with its result. RunFileSelectDialogNow runs the dialog
 * modally and deletes it. Only the most recently constructed instance receives messages.
 */
#include "front/file_select_dialog.h"

#include <cstring>
#include <new>

#include "kit/file_dialogs.h"
#include "kit/window_registry.h"
#include "base/format.h"
#include "base/log.h"
#include "base/record_file.h"
#include "front/name_entry_dialog.h"
#include "records/shell_queries.h"
#include "platform/os/text.h"

namespace {

constexpr WORD kFileSelectTemplate = 104;
constexpr int kPathBuffer = 260;

// The dialog that receives window messages; its destructor clears this only while it still points
// to that dialog.
cFileSelectDialog* openFileSelect = nullptr;

LRESULT FileSelectProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Messages that arrive while no dialog is set return 0.
  return openFileSelect ? openFileSelect->WindowProc(hwnd, msg, wParam, lParam) : 0;
}

// The replay extension carries the data version: version 3 would give "rpl4_3".
std::string ReplayExtension() { return StrFormat("rpl4_%u", static_cast<unsigned>(kDataVersion)); }

std::string Pair(const std::string& description, const std::string& patterns) {
  std::string filter = description;
  // Appending the char '\0' keeps the zero inside the string as a separator.
  filter += '\0';
  filter += patterns;
  filter += '\0';
  return filter;
}

}  // namespace

std::string FileSelectFilter(int mode) {
  std::string filter;
  // The browser matches whole names, so the patterns carry their "*.".
  if (mode == 0) {
    filter = Pair("StageFile ( *.stg4_*;*.rpl4_* )", "*.stg4_*;*.rpl4_*");
  } else if (mode == 1) {
    filter = Pair("ReplayFile ( *.rpl4_* )", "*.rpl4_*");
  } else {
    const std::string ext = ReplayExtension();
    filter = Pair(StrFormat("ReplayFile ( *.%s )", ext.c_str()), StrFormat("*.%s", ext.c_str()));
  }
  // The extra zero after the last pair ends the list.
  filter += '\0';
  return filter;
}

cFileSelectDialog::cFileSelectDialog(cWindowBase* owner, std::string* result, int mode)
    : m_pResult(result), m_nMode(mode) {
  Create(kFileSelectTemplate, owner, 1, &WindowRegistry);
  openFileSelect = this;
  m_lpWndProc = &FileSelectProc;
  SetClientRect(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
}

cFileSelectDialog::~cFileSelectDialog() {
  DetachFromOwner(*this);
  if (openFileSelect == this) openFileSelect = nullptr;
}

void cFileSelectDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  cDialogBase::OnInitDialog(wParam, lParam);
  LoadCtrls();
  const bool english = EnglishCaptions();
  const std::string filter = FileSelectFilter(m_nMode);
  // The zero-filled buffer means an unchosen or empty dialog leaves an empty path.
  char path[kPathBuffer] = {};
  bool chosen = false;
  if (m_nMode == 0 || m_nMode == 1) {
    const char* title = m_nMode == 0 ? (english ? "load stage file" : Sjis("ステージファイルの読み込み").c_str())
                                     : (english ? "load replay file" : Sjis("リプレイファイルの読み込み").c_str());
    const char* folder = m_nMode == 0 ? "data\\stg4\\" : "user_data\\rpl4";
    chosen = OpenFileDialog(m_hWnd, path, sizeof path, folder, title, filter.c_str(), nullptr, 0, nullptr);
  } else {
    // Saving starts from the proposed name, cut to the buffer size.
    if (m_pResult) std::snprintf(path, sizeof path, "%s", m_pResult->c_str());
    const char* title = english ? "save replay file" : Sjis("リプレイファイルの保存").c_str();
    const std::string ext = ReplayExtension();
    chosen = SaveFileDialog(m_hWnd, path, "user_data\\rpl4\\", title, filter.c_str(), ext.c_str(), 1);
  }
  // A cancelled dialog hands back an empty path.
  if (!chosen) path[0] = '\0';
  if (m_pResult) *m_pResult = path;
  // The close code is 1 only for a chosen, non-empty path, and RunModal returns this code.
  Close(chosen && path[0] ? 1 : 0);
}

int RunFileSelectDialogNow(cWindowBase* owner, int mode, std::string& path) {
  // When allocation fails, the shortage is reported and 0 is returned without running a dialog.
  cFileSelectDialog* dialog = new (std::nothrow) cFileSelectDialog(owner, &path, mode);
  if (!dialog) {
    OutOfMemory();
    return 0;
  }
  const INT_PTR result = dialog->RunModal(1);
  delete dialog;
  // The path was written during the dialog, so it is already set when the dialog is deleted here.
  return result != 0 ? 1 : 0;
}
