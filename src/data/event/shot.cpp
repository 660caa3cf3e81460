/*
 * Defines how a shot definition is stored and restored: RegisterFields lays out the per-version
 * field list that the cRecord base part reads and writes, Load then upgrades values that older
 * files lack or store differently and validates, and Save validates before writing only when the
 * current version is written. ShotParams supplies the per-clone launch-offset arithmetic.
 */
#include "data/event/shot.h"

#include "data/data_context.h"
#include "data/database/database.h"
#include "data/event/event_limits.h"

// After Clear, these four fields get 1, the same values that ShotParams' initializers give them.
cEdShot::cEdShot() {
  Clear();
  bMirrorAngle = 1;
  bFlipOffsetX = 1;
  bUserGroup = 1;
  nScale = 1;
}

// Each AddField width matches its member's type (1 for int8_t, 2 for int16_t, 4 for nPower's
// int32_t); fields introduced later are registered only from their version on, so an older file
// registers fewer fields and those keep their constructor values.
void cEdShot::RegisterFields(std::uint32_t version) {
  ClearFieldTables();
  AddField1(&nShotCount);
  AddField1(&nLaunchKind);
  AddField2(nFormation, 3);
  if (version >= 671) AddField1(&nRefKind);
  AddField1(&nDirection);
  AddField1(&bAim);
  if (version >= 767) AddField1(&nAimSlot);
  AddField2(&nAngle);
  AddField2(&nAngleStep);
  if (version >= 158) AddField1(&bMirrorAngle);
  AddField2(&nSpread);
  AddField1(&bTurnLaunchPos);
  AddField1(&nCloneCount);
  AddField2(&nOffsetX);
  AddField2(&nOffsetXStep);
  AddField2(&nOffsetY);
  AddField2(&nOffsetYStep);
  AddField1(&bFlipOffsetX);
  AddField1(&bFlipOffsetY);
  AddField2(&nGraphic);
  AddField1(&nZ);
  AddField1(&bHidden);
  AddField1(&bUserGroup);
  AddField1(&nGroup);
  AddField1(&nReserved1);
  AddField1(&nScale);
  AddField1(&nReserved2);
  AddField1(&nMotion);
  AddField2(nMotionParam, 3);
  if (version >= 767) AddField1(&nLinkSlot);
  if (version >= 211) AddField1(&bFollowScroll);
  AddField2(&nSpeed);
  AddField2(&nSpeedStep);
  if (version >= 213) {
    AddField1(&bAccelerate);
    AddField2(&nAccel);
    AddField2(&nAccelStep);
  }
  AddField2(&nRange);
  AddField1(&bRangeLimit);
  AddField2(&nRangeStep);
  AddField1(&bStopAtRange);
  AddField1(&bLifeLimit);
  AddField2(&nLife);
  AddField2(&nLifeStep);
  AddField1(&nBlockPass);
  AddField1(&bPierceChara);
  if (version >= 636) AddField1(&bPierceBlockChara);
  AddField1(&bHitShots);
  AddField1(&nCancelValue);
  AddField4(&nPower);
  AddField2(&nReserved3);
  AddField1(&nImpact);
  AddField2(&nHitEffect);
  AddField1(&nGiveItemPalette);
  AddField2(&nGiveItem);
  AddField1(&nBlockMode);
  AddField1(&bCrushStopHero);
  if (version >= 197) AddField1(&bCrushStopChara);
  AddField1(&nSummonPalette);
  AddField2(&nSummonIndex);
  AddField1(&nSummonGroup);
  AddField1(&bClearDefSetting);
  AddField1(&bInvertFacing);
  if (version >= 762) {
    AddField1(&bHitTrigger);
    AddField1(&nHitTriggerKey);
  }
}

bool cEdShot::Load(cRecordFile& file) {
  if (!cRecord::Load(file)) return false;
  const std::uint32_t v = file.Version();
  // Each upgrade below replaces a value an older file lacks; for example a version-200 file gets
  // bFollowScroll from its motion kind (1 for kinds 4 to 7), acceleration set to 0,
  // bPierceBlockChara copied from bPierceChara and nRefKind set to 0.
  if (v < 829) {
    if (v < 158) bMirrorAngle = 0;
    if (v < 197) bCrushStopChara = bCrushStopHero;
    // Homing shots followed the scroll before the switch existed; a 211
    // file stores the switch, and its value is replaced all the same.
    if (v < 212) bFollowScroll = (nMotion >= 4 && nMotion <= 7) ? 1 : 0;
    if (v < 213) {
      bAccelerate = 0;
      nAccel = 0;
      nAccelStep = 0;
    }
    if (v < 636) bPierceBlockChara = bPierceChara;
    if (v <= 670) nRefKind = 0;
  }
  Validate();
  return true;
}

bool cEdShot::Save(cRecordFile& file) {
  if (file.Version() == CurrentVersion) Validate();
  return cRecord::Save(file);
}

void cEdShot::Validate() {
  if (nScale <= 0) nScale = 1;
  const cDatabase* db = CurrentData().database;
  // With no database the effect list is counted as empty.
  const std::size_t effects = db ? db->effects.size() : 0;
  if (OutsideList(nHitEffect, effects)) nHitEffect = 0;
}

double ShotParams::LaunchOffsetX(int cloneIndex, int facing) const {
  // Worked example: nOffsetX 10, nOffsetXStep 4, clone 2 and facing 1 with bFlipOffsetX set give
  // 10 + 8 = 18, returned as -18.
  double offset = nOffsetX + static_cast<double>(cloneIndex) * nOffsetXStep;
  return (facing == 1 && bFlipOffsetX) ? -offset : offset;
}

double ShotParams::LaunchOffsetY(int cloneIndex, int facing) const {
  double offset = nOffsetY + static_cast<double>(cloneIndex) * nOffsetYStep;
  return (facing == 1 && bFlipOffsetY) ? -offset : offset;
}
