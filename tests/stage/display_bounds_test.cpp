// Walkers that open a message window, show a picture or start an effect on
// every frame: the stage stops taking them at its bounds (in count, and in
// what the windows' and pictures' surfaces hold) and plays on, with one
// notice a bound in the game log; a window or picture replaced through its
// ID still is at the bound. A character's animations started by its flows
// are held the same way, each character to its own bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "base/stage_holdings.h"
#include "chara/cmd_handlers.h"
#include "data/event/command.h"
#include "display_scene_fixture.h"
#include "media/gfx/surface.h"
#include "stage/stage_resources.h"

namespace {

constexpr int kMessageKind = 19, kPlayAnimeKind = 28, kEffectKind = 29, kPictureKind = 32;
constexpr int kWalkers = 4;
constexpr int kFrames = 8;

cEdCmd Command(int kind, std::vector<std::int32_t> params, std::string text = {}) {
  cEdCmd c;
  c.kind = static_cast<std::int8_t>(kind);
  c.params = std::move(params);
  c.params.resize(18, 0);
  c.text = std::move(text);
  return c;
}

// For six frames.
cEdCmd BriefMessage(std::string text) { return Command(kMessageKind, {0, 0, 0, 0, 0, 0, 2, 1}, std::move(text)); }

// Until the stage ends, with an ID when `id` is 0 or more.
cEdCmd Message(std::string text, int id = -1) {
  cEdCmd c = Command(kMessageKind, {0, 0, 0, 0, 0, 0, 1}, std::move(text));
  if (id >= 0) {
    c.params[12] = 1;
    c.params[13] = id;
  }
  return c;
}

cEdCmd Picture(int number, int id = -1) {
  return Command(kPictureKind, {number, 0, 0, 0, 0, 0, 1, 100, 1, 0, 0, 0, id >= 0 ? 1 : 0, id >= 0 ? id : 0});
}

cEdCmd BriefPicture(int number) { return Command(kPictureKind, {number, 0, 0, 0, 0, 0, 1, 100, 2, 1}); }

cEdCmd Effect() { return Command(kEffectKind, {1, 1, 0, 0, 0, 0, 100, 0}); }

// An animation without frames: it never ends by itself.
cEdCmd PlayAnime() { return Command(kPlayAnimeKind, {0}); }

std::size_t Sum(const std::list<DDSURFACEDATA>& surfaces) {
  std::size_t bytes = 0;
  for (const DDSURFACEDATA& sd : surfaces) bytes += DDSurfaceBytes(&sd);
  return bytes;
}

std::size_t Notices(const std::string& log, const char* line) {
  std::size_t count = 0;
  for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
  return count;
}

struct Row {
  const char* name;
  Held kind;
  std::size_t (*most)();  // the row's bound in its unit
  cEdCmd (*command)();
  std::size_t (*held)(cSceneStage&);  // in the row's unit
  std::size_t (*listed)(cSceneStage&);
  std::size_t leastListed;  // what the walkers reach under the bound
  const char* notice;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

std::size_t Windows(cSceneStage& s) { return s.m_lstMsgWnd.size(); }
std::size_t Pictures(cSceneStage& s) { return s.m_lstPicture.size(); }
std::size_t Effects(cSceneStage& s) { return s.m_lstEffect.size(); }
std::size_t MostFlowAnimes(cSceneStage&) {
  std::size_t most = 0;
  for (const cCpuChara& c : CharaList) most = std::max(most, c.flowAnimes.size());
  return most;
}

constexpr const char* kWideText = "ABCDEFGH";

// Two and a half windows or pictures: the walkers show two.
std::size_t TwoWindowsAndAHalf() {
  const TEXTSIZE size = MeasureMsgText(kWideText);
  return DDSurfaceBytesFor(size.cx, size.cy) * 5 / 2;
}
std::size_t TwoPicturesAndAHalf() { return DDSurfaceBytesFor(16, 8) * 5 / 2; }

const Row kRows[] = {
    {"windows", Held::kMsgWindows, [] { return std::size_t{5}; }, [] { return Message("ABC"); }, Windows, Windows, 5,
     "message refused: the stage shows"},
    {"window_bytes", Held::kMsgWindowBytes, TwoWindowsAndAHalf, [] { return Message(kWideText); },
     [](cSceneStage&) { return Off_MsgBytes; }, Windows, 2, "message windows hold"},
    {"pictures", Held::kPictures, [] { return std::size_t{3}; }, [] { return Picture(1); }, Pictures, Pictures, 3,
     "picture refused: the stage shows"},
    {"picture_bytes", Held::kPictureBytes, TwoPicturesAndAHalf, [] { return Picture(2); },
     [](cSceneStage&) { return PictureSurfaceBytes; }, Pictures, 2, "pictures hold"},
    {"effects", Held::kEffects, [] { return std::size_t{4}; }, Effect, Effects, Effects, 4, "effect refused"},
    {"flow_animations", Held::kFlowAnimes, [] { return std::size_t{5}; }, PlayAnime, MostFlowAnimes, MostFlowAnimes,
     5, "animation refused"},
};

struct DisplayBoundsTest : DisplaySceneTest {
  void SetUp() override {
    DisplaySceneTest::SetUp();
    if (HasFatalFailure()) return;
    // Effect 1 (no sheet: it draws nothing) lasts far longer than the
    // test; pictures 1 (8 x 4) and 2 (16 x 8).
    for (const auto& [name, width, height] : {std::tuple{"a.bmp", 8, 4}, std::tuple{"b.bmp", 16, 8}})
      env->WriteFile(name, gfxtest::Bmp8(width, height, std::vector<std::uint8_t>(std::size_t(width) * height, 5),
                                         gfxtest::TestPalette()));
    GameDatabase = cDatabase();
    GamePreparedTables = PreparedTables();
    GameDatabase.effects.assign(2, cEdEffect());
    GameDatabase.effects[1].frames.assign(1, cEdEffectFrame());
    GameDatabase.effects[1].frames[0].duration = 1000;
    GameDatabase.pictures = {cEdPicture(), cEdPicture(), cEdPicture()};
    GameDatabase.pictures[1].file = "a.bmp";
    GameDatabase.pictures[2].file = "b.bmp";
    PrepareDatabaseTables(GameDatabase, GamePreparedTables);
    db = GameDatabase;
  }
  void TearDown() override {
    ResetHeldBoundsForTest();
    scene->ReleasePictures();
    scene->m_lstEffect.clear();
    scene->m_lstMsgWnd.clear();
    ReleaseStagePictures();
    GameDatabase = cDatabase();
    GamePreparedTables = PreparedTables();
    DisplaySceneTest::TearDown();
  }

