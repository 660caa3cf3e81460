/*
 * Fills ParamCatalogue from constant row tables: kCatalogue pairs each command kind with its table
 * of labels and limits, and BuildParamCatalogue copies every row into that kind's slot, converting
 * the label with Sjis on the way. Kinds absent from kCatalogue keep an empty list, and one table
 * may serve several kinds, as the movement rows serve kinds 2 and 5.
 */
#include "data/event/param_catalogue.h"

#include <climits>
#include <initializer_list>

#include "base/checked_at.h"
#include "platform/os/text.h"

std::vector<std::vector<cParamLimit>> ParamCatalogue;

// Overwrites all three members, so a row set twice keeps only the last label and limits.
void cParamLimit::Set(const char* sourceLabel, std::int32_t lowerLimit, std::int32_t upperLimit) {
  label = Sjis(sourceLabel);
  lower = lowerLimit;
  upper = upperLimit;
}

namespace {

// A row in source form; its label stays UTF-8 here and is converted only when copied into the
// catalogue.
struct Row {
  const char* label;
  std::int32_t lower, upper;
};

// kAny is used only as an upper limit, on the three formation-specific rows of the shot and summon
// kinds and on the shot's three motion-specific rows, whose meaning differs by launch pattern and
// motion kind.
constexpr std::int32_t kAny = INT_MAX;  // rows whose limits come from the shot engine

const Row kMoveRows[] = {
    {"目標X(bl)", -640, 640}, {"目標X(dot)", -640, 640}, {"目標Y(bl)", -640, 640},
    {"目標Y(dot)", -640, 640}, {"角度", -7200, 7200},     {"分身値による増加角度", -7200, 7200},
};
const Row kHomingRows[] = {
    {"誘導性能の悪さ", 0, 10},   {"分身値による増加誘導性能の悪さ", 0, 10},
    {"目標X(bl)", -640, 640},    {"目標X(dot)", -640, 640},
    {"目標Y(bl)", -640, 640},    {"目標Y(dot)", -640, 640},
};
// The shot command's rows, 29 in all; a row's position in this list is the row number that
// getters, setters and recorded changes use, so inserting or reordering rows renumbers every later
// one.
const Row kShotRows[] = {
    {"グラフィック", 1, 120},
    {"Z座標", 0, 7},
    {"フォーメーション固有1", 0, kAny},
    {"フォーメーション固有2", 0, kAny},
    {"フォーメーション固有3", 0, kAny},
    {"発射数", 1, 127},
    {"発射数に対する分身数", 0, 20},
    {"角度のズレ", -7200, 7200},
    {"分身値による角度のズレ", -7200, 7200},
    {"分散角度", 0, 180},
    {"発射位置のズレX(dot)", -640, 640},
    {"分身値による発射位置のズレX(dot)", -640, 640},
    {"発射位置のズレY(dot)", -640, 640},
    {"分身値による発射位置のズレY(dot)", -640, 640},
    {"勢力", 0, 7},
    {"移動タイプ固有1", 0, kAny},
    {"移動タイプ固有2", 0, kAny},
    {"移動タイプ固有3", 0, kAny},
    {"速度", -200, 200},
    {"分身値による増加速度", -200, 200},
    {"加速度", -200, 200},
    {"分身値による増加加速度", -200, 200},
    {"飛距離(hbl)", 0, 64},
    {"分身値による増加飛距離", -40, 40},
    {"存在時間(1/10s)", 1, 999},
    {"分身値よる増加存在時間", -99, 99},
    {"消滅値", 1, 9},
    {"威力", -999999, 999999},
    {"衝撃", -20, 20},
};
const Row kSwordRows[] = {{"勢力", 0, 7}, {"Z座標", 0, 7}, {"威力", -999999, 999999}, {"衝撃", -20, 20}};
const Row kBlockSummonRows[] = {
    {"フォーメーション固有1", 0, kAny}, {"フォーメーション固有2", 0, kAny}, {"フォーメーション固有3", 0, kAny},
    {"数", 1, 127},                     {"召喚位置のズレX(dot)", -640, 640}, {"召喚位置のズレY(dot)", -640, 640},
};
const Row kCharaSummonRows[] = {
    {"存在時間(1/10s)", 1, 9999},       {"勢力", 0, 7},
    {"フォーメーション固有1", 0, kAny}, {"フォーメーション固有2", 0, kAny},
    {"フォーメーション固有3", 0, kAny}, {"数", 1, 127},
    {"召喚位置のズレX(dot)", -640, 640}, {"召喚位置のズレY(dot)", -640, 640},
};
const Row kItemSummonRows[] = {
    {"存在時間(1/10s)", 1, 9999},       {"フォーメーション固有1", 0, kAny},
    {"フォーメーション固有2", 0, kAny}, {"フォーメーション固有3", 0, kAny},
    {"数", 1, 127},                     {"召喚位置のズレX(dot)", -640, 640},
    {"召喚位置のズレY(dot)", -640, 640},
};
const Row kStageClearRows[] = {
    {"次のステージの番号", 1, 99},
    {"次のステージの初期位置X(bl)", 0, 999},
    {"次のステージの初期位置Y(bl)", 0, 999},
    {"クリア後のワールドマップの位置X", 0, 999},
    {"クリア後のワールドマップの位置Y", 0, 999},
};
const Row kMessageRows[] = {
    {"メッセージID", 0, 999},          {"座標X(bl)", 0, 20}, {"座標Y(bl)", 0, 15},
    {"表示位置のズレX(dot)", -999, 999}, {"表示位置のズレY(dot)", -999, 999},
};
const Row kWarpRows[] = {
    {"距離(hbl)", 0, 64},         {"分身値による増加距離(hbl)", -40, 40}, {"目標X(bl)", -640, 640},
    {"目標Y(bl)", -640, 640},     {"目標Xのズレ(dot)", -640, 640},        {"目標Yのズレ(dot)", -640, 640},
};
const Row kTargetRows[] = {
    {"対象勢力", 0, 7}, {"対象キャラID", 0, 99}, {"キャラ変数と比較する数値", -999999, 999999}};
const Row kStatusRows[] = {{"乱数の最小値", -999999, 999999}, {"乱数の最大値", -999999, 999999}};
const Row kVanishRows[] = {{"対象勢力", 0, 7}};
const Row kGraphicRows[] = {{"グラフィック", 1, 119}, {"ズレ", -999, 999}};
const Row kEffectRows[] = {
    {"座標X(bl)", 0, 511},           {"座標Y(bl)", 0, 511},          {"表示位置のズレX(dot)", -999, 999},
    {"表示位置のズレY(dot)", -999, 999}, {"表示倍率(%)", 1, 1000},
};
const Row kPictureRows[] = {
    {"ピクチャーID", 0, 999},           {"座標X(bl)", 0, 511},          {"座標Y(bl)", 0, 511},
    {"表示位置のズレX(dot)", -999, 999}, {"表示位置のズレY(dot)", -999, 999}, {"表示倍率(%)", 1, 1000},
};
const Row kColourRows[] = {{"R", 0, 255}, {"G", 0, 255}, {"B", 0, 255}, {"%", 0, 100}};
const Row kBackgroundRows[] = {{"背景番号", 1, 8}};

// Pairs a kind index into ParamCatalogue with its row table and that table's row count.
struct KindRows {
  int kind;
  const Row* rows;
  int count;
};

// N is deduced from the array, so a table's count can't drift from its length; Kind(11, kShotRows)
// gives count 29.
template <int N>
constexpr KindRows Kind(int kind, const Row (&rows)[N]) {
  return {kind, rows, N};
}

// Each kind index must be below kParamCatalogueKinds (40); the largest here is 34. A kind listed
// twice would have its list rebuilt by the later entry.
const KindRows kCatalogue[] = {
    Kind(2, kMoveRows),         Kind(5, kMoveRows),        Kind(6, kHomingRows),
    Kind(11, kShotRows),        Kind(12, kSwordRows),      Kind(13, kBlockSummonRows),
    Kind(14, kCharaSummonRows), Kind(15, kItemSummonRows), Kind(17, kStageClearRows),
    Kind(19, kMessageRows),     Kind(20, kWarpRows),       Kind(21, kTargetRows),
    Kind(22, kStatusRows),      Kind(24, kVanishRows),     Kind(26, kGraphicRows),
    Kind(29, kEffectRows),      Kind(32, kPictureRows),    Kind(33, kColourRows),
    Kind(34, kBackgroundRows),
};

}  // namespace

void BuildParamCatalogue() {
  // assign drops any earlier contents, so a second call rebuilds the catalogue rather than
  // appending to it, and every kind starts with an empty list.
  ParamCatalogue.assign(kParamCatalogueKinds, {});
  for (const KindRows& k : kCatalogue) {
    std::vector<cParamLimit>& list = CheckedAt(ParamCatalogue, k.kind);
    // Sizing the list first lets each row be set in place at its own index.
    list.resize(static_cast<std::size_t>(k.count));
    for (int row = 0; row < k.count; ++row)
      CheckedAt(list, row).Set(k.rows[row].label, k.rows[row].lower, k.rows[row].upper);
  }
}
