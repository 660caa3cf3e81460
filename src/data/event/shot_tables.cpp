/*
 * Holds constant descriptor and name tables for launch patterns, motion kinds and summon options;
 * the descriptor tables are flat arrays of three slots per kind, and each name list has one more
 * entry than it has names.
 */
#include "data/event/shot_tables.h"

namespace {
// kNone, with an empty label and zero limits, fills the slots that a pattern or motion kind
// doesn't use.
constexpr cParamInfo kNone{"", 0, 0, 0};
constexpr cParamInfo kInterval{"間隔(hbl)", 0, 40, 0};
constexpr cParamInfo kTurn{"軌道変更(hbl)", 0, 40, 0};
constexpr cParamInfo kHomingStart{"誘導開始(hbl)", 0, 40, 0};
constexpr cParamInfo kHomingEnd{"誘導終了(hbl)", 0, 999, 999};
constexpr cParamInfo kTargetGroup{"対象勢力", 0, 7, 0};
}  // namespace

// The lightning pattern (kind 3) fills slots 9 to 11 and is the only pattern that uses all three;
// explosion (kind 4) uses none.
const cParamInfo FormationParamTable[kLaunchKinds * 3] = {
    kInterval, kNone, kNone,                                                       // straight A
    kInterval, kNone, kNone,                                                       // straight B
    {"角度", 0, 180, 30}, kNone, kNone,                                            // spread
    kInterval, {"列の数", 1, 50, 1}, {"列の間隔(hbl)", 0, 40, 0},                  // lightning
    kNone, kNone, kNone,                                                           // explosion
    {"距離(hbl)", 0, 40, 6}, kNone, kNone,                                         // surround
};

// Motion kinds in MotionKindNames' order; the wave kind 8 occupies slots 24 to 26 and is the only
// one with three parameters, and only kinds 2, 5 and 7 take a target group.
const cParamInfo MoveTypeParamTable[kMotionKinds * 3] = {
    kNone, kNone, kNone,
    kTurn, kNone, kNone,
    kTurn, kTargetGroup, kNone,
    kTurn, kNone, kNone,
    kHomingStart, kHomingEnd, kNone,
    kHomingStart, kHomingEnd, kTargetGroup,
    kHomingStart, kHomingEnd, kNone,
    kHomingStart, kHomingEnd, kTargetGroup,
    {"波の最大(hbl)", 0, 100, 4}, {"波の速度", 0, 100, 4}, {"開始角度", 0, 359, 0},
    kTurn, kNone, kNone,
};

const char* const LaunchKindNames[kLaunchKinds + 1] = {"直進A", "直進B", "拡散", "落雷", "爆発", "包囲", ""};
const char* const LaunchRefNames[4] = {"ターゲット", "主人公", "自分", ""};
const char* const MotionKindNames[kMotionKinds + 1] = {
    "直進",
    "主人公を狙う",
    "近いキャラを狙う",
    "ターゲットを狙う",
    "主人公へ誘導",
    "近いキャラへ誘導（対象死亡時、誘導を無効化）",
    "ターゲットへ誘導",
    "近いキャラへ誘導（対象死亡時、対象を変更）",
    "ウェーブ",
    "落下",
    "",
};
const char* const BlockSummonModeNames[4] = {"ブロックを召喚", "ブロックを消す",
                                             "ブロックがなければ召喚、ブロックがあれば消す", ""};
const char* const SummonPaletteNames[3] = {"コモンパレット", "ステージパレット", ""};
const char* const CommonPaletteNames[2] = {"コモンパレット", ""};
const char* const SummonGroupNames[4] = {"パレットの設定に準ずる", "使用者と同じ", "番号で指定", ""};
