// Random pixels for comparing an effect's kernels with its plain formula.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "media/gfx/fx/fx_pixels.h"
#include "media/gfx/row_kernels.h"

namespace qmtest {

// A random source and target in the personality's depth (the key value 7
// and 0 among the source pixels), and the target again for the formula.
class PixelCase {
 public:
  PixelCase(std::mt19937& rng, const fx::PixelRules& rules, int sw, int sh, int dw, int dh)
      : depth_(rules.Is8() ? 8 : 32), sw_(sw), sh_(sh), dw_(dw), dh_(dh) {
    auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const std::uint32_t mask = depth_ == 8 ? 0xFFu : 0xFFFFFFFFu;
    src_.resize(static_cast<size_t>(sw) * sh);
    dst_.resize(static_cast<size_t>(dw) * dh);
    for (auto& p : src_) p = (any(0, 3) == 0 ? (any(0, 1) ? 7u : 0u) : static_cast<std::uint32_t>(rng())) & mask;
    for (auto& p : dst_) p = static_cast<std::uint32_t>(rng()) & mask;
    src8_.assign(src_.begin(), src_.end());
    dst8_.assign(dst_.begin(), dst_.end());
    expected_ = dst_;
    expected8_ = dst8_;
  }
  // draw(target, source) on the target, plain(target, source) on its copy;
  // true when both give the same pixels.
  template <class Draw, class Plain>
  bool Agree(Draw draw, Plain plain) {
    if (depth_ == 8) {
      draw(View(dst8_, dw_, dh_), View(src8_, sw_, sh_));
      plain(View(expected8_, dw_, dh_), View(src8_, sw_, sh_));
      return dst8_ == expected8_;
    }
    draw(View(dst_, dw_, dh_), View(src_, sw_, sh_));
    plain(View(expected_, dw_, dh_), View(src_, sw_, sh_));
    return dst_ == expected_;
  }

 private:
  template <class Pixels>
  fx::PixelView View(Pixels& pixels, int w, int h) {
    return fx::PixelView{reinterpret_cast<std::uint8_t*>(pixels.data()), w, w, h, depth_};
  }
  int depth_, sw_, sh_, dw_, dh_;
  std::vector<std::uint32_t> src_, dst_, expected_;
  std::vector<std::uint8_t> src8_, dst8_, expected8_;
};

// The CPU levels every kernel is tested at, and their test names.
inline auto AllCpuLevels() {
  return ::testing::Values(rowk::CpuLevel::kPlain, rowk::CpuLevel::kV2, rowk::CpuLevel::kV3);
}
inline std::string CpuLevelTestName(const ::testing::TestParamInfo<rowk::CpuLevel>& info) {
  return info.param == rowk::CpuLevel::kPlain ? "plain" : info.param == rowk::CpuLevel::kV2 ? "v2" : "v3";
}

}  // namespace qmtest
