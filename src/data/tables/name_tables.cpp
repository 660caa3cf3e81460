/*
 * Defines the enumeration label lists, the effect name and note lists, and the parameter
 * descriptors for each character-effect and screen-effect kind. Each parameter table is a flat
 * array of five cParamInfo slots per kind, and kind 0 is a row of empty slots. A slot with an
 * empty label and range 0..0 means the kind has no such parameter. Each note is built at compile
 * time from two pieces by a local macro, which is undefined after use.
 */
#include "data/tables/name_tables.h"

const char* const CharaVarNameTable[9] = {
    "1 キャラ変数-1", "2 キャラ変数-2", "3 キャラ変数-3", "4 キャラ変数-4", "5 キャラ変数-5",
    "6 キャラ変数-6", "7 キャラ変数-7", "8 キャラ変数-8", ""};
// The index is the stored operator; the last two take an operand X, as their labels show.
const char* const VarOpNameTable[8] = {"＝", "＋", "－", "×", "÷", "÷ X の余り", "X ％", ""};
const char* const CompareNameTable[9] = {"である", "でない", "以上", "以下", "より上",
                                         "より下", "の倍数である", "の倍数でない", ""};
const char* const CondSenseNameTable[3] = {"なら", "でないなら", ""};
const char* const ColourNameTable[11] = {"なし", "白", "黒", "赤", "緑", "青",
                                         "黄", "赤紫", "青紫", "4色", ""};

const char* const CharaEffectNameTable[17] = {
    "破裂", "分割（横）", "分割（縦）", "波（横）", "波（縦）", "点滅", "回転A", "回転B",
    "回転（奥）", "円", "拡大", "レンズ", "色変化", "半透明", "モザイク", "ぼかし", ""};

// Adjacent string literals join, so each note is one string of two lines: the text for Direct3D
// enabled, then the text for Direct3D disabled. QM_NOTE("", "") still yields both prefixes.
#define QM_NOTE(with, without) "Direct3D有効時：" with "\nDirect3D無効時：" without

const char* const CharaEffectNoteTable[17] = {
    QM_NOTE("", ""),
    QM_NOTE("", ""),
    QM_NOTE("", ""),
    QM_NOTE("やや遅い", "やや遅い"),
    QM_NOTE("やや遅い", "やや遅い"),
    QM_NOTE("速い", "速い"),
    QM_NOTE("回転Aと回転Bは同じ", "巨大キャラには実行速度重視"),
    QM_NOTE("回転Aと回転Bは同じ", "やや遅い。巨大キャラには描画精度重視"),
    QM_NOTE("", ""),
    QM_NOTE("やや遅い", "やや遅い"),
    QM_NOTE("", ""),
    QM_NOTE("遅過ぎ", "遅い"),
    QM_NOTE("", "画面が8bit色→精度悪い、16bit色以上→やや遅い"),
    QM_NOTE("", "画面が8bit色→精度悪い、16bit色以上→遅過ぎ"),
    QM_NOTE("遅い", "画面が16bit色以上だと遅い"),
    QM_NOTE("遅い", "画面が16bit色以上でのみ有効。遅い"),
    "",
};

const char* const ScrEffectNameTable[14] = {
    "移動", "振動（横）", "振動（縦）", "分割（横）", "分割（縦）", "波（横）", "波（縦）",
    "点滅", "回転", "円", "拡大", "レンズ", "モザイク", ""};

const char* const ScrEffectNoteTable[14] = {
    QM_NOTE("", ""),
    QM_NOTE("", ""),
    QM_NOTE("", ""),
    QM_NOTE("", ""),
    QM_NOTE("", ""),
    QM_NOTE("やや遅い", "やや遅い"),
    QM_NOTE("やや遅い", "やや遅い"),
    QM_NOTE("速い", "速い"),
    QM_NOTE("", "遅い"),
    QM_NOTE("やや遅い", "やや遅い"),
    QM_NOTE("", "やや遅い"),
    QM_NOTE("遅過ぎ", "遅過ぎ"),
    QM_NOTE("遅過ぎ", "画面が16bit色以上だと遅過ぎ"),
    "",
};

#undef QM_NOTE

namespace {
// Fills the parameter slots that a kind does not use.
constexpr cParamInfo kNone{"", 0, 0, 0};
// Every effect kind's first parameter is its run time in tenths of a second, 1 to 9999; only the
// default differs from kind to kind.
constexpr cParamInfo RunTime(std::int16_t defaultValue) {
  return cParamInfo{"実行時間(1/10s)", 1, 9999, defaultValue};
}
}  // namespace

