#include <gtest/gtest.h>

#include <fstream>

#include "platform/answers.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "support/temp_dir.h"

namespace {

class MessageBoxes : public ::testing::Test {
 protected:
  void TearDown() override { platform::SetAnswersFileForTest(""); }
};

TEST_F(MessageBoxes, HeadlessBoxesTakeTheirDefaultButton) {
  struct Case {
    UINT type;
    int answer;
  };
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::MessageBox("t", "c", c.type), c.answer) << c.type;
}

TEST_F(MessageBoxes, ScriptedAnswersAreTakenInOrderAndEveryBoxIsWrittenToStandardError) {
  qmtest::TempDir dir;
  dir.Write("answers.txt", "no\r\nCancel\nyes\nok\n");
  platform::SetAnswersFileForTest(dir.path() + "/answers.txt");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(platform::MessageBox(Sjis("既に起動しています。\n再起動しますか？"), Sjis("二重起動"), MB_YESNO), IDNO);
  EXPECT_EQ(platform::MessageBox("a", "b", MB_OKCANCEL), IDCANCEL);
  // An answer that does not fit the buttons takes the default.
  EXPECT_EQ(platform::MessageBox("a", "b", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
  EXPECT_EQ(platform::MessageBox("100%", Sjis("エラー"), MB_OK), IDOK);
  // The answers are used up: the default again.
  EXPECT_EQ(platform::MessageBox("a", "b", MB_YESNO), IDYES);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err,
            "messagebox: 二重起動: 既に起動しています。\\n再起動しますか？ -> no\n"
            "messagebox: b: a -> cancel\n"
            "messagebox: b: a -> cancel\n"
            "messagebox: エラー: 100% -> ok\n"
            "messagebox: b: a -> yes\n");
}

}  // namespace
