/*
 * A record of the window's placement: five 4-byte fields registered in a fixed order, a position
 * clamped after loading, and all five overwritten together by SetPlacement.
 */
#include "app/window_data.h"

#include <algorithm>

#include "platform/window/window.h"

cWindowData WindowData;

void cWindowData::RegisterFields(std::uint32_t) {
  ClearFieldTables();
  AddField4(&m_nX);
  AddField4(&m_nY);
  AddField4(&m_nWidth);
  AddField4(&m_nHeight);
  AddField4(&m_nMaximised);
}

bool cWindowData::Load(cRecordFile& file) {
  if (!cRecord::Load(file)) return false;
  // std::max keeps the upper bound at 0 or more, so the clamp never gets a bound below its floor.
  m_nX = std::clamp(m_nX, 0, std::max(0, GetSystemMetrics(SM_CXFULLSCREEN)));
  m_nY = std::clamp(m_nY, 0, std::max(0, GetSystemMetrics(SM_CYFULLSCREEN)));
  return true;
}

void cWindowData::SetPlacement(int x, int y, int width, int height, int maximised) {
  m_nX = x;
  m_nY = y;
  m_nWidth = width;
  m_nHeight = height;
  m_nMaximised = maximised;
}
