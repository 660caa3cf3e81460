#include "data/tables/path_table.h"

#include <string>
#include <vector>

#include "base/log.h"
#include "platform/os/files.h"
#include "platform/dialog/message_box.h"
#include "platform/os/text.h"

const char* const PathTable[kPathCount] = {
    "data\\",
    "default\\",
    "data\\stg4\\old_ver\\",
    "data\\work\\",
    "e_data\\EditConfig.dat",
    "data\\PrjOption.dat",
    "default\\PrjOption.dat",
    "data\\CommonPalette.cplt4",
    "default\\CommonPalette.cplt4",
    "data\\GValInfo.dat",
    "default\\GValInfo.dat",
    "data\\stg4\\Default.stg4_***",
    "default\\stg4\\Default.stg4_***",
    "data\\WorldMap.dat",
    "default\\WorldMap.dat",
    "data\\database\\AnimeSet.dat",
    "default\\database\\AnimeSet.dat",
    "data\\database\\Anime.dat",
    "default\\database\\Anime.dat",
    "data\\database\\Bmp_CharaExc.dat",
    "default\\database\\Bmp_CharaExc.dat",
    "data\\database\\SwordType.dat",
    "default\\database\\SwordType.dat",
    "data\\database\\Effect.dat",
    "default\\database\\Effect.dat",
    "data\\database\\CharaEffect.dat",
    "default\\database\\CharaEffect.dat",
    "data\\database\\ScrEffect.dat",
    "default\\database\\ScrEffect.dat",
    "data\\database\\Picture.dat",
    "default\\database\\Picture.dat",
    "data\\database\\Sound.dat",
    "default\\database\\Sound.dat",
    "data\\database\\Bgm.dat",
    "default\\database\\Bgm.dat",
    "data\\System.dat",
    "default\\System.dat",
    "data\\stg4\\c",
    "user_data\\story\\",
    "user_data\\challenge\\",
    "user_data\\free\\",
    "user_data\\story\\Story",
    "user_data\\challenge\\Challenge.dat",
    "user_data\\Option.dat",
    "user_data\\",
    "user_data\\KeyConfig.dat",
    "user_data\\Boot.dat",
    "user_data\\Window.dat",
};

const char* const FileExtTable[4] = {"cplt4", "stg4", "plt4", "rkg"};

bool CreateDefaultData(HWND window) {
  if (platform::DirectoryExists(PathTable[kPathData])) return true;
  if (!platform::DirectoryExists(PathTable[kPathDefault])) return false;
  int answer = platform::MessageBox(
      Sjis("データが存在しません！デフォルトデータを作成しますか？\n"),
      Sjis("デフォルトデータ作成の確認"), MB_YESNO, 0, window);
  if (answer != IDYES) return false;
  // Whole or not at all: a copy cut short by a kill leaves no data\ that
  // every later start would fail on, only a temporary folder that the next
  // start removes.
  // Links are left out, never followed: a game folder's link must not put
  // a file or a tree from outside it into data\.
  std::vector<std::string> leftOut;
  const bool copied = platform::CopyFolderAtomic("default", "data", &leftOut);
  for (const std::string& entry : leftOut) GameLog("%s, not copied", platform::Utf8ToCp932(entry).c_str());
  return copied && platform::DirectoryExists(PathTable[kPathData]);
}
