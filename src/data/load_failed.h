// The report of a project file that could not be read.
#pragma once

// "%s の読み込みに失敗しました！" with the path, and the newer-version line
// when the file was refused as too new; to the game log and an error box.
void LoadFailedMessage(const char* path);
