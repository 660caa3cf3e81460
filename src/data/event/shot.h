// The shot definition: every parameter of a shot, sword or summon command.
// A command holds one through a shared reference; the shot engine copies it
// into every shot it launches.
#pragma once

#include <cstdint>

#include "base/record.h"

// The values of a shot definition as plain data: what a launched shot keeps
// of its command's definition, copied without the record's field tables.
struct ShotParams {
  // The launch offset of volley i (clone index): base + i x step, negated
  // when the owner faces right (facing 1) and the flip flag is set.
  double LaunchOffsetX(int cloneIndex, int facing) const;
  double LaunchOffsetY(int cloneIndex, int facing) const;

  std::int8_t nShotCount = 0;        // "発射数"; summons "数"
  std::int8_t nLaunchKind = 0;       // launch pattern 0..5
  std::int16_t nFormation[3]{};      // "フォーメーション固有1".."3"
  std::int8_t nRefKind = 0;
  std::int8_t nDirection = 0;        // direction code 0..12
  std::int8_t bAim = 0;
  std::int8_t nAimSlot = 0;
  std::int16_t nAngle = 0;           // "角度のズレ"
  std::int16_t nAngleStep = 0;       // "分身値による角度のズレ"
  std::int8_t bMirrorAngle = 1;
  std::int16_t nSpread = 0;          // "分散角度"
  std::int8_t bTurnLaunchPos = 0;
  std::int8_t nCloneCount = 0;       // "発射数に対する分身数"
  std::int16_t nOffsetX = 0;         // "発射位置のズレX(dot)"
  std::int16_t nOffsetXStep = 0;
  std::int16_t nOffsetY = 0;         // "発射位置のズレY(dot)"
  std::int16_t nOffsetYStep = 0;
  std::int8_t bFlipOffsetX = 1;
  std::int8_t bFlipOffsetY = 0;
  std::int16_t nGraphic = 0;         // "グラフィック"
  std::int8_t nZ = 0;                // "Z座標"
  std::int8_t bHidden = 0;
  std::int8_t bUserGroup = 1;
  std::int8_t nGroup = 0;            // "勢力"
  std::int8_t nReserved1 = 0;
  std::int8_t nScale = 1;
  std::int8_t nReserved2 = 0;
  std::int8_t nMotion = 0;           // motion kind 0..9; swords: sword type
  std::int16_t nMotionParam[3]{};    // "移動タイプ固有1".."3"
  std::int8_t nLinkSlot = 0;
  std::int8_t bFollowScroll = 0;
  std::int16_t nSpeed = 0;           // "速度"
  std::int16_t nSpeedStep = 0;
  std::int8_t bAccelerate = 0;
  std::int16_t nAccel = 0;           // "加速度"
  std::int16_t nAccelStep = 0;
  std::int16_t nRange = 0;           // "飛距離(hbl)"; summons: lifetime
  std::int8_t bRangeLimit = 0;
  std::int16_t nRangeStep = 0;
  std::int8_t bStopAtRange = 0;
  std::int8_t bLifeLimit = 0;
  std::int16_t nLife = 0;            // "存在時間(1/10s)"
  std::int16_t nLifeStep = 0;
  std::int8_t nBlockPass = 0;
  std::int8_t bPierceChara = 0;
  std::int8_t bPierceBlockChara = 0;
  std::int8_t bHitShots = 0;
  std::int8_t nCancelValue = 0;      // "消滅値"
  std::int32_t nPower = 0;           // "威力"
  std::int16_t nReserved3 = 0;
  std::int8_t nImpact = 0;           // "衝撃"
  std::int16_t nHitEffect = 0;       // Effect.dat entry; 0 none
  std::int8_t nGiveItemPalette = 0;  // 1 common, 2 stage, other values none
  std::int16_t nGiveItem = 0;
  std::int8_t nBlockMode = 0;
  std::int8_t bCrushStopHero = 0;
  std::int8_t bCrushStopChara = 0;
  std::int8_t nSummonPalette = 0;    // 0 common, 1 stage
  std::int16_t nSummonIndex = 0;
  std::int8_t nSummonGroup = 0;
  std::int8_t bClearDefSetting = 0;
  std::int8_t bInvertFacing = 0;
  std::int8_t bHitTrigger = 0;
  std::int8_t nHitTriggerKey = 0;
};

class cEdShot : public cRecord, public ShotParams {
 public:
  cEdShot();
  void RegisterFields(std::uint32_t version) override;
  // Base part, the upgrades of older files, then Validate.
  bool Load(cRecordFile &file) override;
  // Validates, then writes the base part (an older layout, written for
  // fixtures, is written as it stands).
  bool Save(cRecordFile &file) override;
  // nScale at least 1; an effect index outside Effect.dat's list becomes 0.
  void Validate();
};
