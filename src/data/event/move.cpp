/*
 * Sets up, registers and loads a command's movement record. The constructor gives several fields
 * non-zero defaults. RegisterFields leaves out the fields newer than the file's version. Load then
 * sets some of those fields to 0, so an older file gets zeros for them rather than the
 * constructor's defaults, for example mirrorAngle.
 */
#include "data/event/move.h"

cEdMove::cEdMove() {
  // The non-zero defaults are assigned after Clear, so Clear cannot undo them.
  Clear();
  mirrorAngle = 1;
  moveX = 1;
  moveY = 1;
  arrivalTiming = 1;
  mirrorTargetX = 1;
  followTurns = 1;
  speed = 10;
  inertialTurn = 1.0;
}

void cEdMove::RegisterFields(std::uint32_t version) {
  ClearFieldTables();
  AddField1(&specMode);
  AddField1(&direction);
  AddField2(&angle);
  AddField2(&angleStep);
  if (version >= 158) AddField1(&mirrorAngle);
  AddField1(&moveX);
  AddField1(&moveY);
  AddField2(&targetXBlocks);
  AddField2(&targetYBlocks);
  AddField2(&targetXDots);
  AddField2(&targetYDots);
  AddField1(&coordKind);
  AddField1(&arrivalTiming);
  AddField1(&noMoveX);
  AddField1(&noMoveY);
  AddField1(&mirrorTargetX);
  AddField1(&mirrorTargetY);
  AddField1(&followTurns);
  AddField1(&stopOnArrival);
  if (version >= 162) AddField1(&keepFacing);
  AddField1(&timingMode);
  AddField2(&speed);
  AddField2(&speedStep);
  AddField2(&distance);
  AddField2(&distanceStep);
  if (version >= 159) AddField1(&distanceUnit);
  AddField2(&homing);
  AddField2(&homingStep);
  AddField1(&inertial);
  AddField2(&inertialLimit);
  AddField8(&inertialTurn);
  if (version >= 162) AddField1(&commandAnime);
  if (version >= 767) AddField1(&targetSlot);
}

bool cEdMove::Load(cRecordFile& file) {
  if (!cRecord::Load(file)) return false;
  const std::uint32_t v = file.Version();
  if (v < 158) mirrorAngle = 0;
  if (v < 159) distanceUnit = 0;
  if (v < 162) {
    keepFacing = 0;
    commandAnime = 0;
  }
  return true;
}
