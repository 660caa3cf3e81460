/*
 * Registers the fields of the removal-area and background-layer records for each file version, and
 * holds the label tables for stage settings. Fields an older version lacks are left out of the
 * registration. Positions that such a version used for other values are read into private scratch
 * values and not used. Each label table ends with an empty string.
 */
#include "data/stage/stage_parts.h"

void cScreenMargin::RegisterFields(std::uint32_t version) {
  ClearFieldTables();
  AddField4(&leftOn);
  // Before version 125 only the left switch is in the file; the other three keep their values.
  if (version >= 125) {
    AddField4(&rightOn);
    AddField4(&topOn);
    AddField4(&bottomOn);
  }
  AddField4(&left);
  AddField4(&right);
  AddField4(&top);
  AddField4(&bottom);
}

void cScreenMargin::Set(std::int32_t leftOn_, std::int32_t rightOn_, std::int32_t topOn_, std::int32_t bottomOn_,
                        std::int32_t leftDist, std::int32_t rightDist, std::int32_t topDist,
                        std::int32_t bottomDist) {
  leftOn = leftOn_;
  rightOn = rightOn_;
  topOn = topOn_;
  bottomOn = bottomOn_;
  left = leftDist;
  right = rightDist;
  top = topDist;
  bottom = bottomDist;
}

cStageBg::cStageBg() { SetDefaults(); }

void cStageBg::SetDefaults() {
  // Clear comes first; then a new layer is shown, with fill colour 16 and ratios of 0.1.
  Clear();
  shown = 1;
  fillColour = 16;
  xRatio = 0.1;
  yRatio = 0.1;
}

void cStageBg::RegisterFields(std::uint32_t version) {
  ClearFieldTables();
  if (version >= 62) AddField4(&shown);
  AddField4(&fill);
  AddField4(&fillColour);
  AddField4(&layer);
  // Before 61 two 4-byte values stand where the ratios and auto flags are; they go to scratch_,
  // and the ratios keep their defaults.
  if (version >= 61) {
    AddField8(&xRatio);
    AddField8(&yRatio);
    AddField4(&xAuto);
    AddField4(&yAuto);
  } else {
    AddField4(&scratch_[0]);
    AddField4(&scratch_[1]);
  }
  AddStringField(&picture);
  // Offsets are doubles from 62; version 61 has two 4-byte values here, read into scratch_;
  // earlier versions have nothing here.
  if (version >= 62) {
    AddField8(&xOffset);
    AddField8(&yOffset);
  } else if (version == 61) {
    AddField4(&scratch_[0]);
    AddField4(&scratch_[1]);
  }
}

const char* const StageScrollKindNames[3] = {"主人公の位置に合わせてスクロール", "オートスクロール", ""};
const char* const StageHResizeNames[3] = {"右方向へ拡張（または右を削除）", "左方向へ拡張（または左を削除）", ""};
const char* const StageVResizeNames[3] = {"下方向へ拡張（または下を削除）", "上方向へ拡張（または上を削除）", ""};
// Nineteen labels before the empty end, as many as the levels 1..19 that SetHitCheckLevel keeps.
const char* const StageHitLevelNames[20] = {
    "レベル1 (速度制限=60)",  "レベル2 (速度制限=120)", "レベル3 (速度制限=180)", "レベル4 (速度制限=240)",
    "レベル5 (速度制限=300)", "レベル6 (速度制限=360)", "レベル7 (速度制限=420)", "レベル8 (速度制限=480)",
    "レベル9 (速度制限=540)", "レベル10 (速度制限=600)", "レベル1 (速度制限=600)", "レベル2 (速度制限=600)",
    "レベル3 (速度制限=600)", "レベル4 (速度制限=600)", "レベル5 (速度制限=600)", "レベル6 (速度制限=600)",
    "レベル7 (速度制限=600)", "レベル8 (速度制限=600)", "レベル9 (速度制限=600)", ""};
// Six labels before the empty end.
const char* const StageHitPassNames[7] = {"最大 (当たり判定レベルと同じ)", "1 (対応速度=60)",
                                          "2 (対応速度=最大120)",          "3 (対応速度=最大180)",
                                          "4 (対応速度=最大240)",          "5 (対応速度=最大300)",
                                          ""};
const char* const StagePositionNames[3] = {"中央", "下", ""};
const char* const StagePositionShortNames[3] = {"中", "下", ""};
const char* const StageDisplayNames[4] = {"表示しない", "表示する", "枠のみ表示", ""};
const char* const StageColourNames[9] = {"赤", "緑", "青", "黄", "赤紫", "青紫", "黒", "虹", ""};
const char* const StageDirectionNames[3] = {"水平方向", "垂直方向", ""};
