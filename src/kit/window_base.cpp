/*
 * Implements the common window behaviour. OnMessage records the handle, refreshes the mouse on
 * each message, and dispatches the position, size, paint, limit and command messages.
 * ComputeLayout derives the frame thicknesses from the style and scroll option, and from them the
 * outer window size and the drawing area. Each method that changes the client size, position or
 * style ends by recomputing it. GetCursorPosIn keeps the mouse in drawing-area coordinates,
 * finding pressed and released edges against earlier readings.
 */
#include "kit/window_base.h"

#include <algorithm>

#include "base/log.h"
#include "platform/os/text.h"
#include "platform/window/keyboard.h"
#include "platform/window/virtual_keys.h"

namespace {
// Program-wide "held" of the previous update, for the released test.
int previousLeftHeld = 0;
int previousRightHeld = 0;
}  // namespace

LRESULT cWindowBase::WindowProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

void cWindowBase::SetResource(WORD resourceId, HWND parent, cWindowRegistry* registry) {
  m_wResourceId = resourceId;
  m_hParent = parent;
  m_lpRegistry = registry;
}

LRESULT cWindowBase::OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  m_hWnd = hwnd;
  if (msg == WM_COMMAND) {
    // A WM_COMMAND that arrives while another is still inside OnCommand returns 0, as not handled;
    // the flag clears only after OnCommand returns.
    if (m_nInCommand) return 0;  // a nested command is dropped
    m_nInCommand = 1;
  }
  // Runs for each message; with allowOutside 0, the mouse state changes only while the cursor is
  // over the drawing area.
  GetCursorPosIn(0, kMouseHeld | kMousePressed | kMouseReleased);
  switch (msg) {
    case WM_DESTROY:
      m_hWnd = nullptr;
      return 1;
    case WM_MOVE: {
      RECT rect;
      if (GetWindowRect(hwnd, &rect)) {
        m_nPosX = rect.left;
        m_nPosY = rect.top;
      }
      return 1;
    }
    case WM_SIZE:
      UpdateLayout();
      return 1;
    case WM_ACTIVATEAPP:
      return 1;
    case WM_PAINT:
      OnPaint();
      return 1;
    case WM_GETMINMAXINFO:
      if (lParam) FillMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
      return 1;
    case WM_COMMAND:
      OnCommand(wParam, lParam);
      m_nInCommand = 0;
      return 1;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      return 1;
    default:
      return 0;
  }
}

void cWindowBase::SetClientRect(int width, int height, int minWidth, int minHeight, int maxWidth,
                                int maxHeight, DWORD style, int hasMenu, int, int, int,
                                int scrollOption) {
  m_InitialClient = SIZE{width, height};
  m_rcClient = RECT{0, 0, width, height};
  m_MinClient = SIZE{minWidth, minHeight};
  m_MaxClient = SIZE{maxWidth, maxHeight};
  m_dwStyle = style;
  m_nHasMenu = hasMenu;
  m_nScrollOption = scrollOption;
  // Dialogs skip the layout here and keep their earlier frame and size values until ComputeLayout
  // runs through another call.
  if (!m_nDialog) ComputeLayout();
}

void cWindowBase::ComputeLayout() {
  m_nFrameLeft = m_nFrameTop = m_nFrameRight = m_nFrameBottom = 0;
  m_nBarWidth = m_nBarHeight = 0;
  // WS_CAPTION is WS_BORDER plus WS_DLGFRAME, so both bits must be set; that same WS_DLGFRAME bit
  // then adds dialog-frame sizes below unless WS_THICKFRAME is set.
  if ((m_dwStyle & WS_CAPTION) == WS_CAPTION) m_nFrameTop += GetSystemMetrics(SM_CYCAPTION);
  if (m_dwStyle & WS_THICKFRAME) {
    m_nFrameLeft += GetSystemMetrics(SM_CXFRAME);
    m_nFrameRight += GetSystemMetrics(SM_CXFRAME);
    m_nFrameTop += GetSystemMetrics(SM_CYFRAME);
    m_nFrameBottom += GetSystemMetrics(SM_CYFRAME);
  } else if (m_dwStyle & WS_DLGFRAME) {
    m_nFrameLeft += GetSystemMetrics(SM_CXDLGFRAME);
    m_nFrameRight += GetSystemMetrics(SM_CXDLGFRAME);
    m_nFrameTop += GetSystemMetrics(SM_CYDLGFRAME);
    m_nFrameBottom += GetSystemMetrics(SM_CYDLGFRAME);
  }
  if (m_dwStyle & WS_HSCROLL) m_nFrameBottom += GetSystemMetrics(SM_CYHSCROLL);
  if (m_dwStyle & WS_VSCROLL) m_nFrameRight += GetSystemMetrics(SM_CXVSCROLL);
  // Scroll option 1 reserves a horizontal bar, 2 a vertical one and 3 both; they sit inside the
  // client and shrink only the drawing area.
  if (m_nScrollOption & 1) m_nBarHeight = GetSystemMetrics(SM_CYHSCROLL);
  if (m_nScrollOption & 2) m_nBarWidth = GetSystemMetrics(SM_CXVSCROLL);
  const LONG clientW = m_rcClient.right - m_rcClient.left;
  const LONG clientH = m_rcClient.bottom - m_rcClient.top;
  // For example, a 640x480 client with frames of left 4, top 23, right 4 and bottom 4 gives a
  // 648x507 window.
  m_WindowSize = SIZE{clientW + m_nFrameLeft + m_nFrameRight, clientH + m_nFrameTop + m_nFrameBottom};
  m_rcDrawArea = RECT{0, 0, clientW - m_nBarWidth, clientH - m_nBarHeight};
}