  // Walkers running `cmd` on every frame.
  void PlaceWalkers(const cEdCmd& cmd) {
    cEdFlow flow;
    flow.cmds = {cmd};
    for (int i = 0; i < kWalkers; ++i) {
      cEdChara walker = CpuEntry(6 + 2 * i);
      walker.flows = {flow};
      stage.placedCharas.push_back(walker);
    }
    KeepLoadedCopies();
  }

  cHero& Hero() { return HeroVector.front(); }
  void Run(const cEdCmd& cmd) {
    cEdCmd def = cmd;
    if (def.kind == kPictureKind) {
      PictureCmdEvent({Hero(), nullptr, def});
    } else {
      MessageCmdEvent({Hero(), nullptr, def});
    }
  }
};

struct DisplayBoundRows : DisplayBoundsTest, ::testing::WithParamInterface<Row> {};

TEST_P(DisplayBoundRows, WalkersStopAtTheBoundAndPlayOn) {
  const Row& row = GetParam();
  PlaceWalkers(row.command());
  Build();
  ASSERT_TRUE(scene->Built());
  const std::size_t most = row.most();
  SetHeldBoundForTest(row.kind, most);
  scene->SetState(kStagePlay);
  for (int frame = 0; frame < kFrames; ++frame) {
    scene->StatePlay();
    ASSERT_LE(row.held(*scene), most) << "frame " << frame;
    ASSERT_EQ(Off_MsgBytes, Sum(Off_Msg)) << "frame " << frame;
    ASSERT_EQ(PictureSurfaceBytes, Sum(PictureSurfaces)) << "frame " << frame;
  }
  EXPECT_GE(row.listed(*scene), row.leastListed);  // the walkers did reach it
  EXPECT_LT(row.listed(*scene), static_cast<std::size_t>(kWalkers * kFrames));
  EXPECT_EQ(PictureSurfaces.size(), scene->m_lstPicture.size());
  EXPECT_EQ(scene->State(), kStagePlay);
  const std::string log = dir.Read("Report_Game.txt");
  EXPECT_EQ(Notices(log, row.notice), 1u) << log;
  // A new attempt starts from nothing held.
  Build();
  EXPECT_EQ(Off_MsgBytes, 0u);
  EXPECT_EQ(PictureSurfaceBytes, 0u);
}

INSTANTIATE_TEST_SUITE_P(Lists, DisplayBoundRows, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// At the count bound a window or picture with an ID is still replaced on
// every call, at its size or another; only a new one is refused.
TEST_F(DisplayBoundsTest, ReplacingThroughAnIdWorksAtTheBound) {
  Build();
  ASSERT_TRUE(scene->Built());
  SetHeldBoundForTest(Held::kMsgWindows, 3);
  SetHeldBoundForTest(Held::kPictures, 2);
  for (int id = 1; id <= 3; ++id) Run(Message("ID", id));
  Run(Picture(1, 1));
  Run(Picture(1, 2));
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const std::string text(static_cast<std::size_t>(1 + i % 3 * 4), 'X');
    Run(Message(text, 2));
    Run(Picture(1 + i % 2, 2));
    ASSERT_EQ(scene->m_lstMsgWnd.size(), 3u);
    EXPECT_EQ(std::next(scene->m_lstMsgWnd.begin())->text, text);
    ASSERT_EQ(scene->m_lstPicture.size(), 2u);
    EXPECT_EQ(scene->m_lstPicture.back().pictureNumber, 1 + i % 2);
    EXPECT_EQ(Off_MsgBytes, Sum(Off_Msg));
    EXPECT_EQ(PictureSurfaceBytes, Sum(PictureSurfaces));
  }
  EXPECT_EQ(Notices(dir.Read("Report_Game.txt"), "refused"), 0u);
  Run(Message("new", 4));
  Run(Picture(1, 3));
  EXPECT_EQ(scene->m_lstMsgWnd.size(), 3u);
  EXPECT_EQ(scene->m_lstPicture.size(), 2u);
  EXPECT_EQ(PictureSurfaces.size(), 2u);
  const std::string log = dir.Read("Report_Game.txt");
  EXPECT_EQ(Notices(log, "message refused"), 1u) << log;
  EXPECT_EQ(Notices(log, "picture refused"), 1u) << log;
}

// Windows and pictures that end by themselves give back what they held:
// at a byte bound that three of each fill, three more show once they are
// gone.
TEST_F(DisplayBoundsTest, TheByteTotalsFollowWindowsAndPicturesThatEnd) {
  Build();
  ASSERT_TRUE(scene->Built());
  scene->SetState(kStagePlay);
  const TEXTSIZE size = MeasureMsgText(kWideText);
  SetHeldBoundForTest(Held::kMsgWindowBytes, DDSurfaceBytesFor(size.cx, size.cy) * 3);
  SetHeldBoundForTest(Held::kPictureBytes, DDSurfaceBytesFor(16, 8) * 3);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (int i = 0; i < 5; ++i) {
      Run(BriefMessage(kWideText));
      Run(BriefPicture(2));
    }
    EXPECT_EQ(scene->m_lstMsgWnd.size(), 3u);
    EXPECT_EQ(scene->m_lstPicture.size(), 3u);
    EXPECT_EQ(Off_MsgBytes, Sum(Off_Msg));
    EXPECT_EQ(PictureSurfaceBytes, Sum(PictureSurfaces));
    for (int frame = 0; frame < 10; ++frame) scene->StatePlay();
    EXPECT_TRUE(scene->m_lstMsgWnd.empty());
    EXPECT_TRUE(scene->m_lstPicture.empty());
    EXPECT_EQ(Off_MsgBytes, 0u);
    EXPECT_EQ(PictureSurfaceBytes, 0u);
  }
}

}  // namespace
