// The shot definition: every parameter of a shot, sword or summon command.
// A command holds one through a shared reference; the shot engine copies it
// into every shot it launches.
#pragma once

#include <cstdint>

#include "base/record.h"

class cEdShot : public cRecord {
 public:
  cEdShot();
  void RegisterFields(std::uint32_t version) override;
  // Base part, the upgrades of older files, then Validate.
  bool Load(cRecordFile& file) override;
  // Validates, then writes the base part (an older layout, written for
  // fixtures, is written as it stands).
  bool Save(cRecordFile& file) override;
  // nScale at least 1; an effect index outside Effect.dat's list becomes 0.
  void Validate();

  // The launch offset of volley i (clone index): base + i x step, negated
  // when the owner faces right (facing 1) and the flip flag is set.
  double LaunchOffsetX(int cloneIndex, int facing) const;
  double LaunchOffsetY(int cloneIndex, int facing) const;

  std::int8_t nShotCount;          // "発射数"; summons "数"
  std::int8_t nLaunchKind;         // launch pattern 0..5
  std::int16_t nFormation[3];      // "フォーメーション固有1".."3"
  std::int8_t nRefKind;
  std::int8_t nDirection;          // direction code 0..12
  std::int8_t bAim;
  std::int8_t nAimSlot;
  std::int16_t nAngle;             // "角度のズレ"
  std::int16_t nAngleStep;         // "分身値による角度のズレ"
  std::int8_t bMirrorAngle;
  std::int16_t nSpread;            // "分散角度"
  std::int8_t bTurnLaunchPos;
  std::int8_t nCloneCount;         // "発射数に対する分身数"
  std::int16_t nOffsetX;           // "発射位置のズレX(dot)"
  std::int16_t nOffsetXStep;
  std::int16_t nOffsetY;           // "発射位置のズレY(dot)"
  std::int16_t nOffsetYStep;
  std::int8_t bFlipOffsetX;
  std::int8_t bFlipOffsetY;
  std::int16_t nGraphic;           // "グラフィック"
  std::int8_t nZ;                  // "Z座標"
  std::int8_t bHidden;
  std::int8_t bUserGroup;
  std::int8_t nGroup;              // "勢力"
  std::int8_t nReserved1;
  std::int8_t nScale;
  std::int8_t nReserved2;
  std::int8_t nMotion;             // motion kind 0..9; swords: sword type
  std::int16_t nMotionParam[3];    // "移動タイプ固有1".."3"
  std::int8_t nLinkSlot;
  std::int8_t bFollowScroll;
  std::int16_t nSpeed;             // "速度"
  std::int16_t nSpeedStep;
  std::int8_t bAccelerate;
  std::int16_t nAccel;             // "加速度"
  std::int16_t nAccelStep;
  std::int16_t nRange;             // "飛距離(hbl)"; summons: lifetime
  std::int8_t bRangeLimit;
  std::int16_t nRangeStep;
  std::int8_t bStopAtRange;
  std::int8_t bLifeLimit;
  std::int16_t nLife;              // "存在時間(1/10s)"
  std::int16_t nLifeStep;
  std::int8_t nBlockPass;
  std::int8_t bPierceChara;
  std::int8_t bPierceBlockChara;
  std::int8_t bHitShots;
  std::int8_t nCancelValue;        // "消滅値"
  std::int32_t nPower;             // "威力"
  std::int16_t nReserved3;
  std::int8_t nImpact;             // "衝撃"
  std::int16_t nHitEffect;         // Effect.dat entry; 0 none
  std::int8_t nGiveItemPalette;    // 1 common, 2 stage, other values none
  std::int16_t nGiveItem;
  std::int8_t nBlockMode;
  std::int8_t bCrushStopHero;
  std::int8_t bCrushStopChara;
  std::int8_t nSummonPalette;      // 0 common, 1 stage
  std::int16_t nSummonIndex;
  std::int8_t nSummonGroup;
  std::int8_t bClearDefSetting;
  std::int8_t bInvertFacing;
  std::int8_t bHitTrigger;
  std::int8_t nHitTriggerKey;
};