void cWindowBase::UpdateLayout() {
  if (m_hWnd) {
    m_dwStyle = static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE));
    GetClientRect(m_hWnd, &m_rcClient);
  }
  ComputeLayout();
}

void cWindowBase::SetWindowPos(int x, int y) {
  if (m_hWnd) ::SetWindowPos(m_hWnd, x, y, m_WindowSize.cx, m_WindowSize.cy);
  m_nPosX = x;
  m_nPosY = y;
  UpdateLayout();
}

void cWindowBase::SetClientSize(int width, int height) {
  // The bars are added so that the requested size becomes the drawing area: 640x480 with a
  // 16-pixel vertical bar makes a 656x480 client.
  m_rcClient = RECT{0, 0, width + m_nBarWidth, height + m_nBarHeight};
  ComputeLayout();
  if (m_hWnd) {
    RECT outer;
    GetWindowRect(m_hWnd, &outer);
    ::SetWindowPos(m_hWnd, outer.left, outer.top, m_WindowSize.cx, m_WindowSize.cy);
  }
  UpdateLayout();
}

void cWindowBase::CentreOnDesktop() {
  if (!m_hWnd) return;
  RECT outer;
  GetWindowRect(m_hWnd, &outer);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  // Centres on the full screen size, so a window larger than the screen gets a negative
  // coordinate.
  const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  ::SetWindowPos(m_hWnd, x, y, 0, 0);
  m_nPosX = x;
  m_nPosY = y;
}

void cWindowBase::PlaceWindow() {
  if (m_nStoredX == -1000 || m_nStoredY == -1000) return;
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  int x = m_nStoredX;
  int y = m_nStoredY;
  const int width = m_WindowSize.cx;
  const int height = m_WindowSize.cy;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  // This pushes back from the right and bottom of the work area after the clamp at zero, so a
  // window wider than the work area ends up at a negative x.
  if (x + width >= work.right) x = work.right - width;
  if (y + height >= work.bottom) y = work.bottom - height;
  SetWindowPos(x, y);
}

void cWindowBase::AddStyle(DWORD bits) {
  m_dwStyle |= bits;
  if (m_hWnd) SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(m_dwStyle));
  UpdateLayout();
}

void cWindowBase::ClearStyle(DWORD bits) {
  m_dwStyle &= ~bits;
  if (m_hWnd) SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(m_dwStyle));
  UpdateLayout();
}

void cWindowBase::FillMinMaxInfo(MINMAXINFO& info) const {
  const int frameW = m_nFrameLeft + m_nFrameRight;
  const int frameH = m_nFrameTop + m_nFrameBottom;
  // Turns the client limits into outer limits by adding the current frame, so dragging cannot take
  // the client below the minimum or above the maximum.
  info.ptMinTrackSize = POINT{m_MinClient.cx + frameW, m_MinClient.cy + frameH};
  info.ptMaxTrackSize = POINT{m_MaxClient.cx + frameW, m_MaxClient.cy + frameH};
}

int cWindowBase::GetCursorPosIn(int allowOutside, int updates) {
  if (!m_hWnd) return 0;
  POINT point;
  if (!GetCursorPos(&point)) {
    ErrorLog(Sjis("GetCursorPos失敗！").c_str());
    return 0;
  }
  ScreenToClient(m_hWnd, &point);
  point.x -= m_rcDrawArea.left;
  point.y -= m_rcDrawArea.top;
  const bool inside = point.x >= 0 && point.y >= 0 && point.x < m_rcDrawArea.right - m_rcDrawArea.left &&
                      point.y < m_rcDrawArea.bottom - m_rcDrawArea.top;
  if (!allowOutside && !inside) return 0;
  // The previous reading is saved first, so pressed compares against the held state of this
  // window's last accepted call.
  m_PrevMouse = m_Mouse;
  m_Mouse.x = point.x;
  m_Mouse.y = point.y;
  const int left = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) ? 1 : 0;
  const int right = (GetAsyncKeyState(VK_RBUTTON) & 0x8000) ? 1 : 0;
  if (updates & kMouseHeld) {
    m_Mouse.leftHeld = left;
    m_Mouse.rightHeld = right;
  }
  if (updates & kMousePressed) {
    m_Mouse.leftPressed = left && !m_PrevMouse.leftHeld;
    m_Mouse.rightPressed = right && !m_PrevMouse.rightHeld;
  }
  if (updates & kMouseReleased) {
    // Released uses the program-wide held flags, which every accepted call updates even without
    // kMouseHeld; pressed uses this window's previous held state.
    m_Mouse.leftReleased = previousLeftHeld && !left;
    m_Mouse.rightReleased = previousRightHeld && !right;
  }
  previousLeftHeld = left;
  previousRightHeld = right;
  return 1;
}
