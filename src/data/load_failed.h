// The report of a project file that could not be read.
#pragma once

#include <string>

// "%s の読み込みに失敗しました！" with the path, and the newer-version line
// when the file was refused as too new.
std::string LoadFailedText(const char* path);
// LoadFailedText to the game log and an error box.
void LoadFailedMessage(const char* path);
