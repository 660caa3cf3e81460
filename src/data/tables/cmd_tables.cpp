/*
 * Defines the label and range tables declared in the header, plus the direction mapping
 * KindToCode. Each label list is indexed by the number a flow, command or condition stores, so the
 * order of entries is the stored encoding. The event command family copies entries 17 to 39 of the
 * main family, so those kinds keep the same labels and parameter counts in both. Two atomic hook
 * pointers are set through SetKindToCodePlayback and SetKindToCodeReplayVersion. They let
 * KindToCode ask whether a replay is playing and which file version it has; while either is unset,
 * every call follows the live rule.
 */
#include "data/tables/cmd_tables.h"

#include <atomic>

#include "base/record_file.h"
#include "data/data_hooks.h"

// The index is the stored command kind and paramCount is that kind's parameter count; entry 0 is
// the empty kind, with no parameters.
const CmdKindEntry CmdKindTable[kCmdKinds] = {
    {"", 0},
    {"ウエイト", 0},
    {"直線移動", 0},
    {"地上折り返し移動", 0},
    {"円移動", 0},
    {"突撃移動", 0},
    {"誘導移動", 0},
    {"画面外回避移動", 0},
    {"移動の無効化", 0},
    {"向き変更", 1},
    {"ジャンプ", 5},
    {"ショット", 0},
    {"ソード", 0},
    {"ブロック召喚", 0},
    {"キャラ召喚", 0},
    {"アイテム召喚", 0},
    {"フローの操作", 4},
    {"ステージクリア", 9},
    {"ゲームウエイト", 1},
    {"メッセージ", 18},
    {"ワープ", 0},
    {"ターゲットの設定", 16},
    {"ステータスの操作", 18},
    {"ステータスの操作2", 5},
    {"消滅", 3},
    {"アイテムの取得", 2},
    {"グラフィックの変更", 3},
    {"基本アニメセットの変更", 1},
    {"アニメの実行", 1},
    {"エフェクトの実行", 8},
    {"キャラエフェクトの実行", 3},
    {"画面エフェクトの実行", 3},
    {"ピクチャーの表示", 15},
    {"画面の色を変更", 8},
    {"背景の変更", 2},
    {"効果音の再生", 1},
    {"BGMの再生", 2},
    {"コードの実行", 0},
    {"アレンジ", 5},
    {"ループ", 2},
};

// Event-family kind k from 2 on is main kind k + 15; kind 1 is its own
// flow change.
const CmdKindEntry CmdKindTable2[25] = {
    {"", 0}, {"フローの変更", 2}, CmdKindTable[17], CmdKindTable[18], CmdKindTable[19], CmdKindTable[20], CmdKindTable[21], CmdKindTable[22], CmdKindTable[23], CmdKindTable[24], CmdKindTable[25], CmdKindTable[26], CmdKindTable[27], CmdKindTable[28], CmdKindTable[29], CmdKindTable[30], CmdKindTable[31], CmdKindTable[32], CmdKindTable[33], CmdKindTable[34], CmdKindTable[35], CmdKindTable[36], CmdKindTable[37], CmdKindTable[38], CmdKindTable[39]};

const char* const CondKindTable[8] = {"",           "コモン変数条件", "ステージ変数条件",
                                      "キャラ変数条件", "ステータス条件",  "ステータス条件2",
                                      "ステータス条件3", "距離条件"};
const char* const CondRuleTable[3] = {"全ての条件が真なら成立", "1つ以上の条件が真なら成立", ""};
const char* const DistanceFromTable[6] = {"主人公", "ターゲット1", "ターゲット2",
                                          "ターゲット3", "ターゲット4", ""};
const char* const DistanceShapeTable[8] = {"横", "前", "後", "縦", "前Y", "後Y", "円", ""};
const char* const DistanceSideTable[3] = {"以内", "外", ""};
const char* const DistanceShowTable[4] = {"表示しない", "表示する", "テストプレイ時のみ表示", ""};
const char* const CharaStateTable[6] = {"左向き", "右向き",
                                        "ブロックに乗っている(ブロックキャラも含む)",
                                        "画面内にいる", "存在している", ""};
const char* const KeyRuleTable[4] = {"全てのキーが真なら成立", "1つ以上のキーが真なら成立",
                                     "1つだけキーが真なら成立", ""};
const char* const KeyStateTable[4] = {"--", "押", "離", ""};
const char* const StatusOrVarTable[3] = {"ステータス", "変数", ""};
const char* const ValueSourceTable[5] = {"定数", "乱数", "ステータス", "変数", ""};
const char* const VarScopeTable[3] = {"コモン変数", "ステージ変数", ""};
const char* const StatusCalcTable[4] = {"通常の計算", "最大値に対する％で指定",
                                        "現在値に対する％で指定", ""};
