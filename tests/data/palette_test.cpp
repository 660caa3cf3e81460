#include "data/palette/palette.h"

#include <gtest/gtest.h>

#include "data/event/sub_records.h"
#include "defs_fixture.h"
#include "support/temp_dir.h"

namespace {

using defstest::DefsTest;
using defstest::Named;
using evtest::ImageAt;
using evtest::LoadImage;

// The palette layout without the save's validation: three lists as given.
std::vector<std::uint8_t> RawPalette(std::vector<cEdBlock> blocks, std::vector<cEdChara> charas,
                                     std::vector<cEdItem> items, std::uint32_t version = kDataVersion) {
  defstest::RoomyPalettes roomy;
  auto file = cRecordFile::ForWriting(version);
  file->WriteU32(0);
  file->WriteU32(0);
  WriteDefList(*file, blocks);
  WriteDefList(*file, charas);
  WriteDefList(*file, items);
  return file->Bytes();
}

struct PaletteTest : DefsTest {
  // The palette under test is the context's common palette, as at start-up.
  cEdPalette& palette = data.common;
};

TEST_F(PaletteTest, FreshPaletteAndRoundTrip) {
  cEdPalette fresh;
  EXPECT_EQ(fresh.blocks.size(), 1u);
  EXPECT_EQ(fresh.charas.size(), 1u);
  EXPECT_EQ(fresh.items.size(), 1u);

  palette.blocks = Named<cEdBlock>(4);
  palette.blocks[0] = cEdBlock();
  palette.blocks[2].graphic = 5;
  palette.charas = Named<cEdChara>(3);
  palette.charas[0] = cEdChara();
  palette.charas[1].flows.resize(1);
  palette.charas[1].flows[0].trigger = 2;
  palette.items = Named<cEdItem>(2);
  palette.items[0] = cEdItem();
  palette.items[1].cmds.resize(1);
  std::vector<std::uint8_t> image = ImageAt(palette);
  cEdPalette loaded;
  ASSERT_TRUE(LoadImage(loaded, image));
  EXPECT_EQ(loaded.blocks.size(), 4u);
  EXPECT_EQ(loaded.blocks[2].graphic, 5);
  EXPECT_EQ(loaded.charas[1].flows.size(), 1u);
  EXPECT_EQ(ImageAt(loaded), image);
}

TEST_F(PaletteTest, ShortListsAndEntryZero) {
  cEdBlock odd;
  odd.name = "zero";
  odd.graphic = 9;
  odd.switches.assign(11, 1);
  cEdBlock one = odd;
  one.name = "one";
  cEdChara chara;
  chara.maxHp = 50;
  ASSERT_TRUE(LoadImage(palette, RawPalette({odd, one}, {chara}, {})));
  ASSERT_EQ(palette.blocks.size(), 2u);
  EXPECT_EQ(palette.blocks[0].name, "");     // entry 0 reset
  EXPECT_EQ(palette.blocks[0].graphic, 0);
  EXPECT_EQ(palette.blocks[0].collision, 0);  // and validated as an empty cell
  EXPECT_EQ(palette.blocks[1].name, "one");
  EXPECT_EQ(palette.blocks[1].graphic, 9);
  EXPECT_EQ(palette.blocks[1].switches, std::vector<std::uint8_t>(11, 0));  // switches off
  ASSERT_EQ(palette.charas.size(), 2u);
  EXPECT_EQ(palette.charas[0].maxHp, 10);
  EXPECT_EQ(palette.items.size(), 2u);  // none in the file: two defaults

  ASSERT_TRUE(LoadImage(palette, RawPalette({}, {}, {})));
  EXPECT_EQ(palette.blocks.size(), 2u);
  EXPECT_EQ(palette.charas.size(), 2u);
}

// A parent later in the list being read is still a default element.
TEST_F(PaletteTest, ParentsAreTakenAsTheyStandWhileTheListFills) {
  std::vector<cEdChara> charas(6);
  for (cEdChara& c : charas) c.maxHp = 77;
  charas[2].parentKind = 1;
  charas[2].parentIndex = 5;
  charas[2].switches[23] = 1;  // max HP
  charas[4].parentKind = 1;
  charas[4].parentIndex = 1;  // already read
  charas[4].switches[23] = 1;
  charas[1].maxHp = 33;
  ASSERT_TRUE(LoadImage(palette, RawPalette({}, charas, {})));
  EXPECT_EQ(palette.charas[2].maxHp, 10);
  EXPECT_EQ(palette.charas[4].maxHp, 33);
  EXPECT_EQ(palette.charas[5].maxHp, 77);
  for (const cEdChara& c : palette.charas) EXPECT_EQ(c.switches, std::vector<std::uint8_t>(37, 0));
}

// The common palette loads while the live stage is cleared (one entry per
// list): its references into stage palettes are cleared.
TEST_F(PaletteTest, ReferencesIntoTheClearedStagePalette) {
  cEdBlock b;
  b.graphic = 1;
  b.itemKind = 2;
  b.itemIndex = 1;
  b.parentKind = 2;
  b.parentIndex = 1;
  cEdChara c;
  c.flows.resize(1);
  cEdCmd pickUp;
  pickUp.kind = 25;  // item pick-up: p[0] 0 stage palette, p[1] the index
  pickUp.params = {0, 3, 0};
  c.flows[0].cmds.push_back(pickUp);
  cEdCmd common = pickUp;
  common.params = {1, 1, 0};
  c.flows[0].cmds.push_back(common);
  ASSERT_TRUE(LoadImage(palette, RawPalette({cEdBlock(), b}, {cEdChara(), c}, {})));
  const cEdBlock& block = palette.blocks[1];
  EXPECT_EQ(block.parentKind, 0);
  EXPECT_EQ(block.itemKind, 0);
  EXPECT_EQ(block.itemIndex, 0);
  const std::vector<cEdCmd>& cmds = palette.charas[1].flows[0].cmds;
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].params[1], 1);  // outside the stage's one item
  EXPECT_EQ(cmds[1].params[1], 1);  // inside the common palette's two items
}

