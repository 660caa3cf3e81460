// The fixed paths of the project folder (data\), the default folder
// (default\) and the user folder (user_data\), read by index, and the
// first-run copy of default\ to data\.
#pragma once

#include "platform/os/win_types.h"

constexpr int kPathCount = 48;
extern const char* const PathTable[kPathCount];
extern const char* const FileExtTable[4];

// Named indices of the paths the player opens.
enum PathIndex : int {
  kPathData = 0,
  kPathDefault = 1,
  kPathCommonPalette = 7,
  kPathWorldMap = 13,
  kPathAnimeSet = 15,
  kPathAnime = 17,
  kPathBmpCharaExc = 19,
  kPathSwordType = 21,
  kPathEffect = 23,
  kPathCharaEffect = 25,
  kPathScrEffect = 27,
  kPathPicture = 29,
  kPathSound = 31,
  kPathBgm = 33,
  kPathSystem = 35,
  kPathCourse = 37,
  kPathRankingStory = 38,
  kPathStorySlot = 41,
  kPathChallenge = 42,
  kPathOption = 43,
  kPathUserData = 44,
  kPathKeyConfig = 45,
  kPathBoot = 46,
  kPathWindow = 47,
};

// With data\ present: true at once. Without default\: false. Otherwise asks
// whether to create the data, and copies default\ to data\ whole or not at
// all (platform::CopyFolderAtomic), each link in default\ left out with a
// game-log line. True when data\ exists afterwards.
bool CreateDefaultData(HWND window);
