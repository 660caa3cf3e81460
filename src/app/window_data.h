// user_data\Window.dat: where the window was (outer frame position, client
// size, maximised), saved on close in window mode and read at start.
#pragma once

#include "base/record.h"

inline constexpr const char* kWindowDataPath = "user_data\\Window.dat";

class cWindowData : public cRecord {
 public:
  cWindowData() { RegisterFields(kDataVersion); }

  void RegisterFields(std::uint32_t version) override;
  // Reads the record, then clamps x and y into the full-screen client area.
  bool Load(cRecordFile& file) override;
  void SetPlacement(int x, int y, int width, int height, int maximised);

  std::int32_t m_nX = 0;
  std::int32_t m_nY = 0;
  std::int32_t m_nWidth = 0;
  std::int32_t m_nHeight = 0;
  std::int32_t m_nMaximised = 0;
};

extern cWindowData WindowData;