// Lens, kind 12, keeps its fourth parameter (ズレX) at 5 * 12 + 3 = 63, with range -16..16. The rows
// must stay in kind order and five slots wide, or every later lookup shifts.
const cParamInfo CharaEffectParamTable[kCharaEffectKinds * 5] = {
    kNone, kNone, kNone, kNone, kNone,
    // 1 burst
    RunTime(5), {"開始位置(dot)", 0, 999, 0}, {"終了位置(dot)", 0, 999, 32}, kNone, kNone,
    // 2, 3 split
    RunTime(5), {"開始位置(dot)", 0, 999, 0}, {"終了位置(dot)", 0, 999, 32}, {"分割数", 2, 16, 4}, kNone,
    RunTime(5), {"開始位置(dot)", 0, 999, 0}, {"終了位置(dot)", 0, 999, 32}, {"分割数", 2, 16, 4}, kNone,
    // 4, 5 waves
    RunTime(5), {"開始幅(dot)", 0, 999, 0}, {"終了幅(dot)", 0, 999, 32}, {"波の数", 2, 16, 2},
    {"波の粗さ(dot)", 1, 4, 2},
    RunTime(5), {"開始幅(dot)", 0, 999, 0}, {"終了幅(dot)", 0, 999, 32}, {"波の数", 2, 16, 2},
    {"波の粗さ(dot)", 1, 4, 2},
    // 6 blink
    RunTime(10), {"点滅間隔(1/60s)", 1, 9999, 2}, kNone, kNone, kNone,
    // 7, 8 rotation
    RunTime(10), {"開始角度", 0, 9999, 0}, {"終了角度", 0, 9999, 1440}, kNone, kNone,
    RunTime(10), {"開始角度", 0, 9999, 0}, {"終了角度", 0, 9999, 1440}, kNone, kNone,
    // 9 rotation in depth
    RunTime(10), {"開始位置(dot)", 0, 9999, 0}, {"終了位置(dot)", 0, 9999, 256}, kNone, kNone,
    // 10 circle
    RunTime(5), {"開始半径(dot)", 0, 32, 32}, {"終了半径(dot)", 0, 32, 0}, {"円の粗さ(dot)", 1, 4, 2}, kNone,
    // 11 zoom
    RunTime(10), {"開始幅(dot)", 0, 320, 32}, {"終了幅(dot)", 0, 320, 64}, kNone, kNone,
    // 12 lens
    RunTime(10), {"開始距離", 0, 100, 100}, {"終了距離", 0, 100, 5}, {"ズレX(dot)", -16, 16, 0},
    {"ズレY(dot)", -16, 16, 0},
    // 13 colour change
    RunTime(10), {"開始合成度", 1, 4, 1}, {"終了合成度", 1, 4, 1}, {"色", 16, 207, 16}, kNone,
    // 14 translucent
    RunTime(10), {"点滅間隔(1/60s)", 1, 9999, 9999}, kNone, kNone, kNone,
    // 15 mosaic
    RunTime(10), {"開始強度", 1, 16, 1}, {"終了強度", 1, 16, 8}, kNone, kNone,
    // 16 blur
    RunTime(10), {"開始強度", 1, 4, 1}, {"終了強度", 1, 4, 4}, kNone, kNone,
};

// Horizontal kinds bound their positions at 640 and vertical kinds at 480; e.g. kind 5's end
// position, at 5 * 5 + 2 = 27, defaults to 480.
const cParamInfo ScrEffectParamTable[kScrEffectKinds * 5] = {
    kNone, kNone, kNone, kNone, kNone,
    // 1 move
    RunTime(10), {"開始座標X(dot)", -640, 640, 0}, {"開始座標Y(dot)", -480, 480, 0},
    {"終了座標X(dot)", -640, 640, 640}, {"終了座標Y(dot)", -480, 480, 0},
    // 2, 3 shake
    RunTime(10), {"振動幅(dot)", 1, 640, 4}, {"振動回数", 1, 9999, 4}, kNone, kNone,
    RunTime(10), {"振動幅(dot)", 1, 480, 4}, {"振動回数", 1, 9999, 4}, kNone, kNone,
    // 4, 5 split
    RunTime(10), {"開始位置(dot)", 0, 640, 0}, {"終了位置(dot)", 0, 640, 640}, {"分割数", 2, 240, 15}, kNone,
    RunTime(10), {"開始位置(dot)", 0, 480, 0}, {"終了位置(dot)", 0, 480, 480}, {"分割数", 2, 320, 20}, kNone,
    // 6, 7 waves
    RunTime(10), {"開始幅(dot)", 0, 640, 0}, {"終了幅(dot)", 0, 640, 640}, {"波の数", 2, 240, 4},
    {"波の粗さ(dot)", 1, 48, 8},
    RunTime(10), {"開始幅(dot)", 0, 480, 0}, {"終了幅(dot)", 0, 480, 480}, {"波の数", 2, 320, 4},
    {"波の粗さ(dot)", 1, 64, 10},
    // 8 blink
    RunTime(10), {"点滅間隔(1/60s)", 1, 9999, 10}, kNone, kNone, kNone,
    // 9 rotation
    RunTime(10), {"開始角度", 0, 9999, 0}, {"終了角度", 0, 9999, 1440}, kNone, kNone,
    // 10 circle
    RunTime(10), {"開始半径(dot)", 0, 640, 640}, {"終了半径(dot)", 0, 640, 0}, {"円の粗さ(dot)", 1, 48, 8}, kNone,
    // 11 zoom
    RunTime(10), {"開始幅(dot)", 0, 6400, 640}, {"終了幅(dot)", 0, 6400, 1280}, kNone, kNone,
    // 12 lens
    RunTime(10), {"開始距離", 0, 1500, 1500}, {"終了距離", 0, 1500, 5}, {"ズレX(dot)", -320, 320, 0},
    {"ズレY(dot)", -240, 240, 0},
    // 13 mosaic
    RunTime(10), {"開始強度", 1, 240, 1}, {"終了強度", 1, 240, 60}, kNone, kNone,
};

const char* const FlowChangeOpTable[4] = {"追加", "変更", "削除", ""};
// Uses the same positions as FlowIdTable for A to Z, but index 0 here is the delete-all choice
// rather than "-".
const char* const FlowSelectNameTable[28] = {
    "全て削除", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", ""};
