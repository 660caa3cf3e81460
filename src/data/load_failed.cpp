#include "data/load_failed.h"

#include <string>

#include "base/log.h"
#include "base/record_file.h"
#include "platform/os/text.h"

void LoadFailedMessage(const char* path) {
  std::string text = path ? path : "";
  text += Sjis(" の読み込みに失敗しました！");
  if (FileTooNew) text += Sjis("\nソフトより上位のバージョンのファイルは使用できません。");
  GameLogMsg("%s", text.c_str());
}
