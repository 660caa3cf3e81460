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
#include "app/system_report.h"
#include "data/system/system_data.h"
#include "media/gfx/gfx.h"
#include "platform/video_window.h"
#include "media/music/bgm.h"
#include "media/sound/sound.h"
#include "platform/clock.h"
#include "platform/crt_rand.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/window.h"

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

// The window flag, vertical sync and colour depth of the settings, then the
// check of the combination; false (after its message) when it cannot run.
bool ChooseScreenMode(int& windowFlag) {
  SYSTEMINI& ini = SystemIni;
  const bool d3d = ini.Direct3D == 1;
  windowFlag = ini.WindowMode ? 1 : 0;
  if (d3d) {
    if (windowFlag && ini.VSync >= 2) ini.VSync = 1;
  } else if (windowFlag) {
    ini.VSync = 0;
  } else if (ini.VSync >= 2) {
    ini.VSync = IsOSVersionAtLeast(6, 0) ? 0 : 1;
  }

  const int desktop = windowFlag ? platform::DesktopColourDepth() : 0;
  if (ini.Bpp == 0) {
    if (windowFlag) {
      ini.Bpp = desktop;
    } else if (d3d) {
      ini.Bpp = SystemData.m_nD3DDepth == 1 ? 16 : 32;
    } else {
      switch (SystemData.m_nDDDepth) {
        case 1: ini.Bpp = 16; break;
        case 2: ini.Bpp = SystemData.m_bFullColour ? 32 : 8; break;
        default: ini.Bpp = 32; break;
      }
    }
  }

  const int bpp = ini.Bpp;
  bool allowed = bpp == 16 || bpp == 32;
  if (!d3d && !SystemData.m_bFullColour && bpp == 8) allowed = !windowFlag;
  if (!allowed || (windowFlag && bpp != desktop)) {
    if (windowFlag && (bpp == 16 || bpp == 32)) {
      ErrorBox(Sjis("画面モードが不正です！\nウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！"));
    } else {
      ErrorBox(Sjis("画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！"));
    }
    return false;
  }
  if (d3d && ini.WindowMode == 2) MainWindow.AddStyle(WS_THICKFRAME);
  return true;
}

// The device, with one fall-back from Direct3D to DirectDraw.
bool StartDevice(int windowFlag, int showCommand) {
  const int vsync = SystemIni.VSync ? 1 : 0;
  auto start = [&] {
    return DDInit(SystemIni.Direct3D == 1, MainWindow.Handle(), 640, 480, SystemIni.Bpp, vsync,
                  windowFlag, 1, 60, vsync, SurfaceTable, SurfaceInfoTable, SURFACE_COUNT);
  };
  if (start()) return true;
  if (SystemIni.Direct3D == 1) {
    DDReleaseAll();
    SystemIni.Direct3D = 0;
    ShowWindow(MainWindow.Handle(), windowFlag ? showCommand : SW_MAXIMIZE);
    if (start()) return true;
  }
  ErrorLog(Sjis("DDInit失敗").c_str());
  return false;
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

  // Until the start-up dialog exists, "ask" takes the dialog's default choice, Direct3D.
  if (SystemIni.Direct3D >= 2) SystemIni.Direct3D = 1;

  Game.m_nFrameRate = 60;
  Game.m_nFadeSpeed = 10;
  for (cInput& input : InputVector) input.SetRepeat(18, 6);

  int windowFlag = 0;
  if (!ChooseScreenMode(windowFlag)) return false;

  g_hwnd = MainWindow.Handle();
  SetWindowTextA(MainWindow.Handle(), SystemData.m_strTitle);
  ResetStopwatch();

  if (SystemIni.Bpp == 8) SystemIni.DD_VideoStretch = 0;
  if (!StartDevice(windowFlag, showCommand)) return false;
  platform::AttachVideo(MainWindow.Handle(), SystemIni.VSync != 0);

  const int show = PlaceFromWindowData(showCommand);
  if (SystemIni.Direct3D == 1) {
    ShowWindow(MainWindow.Handle(), show);
  } else {
    ShowWindow(MainWindow.Handle(), windowFlag ? show : SW_MAXIMIZE);
  }
  ErrorLog(Sjis("DDInit成功").c_str());

  if (SystemIni.Direct3D != 1) {
    PresentByBlit = windowFlag || SystemIni.VSync == 0 ||
                    (lpDD && lpDD->nMonitorFrequency < Game.m_nFrameRate);
  }

  for (cInput& input : InputVector) input.InitButtonMasks();
  if (!ReadKeyConfig("user_data\\KeyConfig.dat", KeyConfig)) DefaultKeyConfig(KeyConfig);
  return true;
}

void ExitGame() {
  timeEndPeriod(1);
  DS_Release();
  BgmManager.Release();
  Game.DeleteScenes();
  if (DDStarted) {
    if (DDConfig.nWindowMode) {
      DDEnd();
    } else {
      DDReleaseAll();
    }
  }
}
