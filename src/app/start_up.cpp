#include "app/start_up.h"

#include <cstring>

#include "app/game.h"
#include "app/globals.h"
#include "app/input.h"
#include "app/key_config.h"
#include "app/log.h"
#include "app/main_window.h"
#include "app/record_file.h"
#include "app/pending_services.h"
#include "app/system_ini.h"
#include "app/timing.h"
#include "app/window_data.h"
#include "data/system/system_data.h"
#include "media/music/bgm.h"
#include "media/sound/sound.h"
#include "platform/clock.h"
#include "platform/crt_rand.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/window.h"

int PresentByBlit = 0;
int StartupStage = 0;

namespace {

const char* const kFolders[] = {
    "user_data",     "user_data\\story", "user_data\\challenge", "user_data\\free",
    "user_data\\rpl4", "data",           "data\\database",       "data\\stg4",
    "data\\stg4\\old_ver", "data\\work", "data\\plt4",           "bmp",
    "bmp\\back",     "bmp\\chara_sp",    "bmp\\effect",          "bmp\\picture",
    "bmp\\sword",    "bmp\\convert",     "bmp\\plt",             "bmp\\hbt",
    "wave",          "bgm",
};

// Window.dat puts the window back where it was (window mode only); returns
// the show command.
int PlaceFromWindowData(int showCommand) {
  if (!SystemIni.WindowMode || !WindowData.LoadFile(kWindowDataPath)) return showCommand;
  MainWindow.SetWindowPos(WindowData.m_nX, WindowData.m_nY);
  if (SystemIni.Direct3D == 1 && SystemIni.WindowMode == 2) {
    MainWindow.SetClientSize(WindowData.m_nWidth, WindowData.m_nHeight);
  }
  return WindowData.m_nMaximised == 1 ? SW_MAXIMIZE : showCommand;
}

}  // namespace

bool InitGame(const std::string& commandLine, int showCommand) {
  timeBeginPeriod(1);
  platform::srand(timeGetTime());
  CurrentVersion = kDataVersion;
  StripCR = 1;
  FileTooNew = 0;

  for (const char* folder : kFolders) platform::MakeDirectory(folder);
  ResetStopwatch();

  const std::vector<cIniKey>& keys = SystemData.m_vecIniKey;
  SetSystemIniDefaults(SystemIni, keys);
  if (!ReadSystemIni("System.ini", SystemIni, keys)) {
    GameLogMsg("%s", Sjis("System.ini の読み込みに失敗しました！").c_str());
    SetSystemIniDefaults(SystemIni, keys);
  }

  if (!commandLine.empty()) {
    const size_t length = std::min(commandLine.size(), sizeof SystemIni.FreeStage - 1);
    std::memcpy(SystemIni.FreeStage, commandLine.data(), length);
    SystemIni.FreeStage[length] = '\0';
  }

  Game.m_nFrameRate = 60;
  Game.m_nFadeSpeed = 10;
  for (cInput& input : InputVector) input.SetRepeat(18, 6);

  if (SystemIni.Direct3D == 1 && SystemIni.WindowMode == 2) MainWindow.AddStyle(WS_THICKFRAME);

  g_hwnd = MainWindow.Handle();
  SetWindowTextA(MainWindow.Handle(), SystemData.m_strTitle);
  ResetStopwatch();

  const int show = PlaceFromWindowData(showCommand);
  ShowWindow(MainWindow.Handle(), SystemIni.WindowMode ? show : SW_MAXIMIZE);

  for (cInput& input : InputVector) input.InitButtonMasks();
  if (!ReadKeyConfig("user_data\\KeyConfig.dat", KeyConfig)) DefaultKeyConfig(KeyConfig);
  return true;
}

void ExitGame() {
  timeEndPeriod(1);
  DS_Release();
  BgmManager.Release();
  Game.DeleteScenes();
}
