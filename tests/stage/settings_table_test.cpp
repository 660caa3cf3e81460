// Every named setting reads its member with 1 = on, through the System.dat
// reader's upgrades: files of versions 213, 636, 792 and 829 written with
// every switch off, then with every switch on.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/data_context.h"
#include "data/database/database.h"
#include "data/system/stage_settings.h"
#include "support/record_bytes.h"

namespace {

using Accessor = int (*)(const cSystemData&);
using Member = std::int32_t cSystemData::*;
// A from-version of 0 makes version >= from true for every version tested, so these rows always
// expect the stored value.
constexpr int kAll = 0;  // stored by every version

struct Row {
  const char* name;
  Accessor read;
  Member member;
  int from;         // first version that stores the member
  int upgradeValue;  // what the reader gives older files
};

// The macro turns the accessor's name into a string for failure messages. It wraps
// settings::accessor in a captureless lambda, which converts to the plain function pointer
// Accessor.
#define ROW(accessor, member, from, value) {#accessor, [](const cSystemData& s) { return settings::accessor(s); }, &cSystemData::member, from, value}

// Three rows read m_bScrollFollow, so the source loop writes that member three times with the same
// value.
const Row kRows[] = {
    ROW(HideStageOnPause, m_bPauseBackOnly, kAll, 0),
    ROW(Font16Letters, m_bFontLetters, kAll, 0),
    ROW(ReplayRecording, m_bReplay, 184, 1),
    ROW(PauseRestartInStory, m_bStoryRestart, 224, 0),
    ROW(PauseBackToMap, m_bPauseToMap, 757, 0),
    ROW(PauseRestartInChallenge, m_bCourseRestart, 224, 0),
    ROW(StoryRetryMenu, m_bStoryRetry, 191, 0),
    ROW(ExtraLifeOn, m_bExtraLife, 185, 1),
    ROW(ExtraLifeStep, m_nExtraLifeScore, kAll, 0),
    ROW(RgbTransparency, m_bFullColour, 187, 0),
    ROW(StartAllTrigger, m_bStartTrigger, 697, 1),
    ROW(KeepHeroEntry, m_bRule827, 827, 1),
    ROW(KeepDefeatedCharas, m_bRule272, 272, 0),
    ROW(KeepOrigin, m_bRule768, 768, 1),
    ROW(LandWhileRising, m_bRule677, 677, 1),
    ROW(GroundStickByGravity, m_bRule793, 793, 1),
    ROW(ImmediateHitTriggers, m_bRule763a, 763, 1),
    ROW(HarmlessShotsPass, m_bRule763b, 763, 1),
    ROW(KeepJumpOnCharaHeadHit, m_bRule808, 808, 1),
    ROW(BackOffByContact, m_bRule818a, 818, 1),
    ROW(OldAutoScroll, m_bScrollFollow, 214, 1),
    ROW(ShotScroll, m_bScrollFollow, 214, 1),
    ROW(ScrollRelativeMovement, m_bScrollFollow, 214, 1),
    ROW(LightningSpacing, m_bRule555, 555, 1),
    ROW(FootAnchoring, m_bRescaleFeet, 261, 1),
    ROW(CeilingKnockBackKept, m_bRule781, 781, 1),
    ROW(SpanRule, m_bRule733, 733, 1),
    ROW(InvincibleColourChange, m_bPaletteColourChange, 287, 0),
    ROW(AllowOverlap, m_bRule669, 669, 1),
    ROW(nSysSwitch525, m_bTriggerRepeat, 525, 1),
    ROW(nSysSwitch695, m_bNegativeTiming, 695, 1),
    ROW(nSysSwitch721, m_bRule721, 721, 1),
    ROW(nSysSwitch728, m_bRule728, 728, 1),
    ROW(nSysSwitch744, m_bRule744, 744, 1),
    ROW(nSysSwitch773, m_bRule773, 773, 1),
    ROW(nSysSwitch783, m_bRule783, 783, 1),
    ROW(nSysSwitch805, m_bRule805, 805, 1),
    ROW(nSysSwitch822, m_bRule822, 822, 1),
    ROW(OldJump, m_bRule749, 749, 1),
    ROW(OldExpression, m_bRule752, 752, 1),
    ROW(OldDistance, m_bRule782, 782, 1),
    ROW(OldFlight, m_bRule818b, 818, 1),
    ROW(InfiniteLivesAsZero, m_bInfiniteLivesZero, 819, 1),
};
#undef ROW

// For each test, the fixture publishes db and system through a DataContextScope; the accessors
// that take no argument read through it.
struct SettingsTable : ::testing::Test {
  cDatabase db;
  cSystemData system;
  DataContext context;
  std::unique_ptr<DataContextScope> scope;
  void SetUp() override {
    context.database = &db;
    context.systemData = &system;
    // The scope is made only after context has been filled in, and it lives as long as the
    // fixture.
    scope = std::make_unique<DataContextScope>(context);
  }
};

TEST_F(SettingsTable, EveryAccessorThroughTheReaderOfEachVersion) {
  for (std::uint32_t version : {213u, 636u, 792u, 829u}) {
    for (int stored : {0, 1}) {
      cSystemData source;
      // Every listed member gets the same value. m_bRule637 and m_bPaletteCycle are not in the
      // table and are set separately.
      for (const Row& row : kRows) source.*row.member = stored;
      source.m_bRule637 = stored;
      source.m_bPaletteCycle = stored;
      cSystemData loaded;
      // ImageOf writes source in the given version's format; LoadImage reads it back, applying the
      // reader's upgrades.
      ASSERT_TRUE(qmtest::LoadImage(loaded, qmtest::ImageOf(source, version))) << version;
      for (const Row& row : kRows) {
        // For example, at version 213, ReplayRecording (from 184) expects the stored value, while
        // KeepHeroEntry (from 827) expects 1 whatever was stored.
        const int expected = static_cast<int>(version) >= row.from ? stored : row.upgradeValue;
        EXPECT_EQ(row.read(loaded), expected) << row.name << " version " << version << " stored " << stored;
      }
      // The two split rules: the fixed-block rule on only up to 616, and the
      // fixed area colours of old palette projects.
      const int rule637 = version >= 637 ? stored : version <= 616 ? 1 : 0;
      EXPECT_EQ(settings::FixedBlockRule(loaded), rule637) << version;
      // Only 213 is below 289. There, m_bFullColour is stored (it is read from 187 on), so a
      // stored 0 expects 1 and a stored 1 expects 0.
      const int cycle = version >= 289 ? stored : (loaded.m_bFullColour == 0 ? 1 : 0);
      EXPECT_EQ(settings::FixedAreaColours(loaded), cycle) << version;
    }
  }
}

TEST_F(SettingsTable, AccessorsReadTheCurrentData) {
  // These writes go to the fixture's system, which the argument-free accessors read.
  system.m_bPauseBackOnly = 1;
  system.m_bRule637 = 0;
  EXPECT_EQ(settings::HideStageOnPause(), 1);
  EXPECT_EQ(settings::FixedBlockRule(), 0);
  cStageData stage;
  stage.hitPasses = 3;
  stage.firstBanner = 1;
  stage.resultLeaves = 1;
  context.liveStage = &stage;
  // The inner scope publishes the context again, now with liveStage set, so the stage accessors
  // see stage until the test ends.
  DataContextScope inner(context);
  EXPECT_EQ(settings::ShotTestCount(), 3);
  EXPECT_EQ(settings::PartBanner(), 1);
  EXPECT_EQ(settings::LeaveAtOnce(), 1);
  // resultBanner keeps its default value, and the accessor must report that value.
  EXPECT_EQ(settings::ClearBanner(), stage.resultBanner);
}

}  // namespace
