/*
 * Tests how a SYSTEMINI is filled, first from a key table's defaults and then from a System.ini
 * written to a temporary folder. Each read starts from SetSystemIniDefaults, so a field the file
 * does not set keeps its table value. The table is copied from cSystemData, so a test can change
 * texts, numbers or key names without touching the shared data. The cases cover what makes a read
 * succeed, comment and whitespace handling, number parsing, FreeStage length rules and keys that
 * are matched by their position in the table.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kit/system_ini.h"
#include "data/system/system_data.h"
#include "support/temp_dir.h"

namespace {

// One file text, the expected return of ReadSystemIni, and the five fields as they must stand
// after it; an empty freeStage means no stage was set.
struct IniCase {
  const char* name;
  std::string text;
  bool ok;
  int windowMode, bpp, showFps, english;
  const char* freeStage;
};

TEST(SystemIni, DefaultsComeFromTheKeyTable) {
  SYSTEMINI ini;
  // The 0x55 fill makes a field that the defaults do not write show up as a non-zero pattern, so
  // it cannot pass by being zero.
  std::memset(&ini, 0x55, sizeof ini);
  std::vector<cIniKey> keys = cSystemData().m_vecIniKey;
  // As the expectations show, entry 8 feeds FreeStage and entry 9 feeds English; entry 9's number
  // is set to 1, yet English must stay 0.
  keys[8].text = "stage.stg4";
  keys[9].number = 1;  // English never takes its default
  SetSystemIniDefaults(ini, keys);
  EXPECT_EQ(ini.Direct3D, 2);
  EXPECT_EQ(ini.WindowMode, 0);
  EXPECT_EQ(ini.VSync, 2);
  EXPECT_EQ(ini.DD_FontCache, 1);
  EXPECT_EQ(ini.ShowFps, 1);
  EXPECT_EQ(ini.English, 0);
  EXPECT_STREQ(ini.FreeStage, "stage.stg4");
}

TEST(SystemIni, ReadsTheFileAsTheProgramDoes) {
  const std::string path259(259, 'p');
  // The zero-byte case uses the length-taking string constructor so the embedded zero is written;
  // the read stops there, leaving Bpp at 32 rather than 8. An overflowing WindowMode is expected
  // to read as 2147483647.
  const IniCase cases[] = {
      {"exit line ends a good read", "WindowMode=1\nExit\nBpp=16\n", true, 1, 0, 1, 0, ""},
      {"no exit and no zero fails at the end", "WindowMode=1\n", false, 1, 0, 1, 0, ""},
      {"a zero byte ends a good read", std::string("Bpp=32\n\0Bpp=8\n", 15), true, 0, 32, 1, 0, ""},
      {"comment after a blank", "Bpp=16 // sixteen\nExit\n", true, 0, 16, 1, 0, ""},
      {"comment after a slash", "Bpp=8/ShowFps=2\nExit\n", true, 0, 8, 2, 0, ""},
      {"blanks, tabs and CR in keys are skipped", " Show\tFps =2\r\nExit\n", true, 0, 0, 2, 0, ""},
      {"keys are case-sensitive", "showfps=0\nEnglish=1\nExit\n", true, 0, 0, 1, 1, ""},
      {"key without value is ignored", "WindowMode\nExit\n", true, 0, 0, 1, 0, ""},
      {"exit must be exact", "exit\nWindowMode=2\nExit\n", true, 2, 0, 1, 0, ""},
      {"one-character stage ignored", "FreeStage=a\nExit\n", true, 0, 0, 1, 0, ""},
      {"two characters taken", "FreeStage=ab\nExit\n", true, 0, 0, 1, 0, "ab"},
      {"a POSIX path is taken whole", "FreeStage=/home/me/s.stg4 // mine\nBpp=16\nExit\n", true, 0, 16, 1, 0,
       "/home/me/s.stg4"},
      {"a relative path with slashes too", "FreeStage=data/stg4/a.stg4\nExit\n", true, 0, 0, 1, 0,
       "data/stg4/a.stg4"},
      {"numbers as atoi reads them", "Bpp=16abc\nShowFps=-3\nWindowMode=99999999999\nExit\n", true,
       2147483647, 16, -3, 0, ""},
      {"empty file fails", "", false, 0, 0, 1, 0, ""},
  };
  // Files are written and read by bare name, so each read finds what dir.Write just stored.
  qmtest::TempDir dir;
  for (const IniCase& c : cases) {
    dir.Write("System.ini", c.text);
    SYSTEMINI ini;
    std::vector<cIniKey> keys = cSystemData().m_vecIniKey;
    // The defaults are reset for every case, so fields set by an earlier case cannot carry over.
    SetSystemIniDefaults(ini, keys);
    EXPECT_EQ(ReadSystemIni("System.ini", ini, keys), c.ok) << c.name;
    EXPECT_EQ(ini.WindowMode, c.windowMode) << c.name;
    EXPECT_EQ(ini.Bpp, c.bpp) << c.name;
    EXPECT_EQ(ini.ShowFps, c.showFps) << c.name;
    EXPECT_EQ(ini.English, c.english) << c.name;
    EXPECT_STREQ(ini.FreeStage, c.freeStage) << c.name;
  }
}

TEST(SystemIni, StagePathLengthLimitsAndRenamedKeys) {
  qmtest::TempDir dir;
  std::vector<cIniKey> keys = cSystemData().m_vecIniKey;
  SYSTEMINI ini;
  SetSystemIniDefaults(ini, keys);
  dir.Write("System.ini", "FreeStage=" + std::string(259, 's') + "\nExit\n");
  ASSERT_TRUE(ReadSystemIni("System.ini", ini, keys));
  EXPECT_EQ(std::string(ini.FreeStage), std::string(259, 's'));
  // A 260-character stage is refused and FreeStage keeps the earlier 259-character value rather
  // than being cleared.
  dir.Write("System.ini", "FreeStage=" + std::string(260, 't') + "\nExit\n");
  ASSERT_TRUE(ReadSystemIni("System.ini", ini, keys));
  EXPECT_EQ(std::string(ini.FreeStage), std::string(259, 's'));

  // A very long key or value is cut, never overflows.
  dir.Write("System.ini", std::string(5000, 'k') + "=" + std::string(5000, 'v') + "\nExit\n");
  // Only the return value is checked: the oversized line is cut, and the Exit line after it still
  // makes the read succeed.
  EXPECT_TRUE(ReadSystemIni("System.ini", ini, keys));

  // The field follows the entry's position; the key is whatever the project named it.
  keys[1].key = "Fenster";
  SetSystemIniDefaults(ini, keys);
  // The WindowMode line no longer matches any key and is ignored, while Fenster=2 lands in
  // WindowMode because entry 1 feeds that field.
  dir.Write("System.ini", "WindowMode=1\nFenster=2\nExit\n");
  ASSERT_TRUE(ReadSystemIni("System.ini", ini, keys));
  EXPECT_EQ(ini.WindowMode, 2);

  // A file that cannot be opened makes the read return false.
  EXPECT_FALSE(ReadSystemIni("missing.ini", ini, keys));
}

}  // namespace
