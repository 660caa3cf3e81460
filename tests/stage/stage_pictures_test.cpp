// Pictures the stage loads from the database, checked through the code that
// draws them: special character pictures (entry 0 of their list has none),
// swords by facing, and items on the stage drawn as the item object says.
#include <gtest/gtest.h>

#include <set>

#include "../gfx/gfx_fixture.h"
#include "chara/chara.h"
#include "chara/sprite_source.h"
#include "data/database/database.h"
#include "media/gfx/fill.h"
#include "media/gfx/surface_table.h"
#include "play_fixture.h"
#include "chara/item.h"
#include "chara/shot.h"
#include "stage/stage_draw_links.h"
#include "stage/stage_resources.h"

namespace {

using gfxtest::PalNumAt;

constexpr int kBackground = 16;

class StagePictures : public PlayStage {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env.ok);
    PlayStage::SetUp();
    context.database = &db;
    scope.reset();
    scope = std::make_unique<DataContextScope>(context);
    DDFillRect(&BackBuffer, 0, 0, 640, 480, kBackground);
  }
  void TearDown() override {
    ReleaseStagePictures();
    PlayStage::TearDown();
  }
  // A picture w x h whose left half shows palette number a, its right half b.
  void WritePicture(const std::string& name, int w, int h, int a, int b) {
    std::vector<std::uint8_t> pix(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pix[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>(x < w / 2 ? a : b);
    env.WriteFile(name, gfxtest::Bmp8(w, h, pix, gfxtest::TestPalette()));
  }
  void LoadNumbered(int number, const std::string& file) {
    ASSERT_EQ(0, DDCreateSurfaceFromFile(&SurfaceTable[number], file.c_str(), 1, 32, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0,
                                         0, 0, 0));
  }

  gfxtest::GfxEnv env{gfxtest::kDD32};
  cDatabase db;
};

TEST_F(StagePictures, SpecialPicturesAreFoundByTheirOwnEntry) {
  WritePicture("one.bmp", 512, 64, 5, 5);
  WritePicture("two.bmp", 512, 64, 9, 9);
  db.bmpCharaExc.resize(3);
  db.bmpCharaExc[1].file = "one.bmp";
  db.bmpCharaExc[2].file = "two.bmp";
  scene->LoadSpecialImages();
  struct Case {
    int entry, colour;  // colour 0: no picture
  } cases[] = {{0, 0}, {1, 5}, {2, 9}, {3, 0}};
  for (const Case& c : cases) {
    for (int facing : {0, 1}) {
      cChara owner;
      owner.facing = facing;
      cSpriteSource s;
      cChara::SetSpriteSource(s, kSpriteFacing, 4, c.entry, 0, &owner, 0);
      if (c.colour == 0) {
        EXPECT_EQ(s.chosen, nullptr) << c.entry;
        continue;
      }
      ASSERT_NE(s.chosen, nullptr) << c.entry;
      EXPECT_EQ(PalNumAt(s.chosen, 0, 0), c.colour) << c.entry << " facing " << facing;
      EXPECT_EQ(PalNumAt(s.chosenOpposite, 0, 0), c.colour) << c.entry << " facing " << facing;
    }
  }
  // The 16-pixel icon reads the same entry.
  DrawSpriteIcon(&BackBuffer, 0, 0, 4, 2, 0);
  EXPECT_EQ(PalNumAt(&BackBuffer, 8, 8), 9);
}

TEST_F(StagePictures, SwordsShowThePictureOfTheirFacing) {
  WritePicture("left.bmp", 64, 32, 5, 5);
  WritePicture("right.bmp", 64, 32, 9, 9);
  db.swordTypes.resize(2);
  for (cEdSwordType& type : db.swordTypes) {
    type.picture0 = "left.bmp";
    type.picture1 = "right.bmp";
    type.parts.resize(1);
    type.parts[0].width = 16;
    type.parts[0].height = 16;
  }
  scene->LoadSwordImages();
  struct Case {
    int type, facing, scale, colour;
  } cases[] = {{0, 0, 1, 5}, {0, 1, 1, 9}, {1, 0, 1, 5}, {1, 1, 1, 9}, {1, 0, 2, 5}, {1, 1, 2, 9}};
  for (const Case& c : cases) {
    DDFillRect(&BackBuffer, 0, 0, 640, 480, kBackground);
    cShot sword;
    sword.projectile = 0;
    sword.def.nMotion = c.type;
    sword.def.nScale = c.scale;
    sword.facing = c.facing;
    sword.screenLeft = sword.screenTop = 100;
    sword.drawWidth = sword.drawHeight = 16 * c.scale;
    sword.baseDrawWidth = sword.baseDrawHeight = 16;
    sword.Draw(&BackBuffer, 1);
    EXPECT_EQ(PalNumAt(&BackBuffer, 104, 104), c.colour) << c.type << " " << c.facing << " " << c.scale;
  }
}

class StageItems : public StagePictures {
 protected:
  void SetUp() override {
    StagePictures::SetUp();
    WritePicture("item.bmp", 64, 32, 5, 9);  // graphic 0: animation frame 0 left, 1 right
    LoadNumbered(40, "item.bmp");
    LoadNumbered(41, "item.bmp");
    scene->SetState(kStagePlay);
  }
  // An item of the given definition drawn with its corner at (100, 100).
  cItem& Place(cEdItem def) {
    ItemList.emplace_back();
    cItem& item = ItemList.back();
    item.InitFromDef(1, def, 0);
    item.x = 320 + 100 + item.drawInsetX;
    item.y = 320 + 100 + item.drawInsetY;
    item.onScreen = 1;
    return item;
  }
  // The colours seen at (x, y) over `frames` draws of the stage's items.
  std::set<int> ColoursOver(int frames, int frozen, int x = 105, int y = 105) {
    std::set<int> seen;
    for (int f = 0; f < frames; ++f) {
      DDFillRect(&BackBuffer, 0, 0, 640, 480, kBackground);
      DrawObjectPasses(*scene, frozen);
      seen.insert(PalNumAt(&BackBuffer, x, y));
    }
    return seen;
  }
};

TEST_F(StageItems, DrawnByTheItemWithItsAnimationSizeAndHiding) {
  cEdItem def;
  Place(def);
  EXPECT_EQ(ColoursOver(40, 1), std::set<int>{5});  // frozen frames hold the frame
  EXPECT_EQ(ColoursOver(40, 0), (std::set<int>{5, 9}));  // the two frames alternate

  ItemList.clear();
  def.hidden = 1;
  Place(def);
  EXPECT_EQ(ColoursOver(2, 0), std::set<int>{kBackground});

  ItemList.clear();
  def.hidden = 0;
  def.size = 2;
  Place(def);
  EXPECT_EQ(ColoursOver(1, 1, 100 + 40, 100 + 40), std::set<int>{5});  // 64 x 64, stretched
}

}  // namespace
