// The window base the program's windows stand on: it turns window messages
// into operations, computes the outer size from a wanted client size and
// keeps a window on the screen.
#pragma once

#include <string>

#include "platform/os/messages.h"
#include "platform/window/window.h"
#include "platform/os/win_types.h"

struct MouseState {
  int x = 0;
  int y = 0;
  int leftHeld = 0;
  int rightHeld = 0;
  int leftPressed = 0;
  int rightPressed = 0;
  int leftReleased = 0;
  int rightReleased = 0;
};

// Mouse tracking updates.
constexpr int kMouseHeld = 1;
constexpr int kMousePressed = 2;
constexpr int kMouseReleased = 4;

class cWindowRegistry;

class cWindowBase {
 public:
  virtual ~cWindowBase() = default;

  // The object's message handler; the main window puts its procedure here.
  virtual LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // The common handling (position, layout, size limits, mouse, commands);
  // non-zero when the message was one of its own.
  virtual LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  virtual void OnCommand(WPARAM, LPARAM) {}
  virtual void OnPaint() {}

  // The dialog template, the owner window and the registry of a dialog.
  void SetResource(WORD resourceId, HWND parent, cWindowRegistry* registry);

  void SetClientRect(int width, int height, int minWidth, int minHeight, int maxWidth,
                     int maxHeight, DWORD style, int hasMenu, int hasToolBar, int hasStatusBar,
                     int spare, int scrollOption);
  void SetWindowPos(int x, int y);
  void SetClientSize(int width, int height);
  void CentreOnDesktop();
  void PlaceWindow();
  void AddStyle(DWORD bits);
  void ClearStyle(DWORD bits);
  // Re-reads the style and client rectangle of the window, then recomputes the layout.
  void UpdateLayout();
  // Non-client sizes from the style; window size = client size + frame.
  void ComputeLayout();
  // Tracks the cursor in drawing-area coordinates; 0 when outside (and not allowed).
  int GetCursorPosIn(int allowOutside, int updates);
  void FillMinMaxInfo(MINMAXINFO& info) const;

  HWND Handle() const { return m_hWnd; }
  void SetHandle(HWND hwnd) { m_hWnd = hwnd; }
  const RECT& ClientRect() const { return m_rcClient; }
  const SIZE& WindowSize() const { return m_WindowSize; }
  DWORD Style() const { return m_dwStyle; }
  const MouseState& Mouse() const { return m_Mouse; }
  int PosX() const { return m_nPosX; }
  int PosY() const { return m_nPosY; }
  int FrameLeft() const { return m_nFrameLeft; }
  int FrameTop() const { return m_nFrameTop; }
  WORD ResourceId() const { return m_wResourceId; }
  HWND Parent() const { return m_hParent; }
  cWindowRegistry* Registry() const { return m_lpRegistry; }

  int m_nDialog = 0;
  int m_nStoredX = -1000;  // -1000 in either coordinate: no stored position
  int m_nStoredY = -1000;

 protected:
  HWND m_hWnd = nullptr;
  WORD m_wResourceId = 0;
  HWND m_hParent = nullptr;
  // The static procedure given to the system; it forwards to WindowProc.
  WNDPROC m_lpWndProc = nullptr;
  cWindowRegistry* m_lpRegistry = nullptr;
  int m_nPosX = 0;
  int m_nPosY = 0;
  RECT m_rcDrawArea{};
  MouseState m_Mouse;
  MouseState m_PrevMouse;
  SIZE m_InitialClient{};
  RECT m_rcClient{};
  SIZE m_MinClient{};
  SIZE m_MaxClient{};
  SIZE m_WindowSize{};
  DWORD m_dwStyle = 0;
  int m_nHasMenu = 0;
  int m_nScrollOption = 0;
  int m_nFrameLeft = 0;
  int m_nFrameTop = 0;
  int m_nFrameRight = 0;
  int m_nFrameBottom = 0;
  int m_nBarWidth = 0;
  int m_nBarHeight = 0;
  int m_nInCommand = 0;
  std::string m_strCaption;
};