cEdCmd Cmd(int kind, std::vector<std::int32_t> params = {}) {
  cEdCmd cmd;
  cmd.kind = static_cast<std::int8_t>(kind);
  cmd.params = std::move(params);
  return cmd;
}

cEdCmd ShotCmd(int kind, int palette, int index) {
  cEdCmd cmd = Cmd(kind);
  CreateSubRecord(cmd.shot);
  if (kind <= 12) {
    cmd.shot->nGiveItemPalette = static_cast<std::int8_t>(palette);
    cmd.shot->nGiveItem = static_cast<std::int16_t>(index);
  } else {
    cmd.shot->nSummonPalette = static_cast<std::int8_t>(palette);
    cmd.shot->nSummonIndex = static_cast<std::int16_t>(index);
  }
  return cmd;
}

// Start-up reads the common palette through a scratch copy while the
// context's common palette is still the one-entry default: the references
// the file makes into itself must be resolved against the lists being read.
TEST_F(PaletteTest, AScratchReadResolvesReferencesIntoItself) {
  std::vector<cEdBlock> blocks(4);
  for (cEdBlock& b : blocks) b.graphic = 1;  // not empty cells
  blocks[1].collision = 2;
  blocks[2].parentKind = 1;  // inherits the collision of block 1
  blocks[2].parentIndex = 1;
  blocks[2].switches[6] = 1;
  blocks[3].itemKind = 1;  // holds item 2 of this palette
  blocks[3].itemIndex = 2;
  std::vector<cEdChara> charas(5);
  charas[1].maxHp = 33;
  charas[2].parentKind = 1;
  charas[2].parentIndex = 1;
  charas[2].switches[23] = 1;  // max HP
  charas[3].parentKind = 1;  // later in the list: still a default element
  charas[3].parentIndex = 4;
  charas[3].switches[23] = 1;
  charas[4].maxHp = 44;
  charas[4].flows.resize(1);
  charas[4].flows[0].cmds = {Cmd(25, {0, 2, 0}), ShotCmd(11, 1, 2), ShotCmd(13, 0, 3), ShotCmd(14, 0, 4),
                             ShotCmd(15, 0, 2)};
  std::vector<cEdItem> items(3);
  items[2].cmds = {Cmd(10, {0, 2, 0})};
  items[2].cmds[0].family = 1;  // an item's own pick-up of common item 2
  const std::vector<std::uint8_t> bytes = RawPalette(blocks, charas, items);

  qmtest::TempDir dir;
  dir.Write("data/CommonPalette.cplt4", std::string(bytes.begin(), bytes.end()));
  ASSERT_EQ(palette.charas.size(), 1u);  // the context's palette is the default one
  ASSERT_TRUE(cRecord::LoadFileWhole(palette, "data\\CommonPalette.cplt4"));

  ASSERT_EQ(palette.blocks.size(), 4u);
  EXPECT_EQ(palette.blocks[2].parentKind, 1);
  EXPECT_EQ(palette.blocks[2].collision, 2);
  EXPECT_EQ(palette.blocks[3].itemKind, 1);
  EXPECT_EQ(palette.blocks[3].itemIndex, 2);
  ASSERT_EQ(palette.charas.size(), 5u);
  EXPECT_EQ(palette.charas[2].parentKind, 1);
  EXPECT_EQ(palette.charas[2].maxHp, 33);
  EXPECT_EQ(palette.charas[3].maxHp, 10);
  const std::vector<cEdCmd>& cmds = palette.charas[4].flows[0].cmds;
  ASSERT_EQ(cmds.size(), 5u);
  EXPECT_EQ(cmds[0].params[1], 2);  // pick-up of common item 2
  ASSERT_TRUE(cmds[1].shot);
  EXPECT_EQ(cmds[1].shot->nGiveItemPalette, 1);  // carried common item 2
  EXPECT_EQ(cmds[1].shot->nGiveItem, 2);
  EXPECT_EQ(cmds[2].shot->nSummonIndex, 3);  // summons common block 3,
  EXPECT_EQ(cmds[3].shot->nSummonIndex, 4);  // character 4
  EXPECT_EQ(cmds[4].shot->nSummonIndex, 2);  // and item 2
  ASSERT_EQ(palette.items.size(), 3u);
  EXPECT_EQ(palette.items[2].cmds[0].params[1], 2);
}

TEST_F(PaletteTest, TooNewOrDamagedFilesFail) {
  std::vector<std::uint8_t> image = RawPalette({}, {}, {});
  image[0] = 0x3E;  // version 830
  image[1] = 0x03;
  cEdPalette p;
  EXPECT_FALSE(LoadImage(p, image));
  image = RawPalette(Named<cEdBlock>(3), {}, {});
  image.resize(image.size() - 20);
  EXPECT_FALSE(LoadImage(p, image));
  std::vector<std::uint8_t> huge = RawPalette({}, {}, {});
  huge[12] = 0xFF;  // a block count of millions in a tiny file
  huge[13] = 0xFF;
  EXPECT_FALSE(LoadImage(p, huge));
}

}  // namespace
