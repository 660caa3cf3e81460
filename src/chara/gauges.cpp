// The small HP and SP gauges over a character for two seconds after a
// change: a background row, the value, and the changed part that shrinks
// during the first second.
#include <cmath>
#include <cstdint>

#include "chara/chara.h"
#include "data/data_context.h"
#include "data/system/system_data.h"
#include "media/gfx/blit.h"
#include "media/gfx/surface_table.h"

namespace {

constexpr int kAccessorySurface = 49;
constexpr int kGaugeFrames = 120;
constexpr int kGaugeWidth = 50;

// A gauge of a maximum of 0 or less is never started: no division by it.
void StartGauge(CharaGauge& gauge, int delta, int value, int maximum) {
  if (delta == 0 || maximum <= 0) return;
  gauge.timer = kGaugeFrames;
  gauge.length = static_cast<std::int32_t>(static_cast<long long>(value) * kGaugeWidth / maximum);
  gauge.change = static_cast<double>(delta) * kGaugeWidth / maximum;
  gauge.shrinkStep = gauge.change * (1.0 / 60);
}

bool LowValue(int item, int value, int maximum) {
  const cSystemData* system = CurrentData().systemData;
  return system != nullptr && system->TestRowValue(item, value, maximum);
}

// A pixel count from a gauge value far out of range stays within the gauge.
int GaugePixels(double v) {
  if (!(v >= 0)) return 0;
  return v > 1000 ? 1000 : static_cast<int>(v);
}

}  // namespace

void cChara::StartHpGauge(int delta) { StartGauge(hpGauge, delta, hp, def.maxHp); }
void cChara::StartSpGauge(int delta) { StartGauge(spGauge, delta, sp, def.maxSp); }

void cChara::DrawGauge(DDSURFACEDATA* target, CharaGauge& gauge, int isSp) {
  if (gauge.timer <= 0 || defeated) return;
  DDSURFACEDATA* source = &SurfaceTable[kAccessorySurface];
  const DDSURFACEDATA* image = source->lpLink ? source->lpLink : source;
  const bool tall = image->nHeight > 208;
  const int row0 = tall ? 208 : 128;
  const int step = tall ? 2 : 16;
  const int sx = isSp ? 64 : 0;
  const int x = screenLeft + (drawWidth >> 1) - kGaugeWidth / 2;
  const int y = screenTop - (isSp ? 7 : 3);
  DDBlt(target, x, y, kGaugeWidth, 2, source, sx, row0, 1);
  const bool low = isSp ? LowValue(3, sp, def.maxSp) : LowValue(2, hp, def.maxHp);
  DDBlt(target, x, y, gauge.length, 2, source, sx, row0 + (low ? 2 : 1) * step, 1);
  if (gauge.change >= 0) {
    const int m = GaugePixels(gauge.change);
    DDBlt(target, x + gauge.length - m, y, m, 2, source, sx, row0 + 4 * step, 1);
  } else {
    const int m = GaugePixels(-gauge.change);
    DDBlt(target, x + gauge.length, y, m, 2, source, sx, row0 + 3 * step, 1);
  }
  gauge.timer -= 1;
  if (gauge.timer >= 60)
    gauge.change -= gauge.shrinkStep;
  else
    gauge.change = 0;
}

void cChara::DrawHpGauge(DDSURFACEDATA* target) { DrawGauge(target, hpGauge, 0); }
void cChara::DrawSpGauge(DDSURFACEDATA* target) { DrawGauge(target, spGauge, 1); }
