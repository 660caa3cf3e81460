// A game folder copied with hard links (cp -al) shares every file with the
// original: a save there must give its name a new file and leave the
// other name's bytes alone.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "records/option_data.h"
#include "records/ranking.h"
#include "records/records_fixture.h"
#include "records/replay.h"
#include "records/replay_file.h"
#include "records/save_slots.h"

namespace {

// A stage section that writes a four-byte 1 and then the byte 7, just enough to give the replay a
// body; loading it always fails.
struct OneByteStage : cReplayStageSection {
  bool Save(cRecordFile& file) override {
    file.WriteU32(1);
    file.WriteU8(7);
    return true;
  }
  bool Load(cRecordFile&) override { return false; }
  void Commit() override {}
};

using LinkedFilesTest = FrontTest;

TEST_F(LinkedFilesTest, ASaveReplacesAFileWithAnotherNameAndLeavesThatNameAlone) {
  std::string rankingPath;
  // Built from the same arguments SaveRankingFile gets below, so the linked name is the file that
  // save writes.
  ASSERT_TRUE(MakeRankingPath(rankingPath, 2, "forest.", 0, 0, 0));
  struct Case {
    std::string file;  // as the program names it
    std::function<bool()> save;
  } cases[] = {
      {"user_data\\Option.dat", [] { return SaveOptionFile(); }},
      {"user_data\\story\\Story01.dat", [] { return Progress.SaveToSlot(0); }},
      {"user_data\\challenge\\Challenge.dat", [] { return Progress.SaveChallenge(); }},
      {rankingPath,
       [] {
         cRanking ranking;
         return SaveRankingFile(ranking, 2, "forest.", 0, 0, 0);
       }},
      {"user_data\\rpl4\\linked.rpl4_829",
       [] {
         cReplay replay;
         OneByteStage stage;
         return SaveReplayFile(replay, "user_data\\rpl4\\linked.rpl4_829", stage, Progress);
       }},
  };
  // The save slot list is reset to kSaveSlots default entries before SaveToSlot(0) runs.
  SaveSlotList.assign(kSaveSlots, cSaveSlotInfo());
  dir.Write("notes.txt", "the user's notes");
  const std::string notes = dir.path() + "/notes.txt";
  for (const Case& c : cases) {
    const std::string host = platform::ToHostPath(c.file);
    // link fails if the name already exists, so each save target starts as a second name of the
    // notes file.
    ASSERT_EQ(0, ::link(notes.c_str(), host.c_str())) << c.file;
    EXPECT_TRUE(c.save()) << c.file;
    EXPECT_EQ(dir.Read("notes.txt"), "the user's notes") << c.file;
    struct stat st {};
    ASSERT_EQ(0, ::stat(host.c_str(), &st)) << c.file;
    // A link count of 1 on both names, with the notes unchanged, shows the save put a new file
    // under its name instead of writing through the shared one.
    EXPECT_EQ(st.st_nlink, 1u) << c.file;
    ASSERT_EQ(0, ::stat(notes.c_str(), &st));
    EXPECT_EQ(st.st_nlink, 1u) << c.file;
  }
}

}  // namespace
