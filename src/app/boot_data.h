// user_data\Boot.dat: the drawing choice of the start-up dialog and whether
// to ask again.
#pragma once

#include "base/record.h"

class cBootData : public cRecord {
 public:
  cBootData();
  void RegisterFields(std::uint32_t version) override;

  std::int32_t m_nDrawing = 1;   // 1 Direct3D, 0 DirectDraw
  std::int32_t m_nDontAsk = 0;   // 1: start-up takes the choice without asking
};

extern cBootData BootData;