const char* const SelfTargetSystemTable[7] = {"自分",        "ターゲット1", "ターゲット2",
                                              "ターゲット3", "ターゲット4", "システム", ""};
// The index is the stored trigger number; 23 triggers precede the end entry.
const char* const TriggerTable[24] = {
    "常時",
    "ダメージを受けた時",
    "衝撃を受けた時",
    "死亡した時",
    "キャラに当たった時",
    "ブロックキャラに当たった時",
    "ブロックキャラに乗っている時",
    "ショットに当たった時",
    "アイテムに当たった時",
    "ブロックに当たった時",
    "自分の左右にブロックが当たった時",
    "自分の左にブロックが当たった時",
    "自分の右にブロックが当たった時",
    "自分の上下にブロックが当たった時",
    "自分の上にブロックが当たった時",
    "自分の下にブロックが当たった時",
    "主人公に乗られている時",
    "キャラに乗られている時",
    "アタックでダメージを与えた時",
    "アタックで衝撃を与えた時",
    "アタックを当てた時",
    "ステージ開始前",
    "なし（フローの操作コマンドで実行）",
    "",
};
// Index 0 is "-" and 1 to 26 are A to Z, so a stored flow ID of 3 shows as C; FlowSwitchTable uses
// the same positions in lower case.
const char* const FlowIdTable[28] = {"-", "A", "B", "C", "D", "E", "F", "G", "H", "I",
                                     "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
                                     "T", "U", "V", "W", "X", "Y", "Z", ""};
const char* const FlowSwitchTable[28] = {"-", "a", "b", "c", "d", "e", "f", "g", "h", "i",
                                         "j", "k", "l", "m", "n", "o", "p", "q", "r", "s",
                                         "t", "u", "v", "w", "x", "y", "z", ""};
const char* const FlowOpTable[7] = {"開始", "終了", "一時停止", "再開", "削除", "永久停止", ""};
const char* const FlowOpScopeTable[4] = {"このフロー", "このフロー以外全て", "指定IDのフロー", ""};
const char* const FlowOpSubjectTable[6] = {"自分", "ターゲット1", "ターゲット2",
                                           "ターゲット3", "ターゲット4", ""};
// Entries 2 to 9 come in pairs, one pair per target: the even entry turns toward the target and
// the odd one turns away, e.g. 4 and 5 for target 2.
const char* const FacingChangeTable[13] = {
    "左を向く",
    "右を向く",
    "ターゲット1がいる方を向く",
    "ターゲット1がいる方の逆を向く",
    "ターゲット2がいる方を向く",
    "ターゲット2がいる方の逆を向く",
    "ターゲット3がいる方を向く",
    "ターゲット3がいる方の逆を向く",
    "ターゲット4がいる方を向く",
    "ターゲット4がいる方の逆を向く",
    "最後にブロックが当たった方を向く",
    "最後にブロックが当たった方の逆を向く",
    "",
};
// KindToCode returns indices into this list: 2 and 3 for the two facings, 6 to 11 for the vertical
// and diagonal inputs, and 0 for forward.
const char* const DirectionTable[14] = {"前",   "後",   "左",   "右",   "前Y",  "後Y",      "上",
                                        "下",   "左上", "左下", "右上", "右下", "入力方向", ""};
const char* const MoveSpecTable[3] = {"方向で指定", "目標座標で指定", ""};
const char* const WarpSpecTable[7] = {"方向と距離で指定",
                                      "ターゲット1からの方向と距離で指定",
                                      "ターゲット2からの方向と距離で指定",
                                      "ターゲット3からの方向と距離で指定",
                                      "ターゲット4からの方向と距離で指定",
                                      "目標座標で指定",
                                      ""};
const char* const MoveTimingTable[4] = {"時間と速度を指定", "時間と距離を指定", "速度と距離を指定", ""};
const char* const UnitTable[3] = {"(hbl)で指定", "(dot)で指定", ""};
const char* const CoordKindTable[5] = {"配置位置からの相対座標", "相対座標", "絶対座標", "画面座標", ""};
const char* const TargetSlotTable[5] = {"ターゲット1", "ターゲット2", "ターゲット3", "ターゲット4", ""};
const char* const VarScope3Table[4] = {"コモン変数", "ステージ変数", "キャラ変数", ""};
const char* const OnTable[2] = {"ON", ""};

