/*
 * Checks the block, character and item definition records by writing each to an image at a chosen
 * data version and loading it back into a fresh record, then comparing members or bytes. Loading
 * also validates, upgrades older layouts and copies members from a parent definition. Each test
 * therefore first sizes the common palette (data.common) and the live stage's palettes
 * (data.live), which references are checked and resolved against, while the fixture's database
 * lists bound which indices survive. A few tests call the definitions' own helpers directly: hit
 * state, copy offsets, reference checks and item lookup.
 */
#include <gtest/gtest.h>

#include <functional>

#include "data/data_hooks.h"
#include "data/defs/block.h"
#include "data/defs/chara.h"
#include "data/defs/item.h"
#include "data/list_io.h"
#include "defs_fixture.h"

namespace {

using defstest::DefsTest;
using defstest::Named;
using evtest::ImageAt;
using evtest::LoadImage;
using evtest::ThroughVersion;

using BlockTest = DefsTest;
using CharaTest = DefsTest;
using ItemTest = DefsTest;

// Defaults first, then a round trip at the current version. parentKind stays at its default 0 (the
// first byte of the golden layout below), so the switches set here copy nothing and come back as
// written.
TEST_F(BlockTest, DefaultsAndRoundTrip) {
  cEdBlock fresh;
  EXPECT_EQ(fresh.collision, 1);
  EXPECT_EQ(fresh.exceptGroup, -1);
  EXPECT_EQ(fresh.switches, std::vector<std::uint8_t>(11, 0));

  cEdBlock b;
  b.name = "wall";
  b.graphic = 12;
  b.sheet = 1;
  b.column = 3;
  // -70000 does not fit in 16 bits; it survives because X is stored in four bytes.
  b.specialX = -70000;
  b.exceptGroup = 3;
  b.x = 300;
  b.y = 2;
  b.conds.resize(2);
  b.conds[1].kind = 2;
  b.conds[1].value = 9;
  b.switches = {1, 0, 1};
  cEdBlock loaded = ThroughVersion(b, kDataVersion);
  EXPECT_EQ(loaded.name, "wall");
  EXPECT_EQ(loaded.specialX, -70000);
  EXPECT_EQ(loaded.exceptGroup, 3);
  EXPECT_EQ(loaded.x, 300);
  EXPECT_EQ(loaded.switches, b.switches);
  ASSERT_EQ(loaded.conds.size(), 2u);
  EXPECT_EQ(loaded.conds[1].value, 9);
  // Equal images mean every member, checked above or not, came through unchanged.
  EXPECT_EQ(ImageAt(loaded), ImageAt(b));
}

// Field widths in registration order: 1, 2, string, 1, 1, 2, 1, 2, 1, 1, 1,
// 2, 1, 1, 1, 4, 1, 2, 1; then x, y, the switches and the conditions.
TEST_F(BlockTest, GoldenLayout) {
  cEdBlock b;
  b.graphic = 0x0102;
  b.specialX = 0x0A0B0C0D;
  b.x = 7;
  b.switches = {1, 2};
  // Multibyte fields are little-endian, so graphic 0x0102 is the bytes 02 01 at array offsets 5
  // and 6, and X 0x0A0B0C0D is 0D 0C 0B 0A at offsets 18 to 21. The 1 at 15 and 0xFF at 16 are the
  // default collision and exception group -1.
  std::vector<std::uint8_t> bytes = ImageAt(b);
  // version, array count 18, the 26 bytes of the arrays.
  ASSERT_EQ(evtest::U32At(bytes, 4), 18u);
  // Offset 8 skips the version word and the array count; 26 is the sum of the widths listed above.
  std::vector<std::uint8_t> got(bytes.begin() + 8, bytes.begin() + 8 + 26);
  // parent kind, parent index, mode, once, graphic, sheet, column, layer,
  // hidden, mark shown, mark number, collision, exception, special, X,
  // item kind, item index, fixed.
  const std::vector<std::uint8_t> want = {0, 0, 0, 0, 0, 0x02, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0xFF,
                                          0, 0x0D, 0x0C, 0x0B, 0x0A, 0, 0, 0, 0};
  EXPECT_EQ(got, want);
  EXPECT_EQ(evtest::U32At(bytes, 34), 1u);  // one string
  EXPECT_EQ(evtest::U32At(bytes, 38), 1u);  // empty: the length word alone
  // The string data ends at 42, so x and y take two bytes each (42 to 45) before the switch count
  // at 46. The two switch bytes at 50 and 51 put the condition count at 52 and the end at 56.
  EXPECT_EQ(bytes[42], 7);                   // x
  EXPECT_EQ(evtest::U32At(bytes, 46), 2u);   // two switches
  EXPECT_EQ(evtest::U32At(bytes, 52), 0u);   // no conditions
  EXPECT_EQ(bytes.size(), 56u);
}

// An empty cell (graphic 0) comes back with collision and fixed cleared even though the record set
// them; with graphic 1 the same values survive.
TEST_F(BlockTest, EmptyCellsNeitherCollideNorStayFixed) {
  cEdBlock b;
  b.graphic = 0;
  b.collision = 2;
  b.fixed = 1;
  cEdBlock loaded = ThroughVersion(b, kDataVersion);
  EXPECT_EQ(loaded.collision, 0);
  EXPECT_EQ(loaded.fixed, 0);
  b.graphic = 1;
  loaded = ThroughVersion(b, kDataVersion);
  EXPECT_EQ(loaded.collision, 2);
  EXPECT_EQ(loaded.fixed, 1);
}

// In files older than 219 with sheet 3, the graphic moves up one on loading but never past 119: 50
// becomes 51, 118 becomes 119 and 119 stays 119. Sheet 0 at 218 and any graphic at 219 come back
// unchanged. Blocks, items and characters share the rule, so each case runs through all three.
TEST_F(BlockTest, ShotSheetGraphicsOfOldFiles) {
  struct Case {
    std::uint32_t version;
    int sheet, graphic, want;
  } cases[] = {{218, 3, 50, 51}, {218, 3, 119, 119}, {218, 3, 118, 119}, {218, 0, 50, 50}, {219, 3, 50, 50}};
  for (const Case& c : cases) {
    cEdBlock b;
    b.sheet = static_cast<std::uint8_t>(c.sheet);
    b.graphic = static_cast<std::int16_t>(c.graphic);
    EXPECT_EQ(ThroughVersion(b, c.version).graphic, c.want) << c.version << " " << c.graphic;
    cEdItem item;
    item.sheet = b.sheet;
    item.graphic = b.graphic;
    EXPECT_EQ(ThroughVersion(item, c.version).graphic, c.want);
    cEdChara chara;
    chara.sheet = b.sheet;
    chara.graphic = b.graphic;
    EXPECT_EQ(ThroughVersion(chara, c.version).graphic, c.want);
  }
}

// Parent and item references: inheritance only turns an outside reference's
// kind to 0; validation clears both. A negative index is outside as well.
TEST_F(BlockTest, ReferencesOutsideTheirPalette) {
  // Sets the common block list and the stage block palette to the given sizes; loading judges a
  // parent index against these, here 4 common and 2 stage entries.
  auto paletteSizes = [this](std::size_t common, std::size_t stage) {
    data.common.blocks = Named<cEdBlock>(common);
    data.live.blockPalette = Named<cEdBlock>(stage);
  };
  // Kind 1 refers to the common list (4 entries) and kind 2 to the stage palette (2 entries). {1,
  // 4} and {2, 2} are one past the end, so only the kind drops to 0 and the index is left for
  // validation to clear.
  struct Case {
    int kind, index, wantKind, wantIndex;
  } cases[] = {
      {1, 3, 1, 3}, {1, 4, 0, 4}, {1, -1, 0, -1}, {2, 1, 2, 1}, {2, 2, 0, 2},
      {2, 0, 2, 0},  // index 0 copies nothing and keeps the kind
      {3, 7, 3, 7},  // another kind copies from the record itself
  };
  for (const Case& c : cases) {
    cEdBlock b;
    b.graphic = 1;
    b.parentKind = static_cast<std::uint8_t>(c.kind);
    b.parentIndex = static_cast<std::int16_t>(c.index);
    b.switches[0] = 1;
    // The body as the editor may write it (saving would validate it).
    auto file = cRecordFile::ForWriting(kDataVersion);
    b.cRecord::Save(*file);
    file->WriteU16(0);
    file->WriteU16(0);
    WriteByteList(*file, b.switches);
    file->WriteU32(0);
    std::vector<std::uint8_t> image = file->Bytes();
    // The palettes are sized after writing and before loading, since loading reads them to decide
    // whether the parent reference is inside.
    paletteSizes(4, 2);
    cEdBlock loaded;
    ASSERT_TRUE(LoadImage(loaded, image));
    EXPECT_EQ(loaded.parentKind, c.wantKind) << c.kind << "/" << c.index;
    EXPECT_EQ(loaded.parentIndex, c.wantIndex) << c.kind << "/" << c.index;
  }
  // Validation alone (a palette's or stage's pass) clears both.
  data.common.items.resize(3);
  data.live.itemPalette.resize(5);
  cEdBlock b;
  b.parentKind = 1;
  b.parentIndex = -3;
  b.itemKind = 2;
  b.itemIndex = 5;
  b.Validate();
  b.CheckItemRef();
  EXPECT_EQ(b.parentKind, 0);
  EXPECT_EQ(b.parentIndex, 0);
  EXPECT_EQ(b.itemKind, 0);
  EXPECT_EQ(b.itemIndex, 0);
  // Kind 1 index 2 is the last of the three common items and stays; index -1 then clears the kind.
  b.itemKind = 1;
  b.itemIndex = 2;
  b.CheckItemRef();
  EXPECT_EQ(b.itemIndex, 2);
  b.itemIndex = -1;
  b.CheckItemRef();
  EXPECT_EQ(b.itemKind, 0);
}

// One row per switch: the parent's members of that group arrive, nothing
// else does.
TEST_F(BlockTest, InheritancePerSwitchGroup) {
  // Every member of the parent differs from a fresh block's value, so each predicate below is true
  // only when its group was copied.
  cEdBlock parent;
  parent.name = "parent";
  parent.conds.resize(3);
  parent.condMode = 1;
  parent.once = 1;
  parent.sheet = 2;
  parent.graphic = 40;
  parent.column = 5;
  parent.layer = 1;
  parent.hidden = 1;
  parent.markShown = 1;
  parent.markNumber = 16;
  parent.collision = 2;
  parent.exceptGroup = 4;
  parent.special = 3;
  parent.specialX = 150;
  parent.itemKind = 1;
  parent.itemIndex = 1;
  parent.fixed = 1;
  using Check = std::function<bool(const cEdBlock&)>;
  // Entry g tests the members that switch g brings from the parent, in switch order.
  const Check groups[] = {
      [](const cEdBlock& b) { return b.name == "parent"; },
      [](const cEdBlock& b) { return b.conds.size() == 3 && b.condMode == 1 && b.once == 1; },
      [](const cEdBlock& b) { return b.sheet == 2 && b.graphic == 40 && b.column == 5; },
      [](const cEdBlock& b) { return b.layer == 1; },
      [](const cEdBlock& b) { return b.hidden == 1; },
      [](const cEdBlock& b) { return b.markShown == 1 && b.markNumber == 16; },
      [](const cEdBlock& b) { return b.collision == 2; },
      [](const cEdBlock& b) { return b.exceptGroup == 4; },
      [](const cEdBlock& b) { return b.special == 3 && b.specialX == 150; },
      [](const cEdBlock& b) { return b.itemKind == 1 && b.itemIndex == 1; },
      [](const cEdBlock& b) { return b.fixed == 1; },
  };
  // The parent is common block 1. Two common items keep the parent's own item reference (kind 1,
  // index 1) inside its list once it is copied.
  data.common.blocks = {cEdBlock(), parent};
  data.common.items.resize(2);
  // The loop index picks both the one switch set on the child and the one predicate expected to be
  // true.
  for (int on = 0; on < cEdBlock::kInheritGroups; ++on) {
    cEdBlock child;
    child.graphic = 1;  // so that collision and fixed survive validation
    child.parentKind = 1;
    child.parentIndex = 1;
    child.switches[static_cast<std::size_t>(on)] = 1;
    child.switches.push_back(1);  // a twelfth switch has no group
    cEdBlock loaded = ThroughVersion(child, kDataVersion);
    for (int g = 0; g < cEdBlock::kInheritGroups; ++g)
      EXPECT_EQ(groups[g](loaded), g == on) << "switch " << on << " group " << g;
  }
}

// GetHitState takes the asking group and a latch the caller owns. With exception group 3, group 3
// gets 0 and group 2 gets the collision value 2; with -1, every group from 0 to 7 gets 2.
TEST_F(BlockTest, HitStateByGroupAndConditions) {
  cEdBlock b;
  b.graphic = 1;
  b.collision = 2;
  b.exceptGroup = 3;
  std::uint8_t latch = 0;
  EXPECT_EQ(b.GetHitState(3, latch), 0);
  EXPECT_EQ(b.GetHitState(2, latch), 2);
  b.exceptGroup = -1;
  for (int g = 0; g < 8; ++g) EXPECT_EQ(b.GetHitState(g, latch), 2);

  // Conditions that never held: nothing is hit, whoever asks.
  b.conds.resize(1);
  // The evaluator is set through a free function rather than on b, and is put back to nullptr at
  // the end of the test. With nullptr, a block with conditions is not hit and the latch is left at
  // 0.
  SetBlockCondEvaluator(nullptr);
  EXPECT_EQ(b.GetHitState(0, latch), 0);
  EXPECT_EQ(latch, 0);
  // holds has static storage so the captureless lambda can read it and the test can flip it
  // between calls.
  static bool holds = true;
  SetBlockCondEvaluator([](const cEdBlock&) { return holds; });
  // Conditions that hold give the collision value 2 and set the latch to 1.
  EXPECT_EQ(b.GetHitState(0, latch), 2);
  EXPECT_EQ(latch, 1);
  holds = false;
  EXPECT_EQ(b.GetHitState(0, latch), 0);  // without the once flag they count again
  b.once = 1;
  EXPECT_EQ(b.GetHitState(0, latch), 2);  // once held, always held
  std::uint8_t fresh = 0;
  // The latch, not the block, remembers a past hold: a fresh latch with failing conditions still
  // gives 0.
  EXPECT_EQ(b.GetHitState(0, fresh), 0);
  SetBlockCondEvaluator(nullptr);
}

// Character defaults and a current-version round trip, then which members each older version
// stores.
TEST_F(CharaTest, DefaultsRoundTripAndGatedMembers) {
  cEdChara c;
  EXPECT_EQ(c.sheet, 1);
  EXPECT_EQ(c.z, 3);
  EXPECT_EQ(c.op, 1);
  EXPECT_EQ(c.maxHp, 10);
  EXPECT_EQ(c.switches.size(), 37u);
  c.name = "slime";
  c.graphic = 3;
  c.extra = 0xDEADBEEF;
  c.defence = 77;
  c.invincibleColour = 0;
  c.appearValueA = 9;
  c.defeatValue = 8;
  c.scrollSync = 1;
  c.hitRange = 2;
  c.flows.resize(1);
  c.flows[0].trigger = 3;
  c.flows[0].cmds.resize(1);
  cEdChara loaded = ThroughVersion(c, kDataVersion);
  EXPECT_EQ(loaded.extra, 0xDEADBEEFu);
  EXPECT_EQ(loaded.defence, 77);
  ASSERT_EQ(loaded.flows.size(), 1u);
  EXPECT_EQ(ImageAt(loaded), ImageAt(c));

  // Each row gives what survives writing at that version. Defence appears by 168, the appear and
  // defeat values by 196, hit range by 201 and scroll sync by 210, and an invincible colour of 0
  // survives only from 285 (earlier versions load 1). At 201 and 205 a stored hit range of 2 loads
  // as 3; from 206 it loads as 2.
  struct Case {
    std::uint32_t version;
    int defence, valueA, defeat, hitRange, scrollSync, invColour;
  } cases[] = {
      {167, 0, 0, 0, 0, 0, 1}, {168, 77, 0, 0, 0, 0, 1}, {196, 77, 9, 8, 0, 0, 1},
      {201, 77, 9, 8, 3, 0, 1}, {205, 77, 9, 8, 3, 0, 1},  // hit ranges from 2 moved up
      {206, 77, 9, 8, 2, 0, 1}, {210, 77, 9, 8, 2, 1, 1}, {284, 77, 9, 8, 2, 1, 1},   {285, 77, 9, 8, 2, 1, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.version);
    // Writing at the older version leaves out what that version lacks, so the load gives the row's
    // values.
    cEdChara old = ThroughVersion(c, k.version);
    EXPECT_EQ(old.defence, k.defence);
    EXPECT_EQ(old.appearValueA, k.valueA);
    EXPECT_EQ(old.defeatValue, k.defeat);
    EXPECT_EQ(old.hitRange, k.hitRange);
    EXPECT_EQ(old.scrollSync, k.scrollSync);
    EXPECT_EQ(old.invincibleColour, k.invColour);
  }
}

// A version-167 image holds 34 switches, and loading inserts a 1 at indices 21, 25 and 29,
// shifting the rest to give 37. In the group order of the inheritance test below, these are the
// scroll sync, hit range and defence switches, all members newer than 167.
TEST_F(CharaTest, OldFilesGetInsertedSwitches) {
  cEdChara c;
  c.switches.resize(34);
  for (std::size_t i = 0; i < 34; ++i) c.switches[i] = static_cast<std::uint8_t>(10 + i);
  cEdChara loaded;
  // Out-of-range parent: the switches stay as the upgrade left them.
  ASSERT_TRUE(LoadImage(loaded, ImageAt(c, 167)));
  // Traced: old switch 21 (value 31) ends at index 22, and old switch 33 (value 43) at index 36.
  std::vector<std::uint8_t> want;
  for (int i = 0; i <= 20; ++i) want.push_back(static_cast<std::uint8_t>(10 + i));
  want.push_back(1);
  for (int i = 21; i <= 23; ++i) want.push_back(static_cast<std::uint8_t>(10 + i));
  want.push_back(1);
  for (int i = 24; i <= 26; ++i) want.push_back(static_cast<std::uint8_t>(10 + i));
  want.push_back(1);
  for (int i = 27; i <= 33; ++i) want.push_back(static_cast<std::uint8_t>(10 + i));
  EXPECT_EQ(loaded.switches, want);

  // Between the insertions only the later ones happen.
  c.switches.assign(37, 0);
  // At 205 only the index-21 insertion applies, so the loaded list has a 1 there; at 210 nothing
  // is inserted.
  ASSERT_TRUE(LoadImage(loaded, ImageAt(c, 205)));
  std::vector<std::uint8_t> one(37, 0);
  one[21] = 1;
  EXPECT_EQ(loaded.switches, one);
  ASSERT_TRUE(LoadImage(loaded, ImageAt(c, 210)));
  EXPECT_EQ(loaded.switches, std::vector<std::uint8_t>(37, 0));
}

// The inserted switches make members a file did not have follow the parent.
TEST_F(CharaTest, MembersNewerThanTheFileFollowTheParent) {
  // The child's own switches are all 0, yet the three inserted switches make it copy defence 5,
  // hit range 1 and scroll sync 1 from common character 1.
  cEdChara parent;
  parent.defence = 5;
  parent.hitRange = 1;
  parent.scrollSync = 1;
  data.common.charas = {cEdChara(), parent};
  cEdChara child;
  child.parentKind = 1;
  child.parentIndex = 1;
  child.switches.resize(34);
  cEdChara loaded;
  ASSERT_TRUE(LoadImage(loaded, ImageAt(child, 167)));
  EXPECT_EQ(loaded.defence, 5);
  EXPECT_EQ(loaded.hitRange, 1);
  EXPECT_EQ(loaded.scrollSync, 1);
  // maxHp has no inserted switch and stays 10, which is also the parent's default.
  EXPECT_EQ(loaded.maxHp, 10);
}

// The parent sits at stage palette index 2, and each child refers to it with kind 2, index 2.
TEST_F(CharaTest, InheritancePerSwitchGroup) {
  cEdChara parent;
  // Each group's members get values different from the defaults.
  parent.name = "p";
  parent.op = 0; parent.inputNumber = 2;
  parent.group = 5;
  parent.charaId = 9;
  parent.conds.resize(2); parent.condMode = 1; parent.once = 1;
  parent.facing = 1;
  parent.copies = 4;
  parent.copyXBase = 1; parent.copyXStep = 2; parent.copyXMirrored = 1;
  parent.copyYBase = 3; parent.copyYStep = 4; parent.copyYMirrored = 1;
  parent.sheet = 2; parent.graphic = 44; parent.column = 6;
  parent.animeSet = 2;
  parent.z = 7;
  parent.transparent = 1;
  parent.appearEffect = 3; parent.appearValueA = 4; parent.appearValueB = 5;
  parent.defeatEffect = 4; parent.defeatValue = 6;
  parent.markShown = 1; parent.markNumber = 12;
  parent.fixedFacing = 0;
  parent.flying = 2;
  parent.invincible = 2; parent.invincibleColour = 3;
  parent.blockChara = 1;
  parent.size = 4;
  parent.scrollSync = 1;
  parent.sightShape = 2; parent.sightRange = 8;
  parent.maxHp = 99;
  parent.maxSp = 98;
  parent.hitRange = 3;
  parent.bodyPower = 97;
  parent.bodyImpact = 96;
  parent.hitEffect = 11;
  parent.defence = 95;
  parent.impactResist = 94;
  parent.stopEase = 93;
  parent.activityRange = 3; parent.stayActive = 1;
  parent.activationSwitch = 92; parent.activationOn = 1;
  parent.score = 91;
  parent.keptSetting = 0;
  parent.flows.resize(1);
  parent.flows[0].trigger = 4;
  using C = const cEdChara&;
  const std::function<bool(C)> groups[] = {
      [](C c) { return c.name == "p"; },
      [](C c) { return c.op == 0 && c.inputNumber == 2; },
      [](C c) { return c.group == 5; },
      [](C c) { return c.charaId == 9; },
      [](C c) { return c.conds.size() == 2 && c.condMode == 1 && c.once == 1; },
      [](C c) { return c.facing == 1; },
      [](C c) { return c.copies == 4; },
      [](C c) { return c.copyXBase == 1 && c.copyXStep == 2 && c.copyXMirrored == 1; },
      [](C c) { return c.copyYBase == 3 && c.copyYStep == 4 && c.copyYMirrored == 1; },
      [](C c) { return c.sheet == 2 && c.graphic == 44 && c.column == 6; },
      [](C c) { return c.animeSet == 2; },
      [](C c) { return c.z == 7; },
      [](C c) { return c.transparent == 1; },
      [](C c) { return c.appearEffect == 3 && c.appearValueA == 4 && c.appearValueB == 5; },
      [](C c) { return c.defeatEffect == 4 && c.defeatValue == 6; },
      [](C c) { return c.markShown == 1 && c.markNumber == 12; },
      [](C c) { return c.fixedFacing == 0; },
      [](C c) { return c.flying == 2; },
      [](C c) { return c.invincible == 2 && c.invincibleColour == 3; },
      [](C c) { return c.blockChara == 1; },
      [](C c) { return c.size == 4; },
      [](C c) { return c.scrollSync == 1; },
      [](C c) { return c.sightShape == 2 && c.sightRange == 8; },
      [](C c) { return c.maxHp == 99; },
      [](C c) { return c.maxSp == 98; },
      [](C c) { return c.hitRange == 3; },
      [](C c) { return c.bodyPower == 97; },
      [](C c) { return c.bodyImpact == 96; },
      [](C c) { return c.hitEffect == 11; },
      [](C c) { return c.defence == 95; },
      [](C c) { return c.impactResist == 94; },
      [](C c) { return c.stopEase == 93; },
      [](C c) { return c.activityRange == 3 && c.stayActive == 1; },
      [](C c) { return c.activationSwitch == 92 && c.activationOn == 1; },
      [](C c) { return c.score == 91; },
      [](C c) { return c.keptSetting == 0; },
      [](C c) { return c.flows.size() == 1 && c.flows[0].trigger == 4; },
  };
  // Compilation fails unless there is one predicate per inheritance group.
  static_assert(std::size(groups) == cEdChara::kInheritGroups);
  data.live.charaPalette = {cEdChara(), cEdChara(), parent};
  for (int on = 0; on < cEdChara::kInheritGroups; ++on) {
    cEdChara child;
    child.parentKind = 2;
    child.parentIndex = 2;
    child.switches[static_cast<std::size_t>(on)] = 1;
    cEdChara loaded = ThroughVersion(child, kDataVersion);
    for (int g = 0; g < cEdChara::kInheritGroups; ++g) {
      // Copies and the block flag never stay on a player character.
      if (on == 1 && (g == 6 || g == 19)) continue;
      EXPECT_EQ(groups[g](loaded), g == on) << "switch " << on << " group " << g;
    }
  }
}

// Loading mends members against the fixture's database lists. Size -3 becomes 1, and op 0 clears
// copies and the block flag. A graphic of kBmpCharaExc (5) on sheet 4 becomes 1. Anime set 3 of 3
// and hit effect 12 of 12 become 0, and appear effect -1 becomes 0. Defeat effect 5, the last of
// six, stays.
TEST_F(CharaTest, ValidationMends) {
  cEdChara c;
  c.graphic = 1;
  c.size = -3;
  c.op = 0;
  c.copies = 3;
  c.blockChara = 1;
  c.sheet = 4;
  c.graphic = static_cast<std::int16_t>(evtest::kBmpCharaExc);
  c.animeSet = static_cast<std::int16_t>(evtest::kAnimeSets);
  c.appearEffect = -1;
  c.defeatEffect = static_cast<std::int16_t>(evtest::kCharaEffects - 1);
  c.hitEffect = static_cast<std::int16_t>(evtest::kEffects);
  cEdChara loaded = ThroughVersion(c, kDataVersion);
  EXPECT_EQ(loaded.size, 1);
  EXPECT_EQ(loaded.copies, 0);
  EXPECT_EQ(loaded.blockChara, 0);
  EXPECT_EQ(loaded.graphic, 1);
  EXPECT_EQ(loaded.animeSet, 0);
  EXPECT_EQ(loaded.appearEffect, 0);
  EXPECT_EQ(loaded.defeatEffect, evtest::kCharaEffects - 1);
  EXPECT_EQ(loaded.hitEffect, 0);
  // Size 10 is kept, and with op 1 the copies and the block flag stay.
  c.size = 10;
  c.op = 1;
  loaded = ThroughVersion(c, kDataVersion);
  EXPECT_EQ(loaded.size, 10);
  EXPECT_EQ(loaded.copies, 3);
  EXPECT_EQ(loaded.blockChara, 1);
}

// Flows 0 and 2 have nothing set and are pruned on load. Flows 1, 3 and 5 keep a trigger, a switch
// letter or a command. Flow 4 is marked for test play and is dropped unless the context's testPlay
// flag is on.
TEST_F(CharaTest, EmptyFlowsArePrunedAndTestFlowsDropped) {
  cEdChara c;
  c.flows.resize(6);
  c.flows[1].trigger = 2;
  c.flows[3].switchLetter = 1;
  c.flows[4].testPlayOnly = 1;  // dropped outside test play
  c.flows[4].trigger = 5;
  c.flows[5].cmds.resize(1);
  std::vector<std::uint8_t> image = ImageAt(c);
  cEdChara loaded;
  ASSERT_TRUE(LoadImage(loaded, image));
  ASSERT_EQ(loaded.flows.size(), 3u);
  EXPECT_EQ(loaded.flows[0].trigger, 2);
  EXPECT_EQ(loaded.flows[1].switchLetter, 1);
  EXPECT_EQ(loaded.flows[2].cmds.size(), 1u);

  // The same image loads again with the flag on, so dropping happens at load time; flow 4 is kept,
  // making four.
  data.context.flags.testPlay = true;
  ASSERT_TRUE(LoadImage(loaded, image));
  EXPECT_EQ(loaded.flows.size(), 4u);
  // Test-play flows go before the upgrades of an old file, and the only
  // flags a flow keeps against pruning are its first two bytes.
  data.context.flags.testPlay = false;
  cEdChara old;
  old.flows.resize(2);
  old.flows[0].testPlayOnly = 1;
  old.flows[1].checkOnce = 1;
  // At version 160, flow 0 is dropped for test play and flow 1, with only checkOnce set, is
  // pruned, leaving none.
  ASSERT_TRUE(LoadImage(loaded, ImageAt(old, 160)));
  EXPECT_TRUE(loaded.flows.empty());
}

// The offsets are base plus step times the copy number, negated only when the axis is mirrored and
// the second argument is 1. X is 8 + 2 * 3 = 14, hence -14; Y is -1 + 5 * 2 = 9, hence -9.
TEST_F(CharaTest, CopyOffsets) {
  cEdChara c;
  c.copyXBase = 8;
  c.copyXStep = 2;
  c.copyXMirrored = 1;
  EXPECT_EQ(c.GetCopyOffsetX(3, 1), -14.0);
  EXPECT_EQ(c.GetCopyOffsetX(3, 0), 14.0);
  c.copyXMirrored = 0;
  EXPECT_EQ(c.GetCopyOffsetX(3, 1), 14.0);
  c.copyYBase = -1;
  c.copyYStep = 5;
  c.copyYMirrored = 1;
  EXPECT_EQ(c.GetCopyOffsetY(2, 1), -9.0);
}

// Item defaults, then where three members sit in the image and a byte-exact round trip.
TEST_F(ItemTest, DefaultsRoundTripAndFileOrder) {
  cEdItem fresh;
  EXPECT_EQ(fresh.sheet, 2);
  EXPECT_EQ(fresh.pickUpDisplay, 1);
  EXPECT_EQ(fresh.size, 1);
  EXPECT_EQ(fresh.kept3, 6);
  EXPECT_EQ(fresh.switches.size(), 13u);
  cEdItem item;
  item.graphic = 3;
  item.pickUpKind = 2;
  item.pickUpDisplay = 0;
  item.size = 7;
  item.pickUpSound = 0x0102;
  item.cmds.resize(2);
  // The sound list needs 0x0103 entries for sound 0x0102 to be kept; with the fixture's nine
  // sounds it would load as 0, as the next test shows.
  data.database.sounds.resize(0x0103);
  std::vector<std::uint8_t> bytes = ImageAt(item);
  // Arrays: 1, 2, 1, 1, 2, 2, 2, 1, 2, 1, 1, 1, 2 = 19 bytes, then the
  // display before the kind, the size and the sound.
  const std::size_t arrays = 8;
  // Offset 8 skips the version and array count words, so the display, kind and size are at 27, 28
  // and 29.
  EXPECT_EQ(bytes[arrays + 19], 0);  // pick-up display
  EXPECT_EQ(bytes[arrays + 20], 2);  // pick-up kind
  EXPECT_EQ(bytes[arrays + 21], 7);  // size
  cEdItem loaded;
  ASSERT_TRUE(LoadImage(loaded, bytes));
  EXPECT_EQ(loaded.pickUpKind, 2);
  EXPECT_EQ(loaded.pickUpDisplay, 0);
  EXPECT_EQ(loaded.pickUpSound, 0x0102);
  EXPECT_EQ(loaded.cmds.size(), 2u);
  // Re-saving the loaded item gives the same bytes, so loading reads these members in the order
  // saving writes them.
  EXPECT_EQ(ImageAt(loaded), bytes);
}

// Sizes 0 and -5 load as 1. A sound equal to kSounds (9) is out of range and loads as 0, while 8
// stays.
TEST_F(ItemTest, ValidationAndInheritance) {
  cEdItem item;
  for (int size : {0, -5}) {
    item.size = static_cast<std::int8_t>(size);
    EXPECT_EQ(ThroughVersion(item, kDataVersion).size, 1);
  }
  item.size = 3;
  item.pickUpSound = static_cast<std::int16_t>(evtest::kSounds);
  EXPECT_EQ(ThroughVersion(item, kDataVersion).pickUpSound, 0);
  item.pickUpSound = static_cast<std::int16_t>(evtest::kSounds - 1);
  EXPECT_EQ(ThroughVersion(item, kDataVersion).pickUpSound, evtest::kSounds - 1);

  cEdItem parent;
  parent.name = "coin";
  parent.kept1 = 1;
  parent.kept2 = 2;
  parent.kept3 = 3;
  parent.size = 4;
  parent.pickUpKind = 1;
  parent.pickUpDisplay = 0;
  parent.pickUpSound = 2;
  parent.cmds.resize(3);
  parent.graphic = 9;
  data.common.items = {cEdItem(), parent};
  using I = const cEdItem&;
  const std::function<bool(I)> groups[] = {
      [](I i) { return i.name == "coin"; },
      [](I i) { return i.condMode == 1; },
      [](I i) { return i.kept1 == 1; },
      [](I i) { return i.kept2 == 2; },
      [](I i) { return i.graphic == 9; },
      [](I i) { return i.kept3 == 3; },
      [](I i) { return i.hidden == 1; },
      [](I i) { return i.markNumber == 5; },
      [](I i) { return i.size == 4; },
      [](I i) { return i.pickUpKind == 1; },
      [](I i) { return i.pickUpDisplay == 0; },
      [](I i) { return i.pickUpSound == 2; },
      [](I i) { return i.cmds.size() == 3; },
  };
  // Set on the stored copy: the vector took its own copy of parent at the assignment above, so
  // changing parent now would not reach it.
  data.common.items[1].condMode = 1;
  data.common.items[1].hidden = 1;
  data.common.items[1].markNumber = 5;
  // Each switch in turn; only the predicate at the same index may hold.
  for (int on = 0; on < cEdItem::kInheritGroups; ++on) {
    cEdItem child;
    child.parentKind = 1;
    child.parentIndex = 1;
    child.switches[static_cast<std::size_t>(on)] = 1;
    cEdItem loaded = ThroughVersion(child, kDataVersion);
    for (int g = 0; g < cEdItem::kInheritGroups; ++g)
      EXPECT_EQ(groups[g](loaded), g == on) << "switch " << on << " group " << g;
  }
}

// Kind 1 looks in the common items and kind 2 in the stage's item palette. An index below 0 or
// equal to the list size, or any other kind, gives nullptr.
TEST_F(ItemTest, FindItemDef) {
  data.common.items.resize(3);
  data.live.itemPalette.resize(2);
  EXPECT_EQ(FindItemDef(1, 0), &data.common.items[0]);
  EXPECT_EQ(FindItemDef(1, 2), &data.common.items[2]);
  EXPECT_EQ(FindItemDef(1, 3), nullptr);
  EXPECT_EQ(FindItemDef(1, -1), nullptr);
  EXPECT_EQ(FindItemDef(2, 1), &data.live.itemPalette[1]);
  EXPECT_EQ(FindItemDef(2, 2), nullptr);
  EXPECT_EQ(FindItemDef(3, 0), nullptr);
  EXPECT_EQ(FindItemDef(0, 1), nullptr);
}

}  // namespace
