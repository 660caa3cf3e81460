#include "data/load_failed.h"

#include <string>

#include "app/log.h"
#include "app/record_file.h"
#include "platform/text.h"

void LoadFailedMessage(const char* path) {
  std::string text = path ? path : "";
  text += Sjis(" の読み込みに失敗しました！");
  if (FileTooNew) text += Sjis("\nソフトより上位のバージョンのファイルは使用できません。");
  GameLogMsg("%s", text.c_str());
}
