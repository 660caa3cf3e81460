// user_data\Window.dat: where the window was (outer frame position, client
// size, maximised), saved on close in window mode and read at start.
#pragma once

#include "platform/win_types.h"

inline constexpr const char* kWindowDataPath = "user_data\\Window.dat";

class cWindowData {
 public:
  void SetPlacement(int x, int y, int width, int height, int maximised);
  // Reads the record, then clamps x and y into the full-screen client area.
  bool LoadFile(const char* path);
  bool SaveFile(const char* path) const;

  int m_nX = 0;
  int m_nY = 0;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nMaximised = 0;
};

extern cWindowData WindowData;
