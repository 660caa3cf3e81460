/*
 * Builds the load-failure text from the path, adding the too-new line when FileTooNew is set, and
 * logs it.
 */
#include "data/load_failed.h"

#include <string>

#include "base/log.h"
#include "base/record_file.h"
#include "platform/os/text.h"

std::string LoadFailedText(const char* path) {
  std::string text = path ? path : "";
  text += Sjis(" の読み込みに失敗しました！");
  if (FileTooNew) text += Sjis("\nソフトより上位のバージョンのファイルは使用できません。");
  return text;
}

void LoadFailedMessage(const char* path) { GameLogMsg("%s", LoadFailedText(path).c_str()); }
