// Movement parameters of the movement commands and the warp, held by a
// command through a shared reference.
#pragma once

#include <cstdint>

#include "base/record.h"

class cEdMove : public cRecord {
 public:
  cEdMove();
  void RegisterFields(std::uint32_t version) override;
  // Base part; fields an older file does not hold are reset.
  bool Load(cRecordFile& file) override;

  std::int8_t specMode;        // by direction / by target; warp: 0..5
  std::int8_t direction;       // DirectionTable
  std::int16_t angle;          // "角度"
  std::int16_t angleStep;      // "分身値による増加角度"
  std::int8_t mirrorAngle;
  std::int8_t moveX;
  std::int8_t moveY;
  std::int16_t targetXBlocks;  // "目標X(bl)"
  std::int16_t targetYBlocks;  // "目標Y(bl)"
  std::int16_t targetXDots;    // "目標X(dot)"
  std::int16_t targetYDots;    // "目標Y(dot)"
  std::int8_t coordKind;       // CoordKindTable
  std::int8_t arrivalTiming;
  std::int8_t noMoveX;
  std::int8_t noMoveY;
  std::int8_t mirrorTargetX;
  std::int8_t mirrorTargetY;
  std::int8_t followTurns;
  std::int8_t stopOnArrival;
  std::int8_t keepFacing;
  std::int8_t timingMode;      // MoveTimingTable
  std::int16_t speed;          // tenths of a dot per frame
  std::int16_t speedStep;
  std::int16_t distance;       // "距離(hbl)"
  std::int16_t distanceStep;   // "分身値による増加距離(hbl)"
  std::int8_t distanceUnit;    // UnitTable
  std::int16_t homing;         // "誘導性能の悪さ"
  std::int16_t homingStep;     // "分身値による増加誘導性能の悪さ"
  std::int8_t inertial;
  std::int16_t inertialLimit;
  double inertialTurn;
  std::int8_t commandAnime;
  std::int8_t targetSlot;      // TargetSlotTable
};
