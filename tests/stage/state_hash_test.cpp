// The state hash: what it covers, what it leaves out on purpose, that it
// depends on values only (never on addresses or leftover memory), how its
// lines are written, and the check of random draws by other threads.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <thread>

#include "base/log.h"
#include "base/timing.h"
#include "chara/run_flow.h"
#include "platform/os/clock.h"
#include "platform/os/crt_rand.h"
#include "platform/window/virtual_keys.h"
#include "replay_fixture.h"
#include "display/chara_effect_anim.h"
#include "display/effect_obj.h"
#include "chara/item.h"
#include "display/live_map.h"
#include "display/msg_wnd.h"
#include "display/picture_obj.h"
#include "display/scr_effect_anim.h"
#include "stage/screen_colour.h"
#include "chara/shot.h"

namespace replaytest {
namespace {

// Each test starts in stage play: title item 3 (play mode 2) is chosen, the stage is entered and
// 120 scripted frames are run. The tests below rely on there being exactly two characters, so
// CharaList.front() and CharaList.back() are different objects.
struct StateHashTest : ReplayStageTest {
  void SetUp() override {
    ReplayStageTest::SetUp();
    ChooseOnTitle(3);
    Enter();
    for (int f = 0; f < 120; ++f) Frame(ScriptedInput(f));
    ASSERT_EQ(scene->State(), kStagePlay);
    ASSERT_EQ(CharaList.size(), 2u);
  }
};

// Adds one shot (id 1, placed in group 0), one item, one effect object, one picture, one message
// window and one command in the first character's first flow. Without these, the changes below
// that edit a list's last element or a command's counter would have nothing to act on.
TEST_F(StateHashTest, EveryPartOfTheStageChangesTheHash) {
  ShotList.emplace_back();
  ShotList.back().id = 1;
  scene->GroupShots(0).push_back(&ShotList.back());
  ItemList.emplace_back();
  scene->m_lstEffect.emplace_back();
  scene->m_lstPicture.emplace_back();
  scene->m_lstMsgWnd.emplace_back();
  CharaList.front().runFlows.at(0).vecCmd.resize(1);
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // The changes are not undone, so each one is measured against the state left by all the earlier
  // ones. The "character target" change points to the other character, so it alters a link, which
  // the hash takes in as an id.
  const Change changes[] = {
      {"hero position", [] { HeroVector[0].x += 1; }},
      {"hero velocity", [] { HeroVector[0].vy = 0.5; }},
      {"hero animation step", [] { HeroVector[0].anim.SetPattern(1, 1); }},
      {"hero facing", [] { HeroVector[0].facing ^= 1; }},
      {"character HP", [] { CharaList.front().hp -= 1; }},
      {"character SP", [] { CharaList.front().sp += 1; }},
      {"character flag", [] { CharaList.front().contactBelow ^= 1; }},
      {"character pusher", [] { CharaList.front().pusherId = 7; }},
      {"character variable", [] { CharaList.front().variables.at(1) += 1; }},
      {"character state switch", [] { CharaList.front().def.flying ^= 1; }},
      {"character draw effect", [] { CharaList.front().drawEffect.counter += 1; }},
      {"character target", [] { CharaList.front().targets.at(0) = &CharaList.back(); }},
      {"flow counter", [] { CharaList.front().runFlows.at(0).nElapsed += 1; }},
      {"command counter", [] { CharaList.front().runFlows.at(0).vecCmd.at(0).nRest += 1; }},
      {"shot", [] { ShotList.back().vx = 2; }},
      {"shot group", [this] { scene->GroupShots(1).push_back(&ShotList.back()); }},
      {"item", [] { ItemList.back().carried = 1; }},
      {"group order", [this] { scene->GroupObjects(1).reverse(); }},
      {"map cell", [] { LiveMap.m_vecCells.at(3).block = 2; }},
      {"map latch", [] { LiveMap.m_vecCells.at(3).latch = 1; }},
      {"scroll axis", [this] { scene->m_AxisY.position += 0.25; }},
      {"switch", [] { Progress.m_vecSwitch.at(7) ^= 1; }},
      {"common variable", [] { Progress.m_vecVariable.at(7) += 1; }},
      {"stage variable", [this] { scene->m_vecStageVar.at(7) += 1; }},
      {"score", [] { Progress.m_nStageScore += 1; }},
      {"tally", [] { Progress.m_nHpTally += 1; }},
      {"lives", [] { Progress.m_nLivesLeft += 1; }},
      {"time left", [this] { scene->m_nTimeLeft -= 1; }},
      {"time-limit tick", [] { TickCounter(1, 1000); }},
      {"effect object", [this] { scene->m_lstEffect.back().x += 1; }},
      {"picture", [this] { scene->m_lstPicture.back().framesLeft += 1; }},
      {"message window", [this] { scene->m_lstMsgWnd.back().text = "a"; }},
      {"screen effect", [this] { scene->m_ScrEffect.current += 1; }},
      {"screen colour", [this] { scene->m_ScreenColour.counter += 1; }},
      {"random state", [] { platform::rand(); }},
  };
  // The "before" value is taken again on every pass, so each EXPECT_NE isolates a single change.
  for (const Change& c : changes) {
    const std::uint64_t before = HashStage(*scene);
    c.apply();
    EXPECT_NE(HashStage(*scene), before) << c.what;
  }
}

// Each of these fields, and the hero's gauge timer and the input buttons, must leave the hash
// equal to the value taken before any of them was set.
TEST_F(StateHashTest, InputHandlingAndWhatOnlyTheStageEndReadsAreLeftOut) {
  const std::uint64_t before = HashStage(*scene);
  scene->m_bButtonGate = 1;
  scene->m_nSavedState = 4;
  scene->m_nSavedSubStep = 1;
  scene->m_vecChangedCell.push_back(5);
  scene->m_vecRankPos.assign(5, 2);
  InputVector[0].m_wButtons = 3;
  HeroVector[0].hpGauge.timer = 9;
  EXPECT_EQ(HashStage(*scene), before);
}

// The same stage built twice, in memory used differently each time, hashes
// the same: links go in as ids and lists in their own order.
TEST_F(StateHashTest, AddressesAndHeapHistoryDoNotCount) {
  // The virtual clock makes the seed that SetStage takes from the clock the same in both builds.
  // srand(99) after each build puts the random state being hashed back to the same point.
  platform::SetVirtualClockForTest(true);  // the same seed from the clock both times
  platform::SetVirtualTimeForTest(1000);
  platform::srand(99);
  scene->SetStage(1, 0);
  platform::srand(99);
  const std::uint64_t first = HashStage(*scene);
  const auto firstParts = PartHashes(*scene);
  // There are 64 blocks, each at least 4096 bytes, so the memset stays inside every block. Freeing
  // every other block leaves holes, so the second build allocates at different addresses over
  // non-zero memory.
  std::vector<std::unique_ptr<char[]>> clutter;
  for (int i = 0; i < 64; ++i) {
    clutter.emplace_back(new char[4096 + i * 64]);
    std::memset(clutter.back().get(), 0xA5, 4096);
  }
  for (int i = 0; i < 64; i += 2) clutter[static_cast<std::size_t>(i)].reset();
  // The virtual time is set back to 1000, so the second SetStage reads the same time as the first.
  platform::SetVirtualTimeForTest(1000);
  scene->SetStage(1, 0);
  platform::srand(99);
  EXPECT_EQ(HashStage(*scene), first);
  EXPECT_EQ(PartHashes(*scene), firstParts);
  platform::SetVirtualClockForTest(false);
}

// Every member of every class is set by its constructor: objects built over
// memory full of different garbage hash alike.
template <class T>
std::uint64_t HashBuiltOver(unsigned char fill, const std::function<void(cStateHasher&, const T&)>& hash) {
  // Placement new runs T's constructor over the filled bytes, and the destructor must be called by
  // hand. With a user-provided constructor, any member it leaves unset keeps the fill byte, so the
  // hash changes with the fill.
  alignas(T) unsigned char buffer[sizeof(T)];
  std::memset(buffer, fill, sizeof buffer);
  T* object = new (buffer) T();
  cStateHasher h;
  hash(h, *object);
  object->~T();
  return h.Value();
}

template <class T>
void ExpectSetByConstructor(const char* name) {
  const std::function<void(cStateHasher&, const T&)> hash = [](cStateHasher& h, const T& o) { HashState(h, o); };
  // Fills of 0x00, 0xA5 and 0xFF are compared, so a member left unset shows up whichever of these
  // garbage patterns lies under it.
  EXPECT_EQ(HashBuiltOver<T>(0x00, hash), HashBuiltOver<T>(0xA5, hash)) << name;
  EXPECT_EQ(HashBuiltOver<T>(0x00, hash), HashBuiltOver<T>(0xFF, hash)) << name;
}

TEST(StateHashMembers, EveryClassSetsEveryMemberItHashes) {
  ExpectSetByConstructor<cStageObj>("cStageObj");
  ExpectSetByConstructor<cChara>("cChara");
  ExpectSetByConstructor<cCpuChara>("cCpuChara");
  ExpectSetByConstructor<cHero>("cHero");
  ExpectSetByConstructor<cItem>("cItem");
  ExpectSetByConstructor<cShot>("cShot");
  ExpectSetByConstructor<cRunCmd>("cRunCmd");
  ExpectSetByConstructor<cRunFlow>("cRunFlow");
  ExpectSetByConstructor<cEffectObj>("cEffectObj");
  ExpectSetByConstructor<cPictureObj>("cPictureObj");
  ExpectSetByConstructor<cMsgWnd>("cMsgWnd");
  ExpectSetByConstructor<cScrollAxis>("cScrollAxis");
  ExpectSetByConstructor<ScreenColourBlock>("ScreenColourBlock");
  // These three types are hashed only through part of their state. The screen and character effect
  // animations are hashed through their parameter base classes, and the scene only through
  // HashCounters. Each is checked with the 0x00 and 0xA5 fills only.
  const std::function<void(cStateHasher&, const cScrEffectAnim&)> scr = [](cStateHasher& h, const cScrEffectAnim& o) {
    HashState(h, static_cast<const ScrEffectParam&>(o));
  };
  EXPECT_EQ(HashBuiltOver<cScrEffectAnim>(0x00, scr), HashBuiltOver<cScrEffectAnim>(0xA5, scr));
  const std::function<void(cStateHasher&, const cCharaEffectAnim&)> fx = [](cStateHasher& h,
                                                                             const cCharaEffectAnim& o) {
    HashState(h, static_cast<const CharaEffectParam&>(o));
  };
  EXPECT_EQ(HashBuiltOver<cCharaEffectAnim>(0x00, fx), HashBuiltOver<cCharaEffectAnim>(0xA5, fx));
  const std::function<void(cStateHasher&, const cSceneStage&)> scene = [](cStateHasher& h, const cSceneStage& s) {
    s.HashCounters(h);
  };
  EXPECT_EQ(HashBuiltOver<cSceneStage>(0x00, scene), HashBuiltOver<cSceneStage>(0xA5, scene));
}

// The function as documented, written out plainly: FNV-1a a word at a
// time in four lanes, folded with the word count.
std::uint64_t Reference(const std::vector<std::uint64_t>& words) {
  // Word i goes into lane i % 4 by xor and then multiply. For five words, lane 0 takes words 0 and
  // 4, and lanes 1 to 3 take one word each. The lanes are then folded in order into a fresh
  // offset, and last the word count is folded in. With no words, the count 0 is folded into the
  // offset-seeded lanes.
  std::uint64_t lane[4];
  for (std::uint64_t& l : lane) l = cStateHasher::kOffset;
  for (std::size_t i = 0; i < words.size(); ++i) lane[i % 4] = (lane[i % 4] ^ words[i]) * cStateHasher::kPrime;
  std::uint64_t h = cStateHasher::kOffset;
  for (std::uint64_t l : lane) h = (h ^ l) * cStateHasher::kPrime;
  return (h ^ words.size()) * cStateHasher::kPrime;
}

TEST(StateHasher, WordsAsDocumented) {
  cStateHasher h;
  h.Add(std::int32_t{-1});     // zero-extended from its own width
  h.Add(std::int64_t{-1});
  h.Add(std::uint8_t{7});
  h.Add(true);
  h.Add(-0.0);                 // the bits of the double
  h.Add(std::vector<std::int16_t>{1, 2, 3, 4, 5});  // count, then packed
  h.Add(std::string("abc"));
  // Expected words in order: the int32 -1 zero-extended to 0xFFFFFFFF; the int64 -1 as all ones;
  // 7; 1 for true; the sign bit alone for -0.0; the vector's count 5, then its int16s four to a
  // word lowest first, with the fifth alone in the next word; then the string's length 3 and its
  // bytes packed lowest first.
  const std::vector<std::uint64_t> words = {
      0xFFFFFFFFull, ~0ull, 7, 1, 0x8000000000000000ull, 5, 0x0004000300020001ull, 5, 3, 0x636261};
  EXPECT_EQ(h.Value(), Reference(words));
  EXPECT_EQ(cStateHasher().Value(), Reference({}));
  // Zero words still count: the number of words is folded in.
  cStateHasher zeros;
  // Two zero words against one: the results must differ, so added zero words are never invisible.
  zeros.Add(0);
  zeros.Add(0);
  cStateHasher zero;
  zero.Add(0);
  EXPECT_NE(zeros.Value(), zero.Value());
}

// Runs of words given at once land in the same lanes as words given one by
// one, whatever the group of four a run starts and ends in, and a hasher
// started over forgets what it held.
TEST(StateHasher, RunsOfWordsHashAsSingleWords) {
  // There are 40 distinct words. The largest index used is 4 + 17 = 21, so it stays in range.
  // Leads of 0 to 4 words make the run begin at every position in a group of four. Runs of 0, 1,
  // 3, 4, 5, 9, 16 and 17 cover empty, partial, exact and group-crossing runs. The single word
  // after each run checks that the lanes are still aligned.
  std::vector<std::uint64_t> all;
  for (std::uint64_t i = 0; i < 40; ++i) all.push_back(i * 0x9E3779B97F4A7C15ull);
  for (std::size_t lead = 0; lead < 5; ++lead) {
    for (std::size_t run : {0u, 1u, 3u, 4u, 5u, 9u, 16u, 17u}) {
      cStateHasher h;
      // Reset must discard this word: the result is compared with a reference that never saw it.
      h.Add(std::int32_t{123});  // something held before, then dropped
      h.Reset();
      for (std::size_t i = 0; i < lead; ++i) h.Word(all[i]);
      h.Words(all.data() + lead, run);
      h.Word(all[lead + run]);
      const std::vector<std::uint64_t> fed(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(lead + run + 1));
      EXPECT_EQ(h.Value(), Reference(fed)) << "lead " << lead << ", run " << run;
    }
  }
}

// Two full frames write two lines. The third frame, cut short by the pause key, must write none,
// so exactly two lines remain.
TEST_F(StateHashTest, LinesCountFramesFromZeroAndFramesEndedEarlyWriteNone) {
  ClearHashLines();
  Frame({});
  Frame({});
  const std::uint64_t atEnd = HashStage(*scene);
  HoldKeys({VK_SPACE});  // the pause key ends the frame before its input
  Frame({});
  HoldKeys({});
  ASSERT_EQ(scene->State(), kStagePause);
  const auto lines = HashLines();
  ASSERT_EQ(lines.size(), 2u);
  // The two lines carry consecutive frame numbers, the second one below FrameCount() as read after
  // the paused frame. Each number is followed by a space and 16 hex digits.
  const int first = scene->FrameCount() - 2;
  for (int i = 0; i < 2; ++i) {
    const std::string expected = std::to_string(first + i) + " ";
    EXPECT_EQ(lines[static_cast<std::size_t>(i)].rfind(expected, 0), 0u) << lines[static_cast<std::size_t>(i)];
    EXPECT_EQ(lines[static_cast<std::size_t>(i)].size(), expected.size() + 16);
  }
  // The line is the hash of the state at the frame's end.
  char text[32];
  // The hash was taken after the second frame, before the paused one. Its zero-padded 16-digit
  // lowercase hex must equal the text after the space in the second line.
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(atEnd));
  EXPECT_EQ(lines[1].substr(lines[1].find(' ') + 1), text);
}

TEST_F(StateHashTest, OffItWritesNothing) {
  // With the variable unset and the output reopened and cleared, hashing is off, and a frame must
  // leave no lines.
  unsetenv("QUILLMOTH_STATEHASH");
  ReopenStateHashForTest();
  ClearHashLinesFile();
  EXPECT_FALSE(StateHashOn());
  Frame({});
  EXPECT_TRUE(HashLines().empty());
}

// The thread draws between two frames, and the next frame reports it once. A further frame with no
// new foreign draw adds nothing. The report also goes to the game log as an error line.
TEST_F(StateHashTest, DrawsOfAnotherThreadDuringPlayAreReported) {
  const int before = ForeignRandFindings();
  Frame({});
  std::thread([] { platform::rand(); }).join();
  Frame({});
  EXPECT_EQ(ForeignRandFindings(), before + 1);
  Frame({});
  EXPECT_EQ(ForeignRandFindings(), before + 1) << "once per finding";
  EXPECT_NE(dir.Read("Report_Game.txt").find("err random numbers drawn by another thread"), std::string::npos);
}

}  // namespace
}  // namespace replaytest
