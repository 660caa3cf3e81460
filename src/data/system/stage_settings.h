// The settings that stage play and the characters consult, each by its own
// name over the member of the system data or of the live stage that holds
// it. Every switch reads 1 when on. Callers name the setting, never the
// member or the project version it came with: an old project's System.dat
// reader has already set the switches its version implies.
#pragma once

#include <cstdint>

#include "data/data_context.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"

namespace settings {

// Dereferences the context's systemData with no check, so data must be loaded. As the default
// argument it is evaluated on each call, so each accessor reads the system data current at that
// moment. A caller may pass another cSystemData to read that instead.
inline const cSystemData& System() { return *CurrentData().systemData; }
// The stage accessors likewise follow whichever cStageData liveStage points to when called.
inline const cStageData& Stage() { return *CurrentData().liveStage; }

// --- system data: menus, texts, lives, rankings, music, masks -------------
inline int PauseRestartInStory(const cSystemData& s = System()) { return s.m_bStoryRestart; }
// Reads 1 in new data (SetDefaults) and 0 for any System.dat older than 757, as Upgrade sets on
// load.
inline int PauseBackToMap(const cSystemData& s = System()) { return s.m_bPauseToMap; }
// Story and challenge restart both read 0 for files older than 224 and 1 in new data.
inline int PauseRestartInChallenge(const cSystemData& s = System()) { return s.m_bCourseRestart; }
// 0 for files older than 191, 1 in new data.
inline int StoryRetryMenu(const cSystemData& s = System()) { return s.m_bStoryRetry; }
// Files older than 185 read 1.
inline int ExtraLifeOn(const cSystemData& s = System()) { return s.m_bExtraLife; }
// A number, not a switch: SetDefaults puts 100 here.
inline int ExtraLifeStep(const cSystemData& s = System()) { return s.m_nExtraLifeScore; }
// 1 in new data and for files older than 184.
inline int ReplayRecording(const cSystemData& s = System()) { return s.m_bReplay; }
inline int Font16Letters(const cSystemData& s = System()) { return s.m_bFontLetters; }
// Files older than 187 read 0; for files older than 289 this value also decides FixedAreaColours.
inline int RgbTransparency(const cSystemData& s = System()) { return s.m_bFullColour; }
// Files older than 697 read 1.
inline int StartAllTrigger(const cSystemData& s = System()) { return s.m_bStartTrigger; }
// Files older than 827 read 1.
inline int KeepHeroEntry(const cSystemData& s = System()) { return s.m_bRule827; }

// --- system data: behaviour switches --------------------------------------
inline int HideStageOnPause(const cSystemData& s = System()) { return s.m_bPauseBackOnly; }
// The reverse of most switches here: files older than 272 read 0.
inline int KeepDefeatedCharas(const cSystemData& s = System()) { return s.m_bRule272; }
// Files up to 616 read 1, files from 617 to 636 read 0, and newer files keep their stored value.
inline int FixedBlockRule(const cSystemData& s = System()) { return s.m_bRule637; }
// Files older than 768 read 1. The same holds for LandWhileRising below 677, GroundStickByGravity
// below 793 and KeepJumpOnCharaHeadHit below 808.
inline int KeepOrigin(const cSystemData& s = System()) { return s.m_bRule768; }
inline int LandWhileRising(const cSystemData& s = System()) { return s.m_bRule677; }
inline int GroundStickByGravity(const cSystemData& s = System()) { return s.m_bRule793; }
// Both this and HarmlessShotsPass are stored from 763 on, and both read 1 for older files.
inline int ImmediateHitTriggers(const cSystemData& s = System()) { return s.m_bRule763a; }
inline int HarmlessShotsPass(const cSystemData& s = System()) { return s.m_bRule763b; }
inline int KeepJumpOnCharaHeadHit(const cSystemData& s = System()) { return s.m_bRule808; }
// Shares version 818 with OldFlight; both read 1 for older files.
inline int BackOffByContact(const cSystemData& s = System()) { return s.m_bRule818a; }
// One switch, three readers: projects before 214 keep their old auto-scroll
// behaviour of shots and movements.
inline int OldAutoScroll(const cSystemData& s = System()) { return s.m_bScrollFollow; }
// The same member as OldAutoScroll, so these three readers cannot be switched apart.
inline int ShotScroll(const cSystemData& s = System()) { return s.m_bScrollFollow; }
inline int ScrollRelativeMovement(const cSystemData& s = System()) { return s.m_bScrollFollow; }
// 1 for files older than 555.
inline int LightningSpacing(const cSystemData& s = System()) { return s.m_bRule555; }
// 1 for files older than 261.
inline int FootAnchoring(const cSystemData& s = System()) { return s.m_bRescaleFeet; }
// 1 for files older than 781; SpanRule below reads 1 for files older than 733.
inline int CeilingKnockBackKept(const cSystemData& s = System()) { return s.m_bRule781; }
inline int SpanRule(const cSystemData& s = System()) { return s.m_bRule733; }
// 0 for files older than 287.
inline int InvincibleColourChange(const cSystemData& s = System()) { return s.m_bPaletteColourChange; }
// For files older than 289 this is set to 1 exactly when RgbTransparency reads 0.
inline int FixedAreaColours(const cSystemData& s = System()) { return s.m_bPaletteCycle; }
// 1 for files older than 669.
inline int AllowOverlap(const cSystemData& s = System()) { return s.m_bRule669; }

// --- system data: compatibility switches ----------------------------------
inline int nSysSwitch525(const cSystemData& s = System()) { return s.m_bTriggerRepeat; }
// Each nSysSwitch, nSysSwitch525 above included, reads 1 for a file older than the number in its
// name; newer files keep the stored value.
inline int nSysSwitch695(const cSystemData& s = System()) { return s.m_bNegativeTiming; }
inline int nSysSwitch721(const cSystemData& s = System()) { return s.m_bRule721; }
inline int nSysSwitch728(const cSystemData& s = System()) { return s.m_bRule728; }
inline int nSysSwitch744(const cSystemData& s = System()) { return s.m_bRule744; }
inline int nSysSwitch773(const cSystemData& s = System()) { return s.m_bRule773; }
inline int nSysSwitch783(const cSystemData& s = System()) { return s.m_bRule783; }
inline int nSysSwitch805(const cSystemData& s = System()) { return s.m_bRule805; }
inline int nSysSwitch822(const cSystemData& s = System()) { return s.m_bRule822; }
// OldJump, OldExpression, OldDistance and OldFlight read 1 for files older than 749, 752, 782 and
// 818.
inline int OldJump(const cSystemData& s = System()) { return s.m_bRule749; }
inline int OldExpression(const cSystemData& s = System()) { return s.m_bRule752; }
inline int OldDistance(const cSystemData& s = System()) { return s.m_bRule782; }
inline int OldFlight(const cSystemData& s = System()) { return s.m_bRule818b; }
// 1 for files older than 819.
inline int InfiniteLivesAsZero(const cSystemData& s = System()) { return s.m_bInfiniteLivesZero; }

// --- the live stage ---------------------------------------------------------
inline int ShotTestCount(const cStageData& d = Stage()) { return d.hitPasses; }
// These read members of the live cStageData, not the system data, so their values follow the stage
// in play.
inline int DrawPriorityOn(const cStageData& d = Stage()) { return d.drawPriorities; }
inline int StatusCarry(const cStageData& d = Stage()) { return d.setting29; }
inline int StatusStore(const cStageData& d = Stage()) { return d.setting30; }
inline int StatusBarOn(const cStageData& d = Stage()) { return d.setting31; }
inline int LeaveAtOnce(const cStageData& d = Stage()) { return d.resultLeaves; }
inline int OnScreenHitsOnly(const cStageData& d = Stage()) { return d.setting95; }
inline int VisibleTargetsOnly(const cStageData& d = Stage()) { return d.setting85; }
inline int PartBanner(const cStageData& d = Stage()) { return d.firstBanner; }
inline int ShortBanner(const cStageData& d = Stage()) { return d.secondBanner; }
inline int ClearBanner(const cStageData& d = Stage()) { return d.resultBanner; }
inline int GameOverBanner(const cStageData& d = Stage()) { return d.gameOverBanner; }

}  // namespace settings