// Each row gives the range of the value and then the range of a change to it; HP stays within
// 0..999999, while a change to it may run from -999999 to 999999.
const StatusDesc CharaStatusTable[15] = {
    {"キャラ変数", -999999, 999999, -999999, 999999, {0, 0, 1}},
    {"HP", 0, 999999, -999999, 999999, {0, 1, 1}},
    {"SP", 0, 999999, -999999, 999999, {0, 1, 1}},
    {"最大HP", 0, 999999, -999999, 999999, {0, 0, 1}},
    {"最大SP", 0, 999999, -999999, 999999, {0, 0, 1}},
    {"キャラID", 0, 99, -99, 99, {0, 0, 0}},
    {"Z座標", 0, 8, -8, 8, {0, 0, 0}},
    {"マーク番号", 0, 119, -121, 119, {0, 0, 0}},
    {"視界範囲(hbl)", 0, 40, -40, 40, {0, 0, 1}},
    {"体当たりの威力", -999999, 999999, -999999, 999999, {0, 0, 1}},
    {"体当たりの衝撃", -20, 20, -20, 20, {0, 0, 1}},
    {"防御力", 0, 999999, -999999, 999999, {0, 0, 1}},
    {"衝撃耐性", 0, 20, -20, 20, {0, 0, 1}},
    {"止まりやすさ", 0, 200, -200, 200, {0, 0, 1}},
    {"倒したら獲得するスコア", -999999, 999999, -999999, 999999, {0, 0, 1}},
};

const StatusDesc SystemStatusTable[5] = {
    {"時間", 0, 999, -999, 999, {0, 0, 1}},
    {"横スクロール速度", -480, 480, -480, 480, {0, 0, 1}},
    {"縦スクロール速度", -480, 480, -480, 480, {0, 0, 1}},
    {"スコア", 0, 999999, -999999, 999999, {0, 0, 1}},
    {"残り人数", 0, 99, -99, 99, {0, 0, 1}},
};

namespace {
const char* const kOffOn[] = {"OFF", "ON", ""};
const char* const kFlight[] = {"OFF", "ON (ブロックをすり抜ける)", "ON (ブロックに当たる)",
                               "ON (ブロックに当たると即死)", ""};
const char* const kInvincible[] = {"OFF", "ON (ショットが当たる)", "ON (ショットがすり抜ける)", ""};
const char* const kGiant[] = {"しない", "×4", "×9", "×16", "×25", "×36",
                              "×49",   "×64", "×81", "×100", ""};
const char* const kNoOptions[] = {""};
}  // namespace

// minimum and maximum bound the stored value and options gives its labels; "巨大化" is the one switch
// here whose range starts at 1 and whose default is 1.
const StatusSwitchDesc StatusSwitchTable[7] = {
    {"消滅", 0, 0, OnTable, 0},
    {"透明", 0, 1, kOffOn, 0},
    {"向き固定", 0, 1, kOffOn, 0},
    {"飛行", 0, 3, kFlight, 0},
    {"無敵", 0, 2, kInvincible, 0},
    {"巨大化", 1, 10, kGiant, 1},
    {"オートスクロールとシンクロ", 0, 1, kOffOn, 0},
};
// Two blank switches with range 0..0 and the option list that holds only the end entry.
const StatusSwitchDesc StatusSpareTable[2] = {{"", 0, 0, kNoOptions, 0}, {"", 0, 0, kNoOptions, 0}};

namespace {
// Both hooks stay null until their setters run; KindToCode reads each one once per call, so a
// single call uses a consistent pair.
std::atomic<PlaybackReader> playbackReader{nullptr};
std::atomic<ReplayVersionReader> replayVersionReader{nullptr};
constexpr int kDirectionCode[10] = {0, 2, 3, 6, 7, 8, 9, 10, 11, 0};
}  // namespace

// A hook may be set at any time and is stored atomically; setting it back to null turns off the
// old-replay handling.
void SetKindToCodePlayback(PlaybackReader reader) { playbackReader = reader; }
void SetKindToCodeReplayVersion(ReplayVersionReader reader) { replayVersionReader = reader; }

// Through kDirectionCode, kind 1 maps to DirectionTable index 2 and kind 8 maps to 11. Kind 0,
// negative kinds and kinds above 9 give the facing: 3 when facingRight is nonzero and 2 otherwise.
int KindToCode(int kind, int keepNine, int facingRight) {
  const int fallback = facingRight ? 3 : 2;
  if (kind == 0) return fallback;
  if (kind == 9) {
    PlaybackReader playback = playbackReader;
    ReplayVersionReader version = replayVersionReader;
    // The old-replay rules apply only while a replay is playing and a version hook exists; a
    // version of 0 falls through to the live rule below.
    if (playback && playback() && version) {
      const std::uint32_t v = version();
      // E.g. version 700 yields 0 (forward), and version 778 or 779 yields the facing, whatever
      // keepNine says.
      if (v != 0 && v <= 777) return kDirectionCode[0];
      if (v != 0 && v <= 779) return fallback;
    }
    return keepNine ? kDirectionCode[0] : fallback;
  }
  if (kind < 0 || kind > 9) return fallback;
  return kDirectionCode[kind];
}
