// The getters and setters of the parameter catalogue: each kind's rows
// mapped to the fields that hold them, in the parameters or in the movement
// or shot sub-record. An absent sub-record is never created here: its rows
// read as 0 and are not written.
#include <array>
#include <cstdint>
#include <utility>

#include "data/event/command.h"
#include "data/event/param_catalogue.h"

namespace {

// A located field: its address and width in bytes; none when the row does
// not exist for the command.
struct FieldRef {
  // A null address means the row has no field for this command. Get and Put then read 0 or write
  // nothing.
  void* address = nullptr;
  int width = 0;

  FieldRef() = default;
  // These implicit constructors let a locator return a field of any of the three widths directly.
  FieldRef(std::int8_t& f) : address(&f), width(1) {}
  FieldRef(std::int16_t& f) : address(&f), width(2) {}
  FieldRef(std::int32_t& f) : address(&f), width(4) {}

  // Narrow fields are sign-extended: a one-byte field holding -1 reads as -1, not 255.
  std::int32_t Get() const {
    switch (width) {
      case 1: return *static_cast<std::int8_t*>(address);
      case 2: return *static_cast<std::int16_t*>(address);
      default: return *static_cast<std::int32_t*>(address);
    }
  }
  void Set(std::int32_t v) const {
    switch (width) {
      // Writes are truncated to the field's width. Example: 300 put into a one-byte field keeps
      // its low byte, 44.
      case 1: *static_cast<std::int8_t*>(address) = static_cast<std::int8_t>(v); break;
      case 2: *static_cast<std::int16_t*>(address) = static_cast<std::int16_t>(v); break;
      default: *static_cast<std::int32_t*>(address) = v; break;
    }
  }
};

using Locator = FieldRef (*)(int row, cEdCmd& cmd);

// An index past the list gives none. So when a command has fewer parameters than its row mapping
// expects, those rows read 0 and writes to them are ignored.
FieldRef Param(cEdCmd& cmd, std::size_t i) {
  if (i >= cmd.params.size()) return {};
  return FieldRef(cmd.params[i]);
}

// Used for kinds that have accessors but no backing field: every read gives 0 and every write is
// dropped.
FieldRef LocateNothing(int, cEdCmd&) { return {}; }

// Rows 0..5 of these kinds are target X in blocks and then in dots, target Y likewise, then the
// angle and its step.
FieldRef LocateMove(int row, cEdCmd& cmd) {
  if (!cmd.move) return {};
  cEdMove& m = *cmd.move;
  switch (row) {
    case 0: return m.targetXBlocks;
    case 1: return m.targetXDots;
    case 2: return m.targetYBlocks;
    case 3: return m.targetYDots;
    case 4: return m.angle;
    case 5: return m.angleStep;
    default: return {};
  }
}

// The two homing rows come first, followed by the same four target rows as in LocateMove.
FieldRef LocateHoming(int row, cEdCmd& cmd) {
  if (!cmd.move) return {};
  cEdMove& m = *cmd.move;
  switch (row) {
    case 0: return m.homing;
    case 1: return m.homingStep;
    case 2: return m.targetXBlocks;
    case 3: return m.targetXDots;
    case 4: return m.targetYBlocks;
    case 5: return m.targetYDots;
    default: return {};
  }
}

// Rows 2..4 and 15..17 span three-element arrays. The row minus the span's first row is the array
// index. Example: row 16 gives nMotionParam[1].
FieldRef LocateShot(int row, cEdCmd& cmd) {
  if (!cmd.shot) return {};
  cEdShot& s = *cmd.shot;
  switch (row) {
    case 0: return s.nGraphic;
    case 1: return s.nZ;
    case 2: case 3: case 4: return s.nFormation[row - 2];
    case 5: return s.nShotCount;
    case 6: return s.nCloneCount;
    case 7: return s.nAngle;
    case 8: return s.nAngleStep;
    case 9: return s.nSpread;
    case 10: return s.nOffsetX;
    case 11: return s.nOffsetXStep;
    case 12: return s.nOffsetY;
    case 13: return s.nOffsetYStep;
    case 14: return s.nGroup;
    case 15: case 16: case 17: return s.nMotionParam[row - 15];
    case 18: return s.nSpeed;
    case 19: return s.nSpeedStep;
    case 20: return s.nAccel;
    case 21: return s.nAccelStep;
    case 22: return s.nRange;
    case 23: return s.nRangeStep;
    case 24: return s.nLife;
    case 25: return s.nLifeStep;
    case 26: return s.nCancelValue;
    case 27: return s.nPower;
    case 28: return s.nImpact;
    default: return {};
  }
}

// The sword uses four of the shot fields, in an order of its own.
FieldRef LocateSword(int row, cEdCmd& cmd) {
  if (!cmd.shot) return {};
  cEdShot& s = *cmd.shot;
  switch (row) {
    case 0: return s.nGroup;
    case 1: return s.nZ;
    case 2: return s.nPower;
    case 3: return s.nImpact;
    default: return {};
  }
}

// The summon kinds reuse shot fields, but the formation sits at different rows: rows 0..2 here,
// rows 2..4 for characters, and rows 1..3 for items.
FieldRef LocateBlockSummon(int row, cEdCmd& cmd) {
  if (!cmd.shot) return {};
  cEdShot& s = *cmd.shot;
  switch (row) {
    case 0: case 1: case 2: return s.nFormation[row];
    case 3: return s.nShotCount;
    case 4: return s.nOffsetX;
    case 5: return s.nOffsetY;
    default: return {};
  }
}

FieldRef LocateCharaSummon(int row, cEdCmd& cmd) {
  if (!cmd.shot) return {};
  cEdShot& s = *cmd.shot;
  switch (row) {
    case 0: return s.nRange;
    case 1: return s.nGroup;
    case 2: case 3: case 4: return s.nFormation[row - 2];
    case 5: return s.nShotCount;
    case 6: return s.nOffsetX;
    case 7: return s.nOffsetY;
    default: return {};
  }
}

// Example: row 2 gives nFormation[1].
FieldRef LocateItemSummon(int row, cEdCmd& cmd) {
  if (!cmd.shot) return {};
  cEdShot& s = *cmd.shot;
  switch (row) {
    case 0: return s.nRange;
    case 1: case 2: case 3: return s.nFormation[row - 1];
    case 4: return s.nShotCount;
    case 5: return s.nOffsetX;
    case 6: return s.nOffsetY;
    default: return {};
  }
}

// The warp maps its rows to movement fields in an order unlike LocateMove's: X and Y in blocks
// come before X and Y in dots.
FieldRef LocateWarp(int row, cEdCmd& cmd) {
  if (!cmd.move) return {};
  cEdMove& m = *cmd.move;
  switch (row) {
    case 0: return m.distance;
    case 1: return m.distanceStep;
    case 2: return m.targetXBlocks;
    case 3: return m.targetYBlocks;
    case 4: return m.targetXDots;
    case 5: return m.targetYDots;
    default: return {};
  }
}

// Kinds whose rows are parameters: the parameter index of each row.
template <int... Indices>
FieldRef LocateParams(int row, cEdCmd& cmd) {
  // Example for LocateParams<13, 1, 2, 3, 4>: row 0 is params[13] and row 4 is params[4]. Row 5,
  // or any negative row, gives none.
  constexpr int map[] = {Indices...};
  if (row < 0 || row >= static_cast<int>(sizeof...(Indices))) return {};
  return Param(cmd, static_cast<std::size_t>(map[row]));
}

template <Locator locate>
void Get(std::int32_t& out, int row, cEdCmd& cmd) {
  // out is zeroed before the lookup, so the caller's earlier value never remains when the row has
  // no field.
  out = 0;
  FieldRef f = locate(row, cmd);
  if (f.address) out = f.Get();
}

template <Locator locate>
void Put(std::int32_t value, int row, cEdCmd& cmd) {
  // A row without a field makes the write a no-op, and only parameters already within the list are
  // written.
  FieldRef f = locate(row, cmd);
  if (f.address) f.Set(value);
}

struct Accessors {
  ParamGetter get;
  ParamSetter set;
};

template <Locator locate>
constexpr Accessors Pair() {
  return {&Get<locate>, &Put<locate>};
}

// Null pointers mark kinds with no accessors, so an entry must be tested before it is called.
constexpr Accessors kNull{nullptr, nullptr};

// One entry per kind, in order 0..39. Pair<LocateNothing> gives accessors that read 0, while kNull
// gives no accessors at all.
constexpr Accessors kAccessors[kParamCatalogueKinds] = {
    kNull,                                   // 0
    kNull,                                   // 1
    Pair<LocateMove>(),                      // 2 "直線移動"
    Pair<LocateNothing>(),                   // 3
    Pair<LocateNothing>(),                   // 4
    Pair<LocateMove>(),                      // 5 "突撃移動"
    Pair<LocateHoming>(),                    // 6 "誘導移動"
    Pair<LocateNothing>(),                   // 7
    kNull,                                   // 8
    kNull,                                   // 9
    kNull,                                   // 10
    Pair<LocateShot>(),                      // 11 "ショット"
    Pair<LocateSword>(),                     // 12 "ソード"
    Pair<LocateBlockSummon>(),               // 13 "ブロック召喚"
    Pair<LocateCharaSummon>(),               // 14 "キャラ召喚"
    Pair<LocateItemSummon>(),                // 15 "アイテム召喚"
    kNull,                                   // 16
    Pair<LocateParams<1, 6, 7, 3, 4>>(),     // 17 "ステージクリア"
    kNull,                                   // 18
    Pair<LocateParams<13, 1, 2, 3, 4>>(),    // 19 "メッセージ"
    Pair<LocateWarp>(),                      // 20 "ワープ"
    Pair<LocateParams<2, 10, 13>>(),         // 21 "ターゲットの設定"
    Pair<LocateParams<8, 9>>(),              // 22 "ステータスの操作"
    kNull,                                   // 23
    Pair<LocateParams<1>>(),                 // 24 "消滅"
    kNull,                                   // 25
    Pair<LocateParams<1, 2>>(),              // 26 "グラフィックの変更"
    kNull,                                   // 27
    kNull,                                   // 28
    Pair<LocateParams<2, 3, 4, 5, 6>>(),     // 29 "エフェクトの実行"
    kNull,                                   // 30
    kNull,                                   // 31
    Pair<LocateParams<13, 2, 3, 4, 5, 7>>(), // 32 "ピクチャーの表示"
    Pair<LocateParams<0, 1, 2, 3>>(),        // 33 "画面の色を変更"
    Pair<LocateParams<0>>(),                 // 34 "背景の変更"
    kNull,                                   // 35
    kNull,                                   // 36
    kNull,                                   // 37
    kNull,                                   // 38
    kNull,                                   // 39
};

// Getters and Setters unpack kAccessors at compile time into two parallel tables, so
// ParamGetTable[k] and ParamSetTable[k] come from the same entry k.
template <std::size_t... I>
constexpr std::array<ParamGetter, kParamCatalogueKinds> Getters(std::index_sequence<I...>) {
  return {kAccessors[I].get...};
}
template <std::size_t... I>
constexpr std::array<ParamSetter, kParamCatalogueKinds> Setters(std::index_sequence<I...>) {
  return {kAccessors[I].set...};
}

}  // namespace

const std::array<ParamGetter, kParamCatalogueKinds> ParamGetTable =
    Getters(std::make_index_sequence<kParamCatalogueKinds>{});
const std::array<ParamSetter, kParamCatalogueKinds> ParamSetTable =
    Setters(std::make_index_sequence<kParamCatalogueKinds>{});

// Copies the arrange command's parameters into a fixed-size record. At most record.size() values
// are taken. When the command has fewer, the rest stay 0. Parameters beyond the record's size are
// not recorded.
void RecordParamChange(const cEdCmd& arrange, ParamChangeList& list) {
  ParamChangeRecord record{};
  for (std::size_t i = 0; i < record.size() && i < arrange.params.size(); ++i) record[i] = arrange.params[i];
  list.push_back(record);
}
