// The main window: its object, its window procedure and whether the game
// has started running.
#pragma once

#include <atomic>
#include <string_view>

#include "kit/window_base.h"
#include "platform/os/win_types.h"

class cMainWindow : public cWindowBase {
 public:
  LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
};

extern cMainWindow MainWindow;
extern std::atomic<unsigned char> Running;     // 1 once InitGame succeeded

constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_QUERYNEWPALETTE = 0x030F;
constexpr UINT WM_PALETTECHANGED = 0x0311;

// The class of the main window and the editor it reports to in test play.
inline constexpr const char* kMainWindowClass = "Quillmoth4";
inline constexpr const char* kEditorWindowClass = "Quillmoth4_Editor";
inline constexpr const char* kEditorWindowTitle = "Quillmoth4";

LRESULT MainWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The registered procedure: forwards to the main window object.
LRESULT WindowProcThunk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

void SuspendAllThreads();
// The message box route while the main window runs its pump: the box is
// drawn inside the window as a modal dialog (workers suspended meanwhile);
// from another thread it is sent to the window thread and waited for.
int MessageBoxInMainWindow(std::string_view text, std::string_view caption, UINT type);
void ResumeAllThreads();
void NotifyEditorStart();
void NotifyEditorExit(int value);
