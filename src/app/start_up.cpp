#include "app/start_up.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/boot_data.h"
#include "kit/colour_cycle.h"
#include "kit/game.h"
#include "kit/dialog_key_hook.h"
#include "base/attempt_notices.h"
#include "base/frame_pacing.h"
#include "base/path_helpers.h"
#include "app/start_dialog.h"
#include "base/shell_state.h"
#include "base/thread.h"
#include "data/load_failed.h"
#include "kit/input.h"
#include "kit/key_config.h"
#include "base/log.h"
#include "app/main_window.h"
#include "base/record_file.h"
#include "kit/shell_hooks.h"
#include "kit/system_ini.h"
#include "base/timing.h"
#include "app/window_data.h"
#include "kit/system_report.h"
#include "data/data_context.h"
#include "data/database/database.h"
#include "data/event/param_catalogue.h"
#include "data/palette/palette.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "data/tables/path_table.h"
#include "data/worldmap/world_map.h"
#include "records/option_data.h"
#include "records/ranking.h"
#include "records/save_slots.h"
#include "media/font/font.h"
#include "media/gfx/gfx.h"
#include "platform/window/video_window.h"
#include "media/music/bgm.h"
#include "media/sound/sound.h"
#include "platform/os/clock.h"
#include "platform/os/crt_rand.h"
#include "platform/os/files.h"
#include "platform/os/locale_text.h"
#include "platform/os/text.h"
#include "platform/window/window.h"


namespace {

// Where the player writes its files: in it and in the folders that
// kWrittenFolders (below) lists.
constexpr const char* kUserData = "user_data";

// The game's other standard folders, made at the start after the user's.
const char* const kGameFolders[] = {
    "data", "data\\database", "data\\stg4", "data\\stg4\\old_ver", "data\\work", "data\\plt4",
    "bmp", "bmp\\back", "bmp\\chara_sp", "bmp\\effect", "bmp\\picture", "bmp\\sword", "bmp\\convert", "bmp\\plt", "bmp\\hbt",
    "wave", "bgm",
};

bool SameFileName(const std::string& name, const char* path) {
  std::string file = path;
  StripDirectory(file);
  return strcasecmp(name.c_str(), file.c_str()) == 0;
}

// The files the player writes in user_data\ itself: options, the start
// dialog's choice and the window's place (the key configuration is only read).
bool IsUserDataFileName(const std::string& name) {
  return SameFileName(name, PathTable[kPathOption]) || SameFileName(name, PathTable[kPathBoot]) ||
         SameFileName(name, kWindowDataPath);
}

bool IsStoryFileName(const std::string& name) { return IsSlotFileName(name) || IsRankingFileName(name); }

bool IsChallengeFileName(const std::string& name) {
  return SameFileName(name, PathTable[kPathChallenge]) || IsRankingFileName(name);
}

bool IsReplayName(const std::string& name) { return IsReplayFileName(name.c_str()); }

// Each folder the player writes into, with the names it writes there:
// user_data\, its story, challenge and free folders (saves and rankings)
// and rpl4 (replays).
const std::vector<platform::WrittenFolder> kWrittenFolders = {
    {"", IsUserDataFileName}, {"story", IsStoryFileName}, {"challenge", IsChallengeFileName},
    {"free", IsRankingFileName}, {"rpl4", IsReplayName},
};

// A kill during a save or the first-run copy leaves its temporary file or
// folder behind; the next start removes them (the copy's marked folder
// beside data\, the saves' files by the names the player gives them in the
// folders it writes them into), each with a log line. Only those: a
// user_data\ shared with other programs keeps their files, a folder of the
// user's that looks like the copy's is kept, and nothing below those
// folders is looked at.
void RemoveLeftoversOfInterruptedWrites() {
  std::vector<std::string> removed = platform::RemoveInterruptedCopies(PathTable[kPathData]);
  const std::vector<std::string> userData = platform::RemoveInterruptedWrites(kUserData, kWrittenFolders);
  removed.insert(removed.end(), userData.begin(), userData.end());
  for (const std::string& path : removed)
    GameLog("%s : left by an interrupted write, removed", platform::Utf8ToCp932(path).c_str());
}

// The standard folders, where missing. The user's are made where user_data\
// leads, as the saves go there (it may be a link to where the user keeps
// them); the game's only inside the game folder: none through a link (a
// bmp\ linked to a folder of pictures gets no empty folders), with a log
// line for each one missing; what is read through the link is read as
// before.
void MakeStandardFolders() {
  platform::MakeDirectory(kUserData);
  for (const platform::WrittenFolder& folder : kWrittenFolders)
    if (!folder.name.empty()) platform::MakeDirectory(std::string(kUserData) + "\\" + folder.name);
  for (const char* folder : kGameFolders) {
    std::string link;
    if (!platform::MakeDirectoryWithoutLinks(folder, &link) && !link.empty() && !platform::DirectoryExists(folder))
      GameLog("%s : not made, %s is a symbolic link", folder, platform::Utf8ToCp932(link).c_str());
  }
}

// Window.dat puts the window back where it was (window mode only); returns
// the show command. A damaged file places nothing, is named in the log (it
// is replaced on close) and asks nothing.
int PlaceFromWindowData(int showCommand) {
  if (!SystemIni.WindowMode) return showCommand;
  if (!cRecord::LoadFileWhole(WindowData, kWindowDataPath)) {
    if (platform::FileExists(kWindowDataPath)) GameLog("%s", LoadFailedText(kWindowDataPath).c_str());
    return showCommand;
  }
  MainWindow.SetWindowPos(WindowData.m_nX, WindowData.m_nY);
  if (SystemIni.Direct3D == 1 && SystemIni.WindowMode == 2) {
    // A damaged file must not make the window vanish or outgrow its limits.
    const int desktopWidth = std::max(100, GetSystemMetrics(SM_CXFULLSCREEN));
    const int desktopHeight = std::max(100, GetSystemMetrics(SM_CYFULLSCREEN));
    MainWindow.SetClientSize(std::clamp(WindowData.m_nWidth, 100, desktopWidth),
                             std::clamp(WindowData.m_nHeight, 100, desktopHeight));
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
      GameLogMsg("%s", Sjis("画面モードが不正です！\nウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！").c_str());
    } else {
      GameLogMsg("%s", Sjis("画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！").c_str());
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
  GameLogAndStderr("Video : %s", "the drawing device did not start");
  return false;
}

// A start-up picture that did not load, in the words the other pictures'
// failures have; no box, as the design shows none here.
bool PictureFailed(const char* path) {
  GameLogAndStderr("%s", PictureFailedText(path).c_str());
  return false;
}

// The palette from the colour table of surface 0's bitmap, and the
// transparent colour.
bool LoadPaletteAndTransparentColour() {
  if (!DDLoadPaletteFromFile(Palette, SurfaceInfoTable[0].szFileName, 0)) {
    ErrorLog("DDLoadPaletteFromFile失敗");
    return PictureFailed(SurfaceInfoTable[0].szFileName);
  }
  std::memcpy(PaletteBase, Palette, sizeof Palette);
  const BYTE* colour = SystemData.m_byTransparent;
  if (!SystemData.m_bFullColour || DDConfig.nBpp == 16) {
    if (!DDSetTransmit(SurfaceInfoTable[0].szFileName)) {
      ErrorLog("DDSetTransmit失敗");
      return PictureFailed(SurfaceInfoTable[0].szFileName);
    }
    if (SystemData.m_bFullColour) {
      RGBTRIPLE key{colour[2], colour[1], colour[0]};
      if (lpDTCon) lpDTCon->rgbSourceKey = key;
      if (lpDDCon) lpDDCon->rgbSourceKey = key;
    }
  } else {
    DDSetTransmit(colour[0], colour[1], colour[2]);
  }
  return true;
}

bool CreateProgramFonts() {
  const int face = std::clamp(SystemData.m_nFontFace, 0, kFontFaceCount - 1);
  for (FONTINFO& info : FontInfoTable) {
    std::snprintf(info.szFace, sizeof info.szFace, "%s", Sjis(FontNameTable[face]).c_str());
    if (info.nCacheMode == 2) info.nCacheMode = SystemIni.Direct3D == 1 ? SystemIni.D3D_FontCache : SystemIni.DD_FontCache;
  }
  if (!CreateFonts(FontTable, FontInfoTable, FONT_COUNT)) return false;
  for (int i = 0; i < FONT_COUNT; ++i) {
    if (FontTable[i].Glyphs()) continue;
    // No installed font opens: no text would show, nor any box.
    GameLogAndStderr("Fonts : no font opens for %s", FontTable[i].m_lpFace ? FontTable[i].m_lpFace : "");
    return false;
  }
  FontTable[1].m_bLetter = SystemData.m_bFontLetters;
  FontTable[1].m_bCentered = SystemData.m_nFontOption;
  return CreateDigitSurfaces(DigitSurfaces, DigitSurfaceInfo, FONT_COUNT, FontTable, FontInfoTable) != 0;
}

// Bank entries 0 to 16 are the program's own sounds; Sound.dat entry n is
// bank entry n + 16.
void FillSoundTables() {
  const std::vector<cEdSound>& sounds = GameDatabase.sounds;
  const size_t count = sounds.size() + 16;
  SoundBank.assign(count, DSSOUNDDATA{});
  SoundInfoTable.assign(count, DSSOUNDINFO{});
  for (size_t i = 0; i < count; ++i) {
    DSSOUNDINFO& info = SoundInfoTable[i];
    const std::string* file = nullptr;
    if (i <= 16) {
      if (i < SystemData.m_vecSystemSound.size()) file = &SystemData.m_vecSystemSound[i];
    } else {
      file = &sounds[i - 16].file;
    }
    std::snprintf(info.file, sizeof info.file, "%s", file ? file->c_str() : "");
    info.copies = 1;
    info.volume = 0;
    info.flag = 1;
  }
}

template <class Record>
bool LoadOrReport(Record& record, const char* path, const char* messageUtf8) {
  if (cRecord::LoadFileWhole(record, path)) return true;
  GameLogMsg(Sjis(messageUtf8).c_str(), path);
  return false;
}

// The shell gives the stage in the user's locale; the game's files are named
// in CP932. A name that does not convert would reach the files mangled: it
// is reported instead, and the game starts without a stage, as it does for
// a command line too long to be a path.
void TakeStageFromCommandLine(const std::string& commandLine) {
  std::string stage;
  if (!platform::LocaleTextToCp932(commandLine, stage)) {
    GameLogMsg("%s", "The stage on the command line is not text of your locale, or has a character the game's "
                     "code page (CP932) cannot hold; no stage taken from it");
    return;
  }
  if (stage.size() >= sizeof SystemIni.FreeStage) {
    GameLog("Command line too long (%zu characters), no stage taken from it", stage.size());
    return;
  }
  std::memcpy(SystemIni.FreeStage, stage.c_str(), stage.size() + 1);
}

// A folder with neither default\ nor data\ holds no game (a wrong folder
// given, or the player started outside one): the box that follows names
// only the data folder, so the terminal and the log say what is wrong.
void ReportFolderWithoutGame() {
  if (platform::DirectoryExists(PathTable[kPathData]) || platform::DirectoryExists(PathTable[kPathDefault])) return;
  std::error_code ec;
  const std::string folder = std::filesystem::current_path(ec).string();
  std::fprintf(stderr,
               "quillmoth: the folder %s holds no game (neither default\\ nor data\\ is in it); "
               "start the player in a game folder\n",
               folder.c_str());
  GameLog("Folder : no default\\ nor data\\, no game here");
}

}  // namespace

bool InitGame(const std::string& commandLine, int showCommand) {
  timeBeginPeriod(1);
  platform::srand(timeGetTime());
  CurrentVersion = kDataVersion;
  StripCR = 1;
  FileTooNew = 0;
  BuildParamCatalogue();
  GameDataContext().flags.testPlay = TestPlay != 0;

  RemoveLeftoversOfInterruptedWrites();
  ReportFolderWithoutGame();
  if (!CreateDefaultData(MainWindow.Handle())) {
    GameLogMsg("%s", Sjis("「data」フォルダの作成に失敗…\n「default」フォルダに問題がある可能性があります。").c_str());
    return false;
  }
  MakeStandardFolders();
  ResetStopwatch();

  if (!GameDatabase.Load()) {
    GameLogMsg("%s", Sjis("データベースの読み込みに失敗…").c_str());
    return false;
  }
  PrepareDatabaseTables(GameDatabase, GamePreparedTables);
  GameLog("Database : %s", "ok");
  if (!LoadOrReport(SystemData, PathTable[kPathSystem], "%s の読み込みに失敗…")) return false;
  GameLog("System : %s", PathTable[kPathSystem]);

  const std::vector<cIniKey>& keys = SystemData.m_vecIniKey;
  SetSystemIniDefaults(SystemIni, keys);
  if (!ReadSystemIni("System.ini", SystemIni, keys)) {
    GameLogMsg("%s", Sjis("System.ini の読み込みに失敗しました！").c_str());
    SetSystemIniDefaults(SystemIni, keys);
  }

  if (SystemIni.Direct3D >= 2) {
    cRecord::LoadFileWhole(BootData, PathTable[kPathBoot]);
    if (!BootData.m_nDontAsk) {
      // The dialog is drawn inside the program's window: show it (black) first.
      ShowWindow(MainWindow.Handle(), showCommand);
      if (!RunStartDialog()) {
        GameLogAndStderr("Start : %s", "the drawing mode was not chosen");
        return false;
      }
    }
    SystemIni.Direct3D = BootData.m_nDrawing == 1 ? 1 : 0;
  }

  if (!commandLine.empty()) TakeStageFromCommandLine(commandLine);

  Game.m_nFrameRate = 60;
  Game.m_nFadeSpeed = 10;
  for (cInput& input : InputVector) input.SetRepeat(18, 6);

  int windowFlag = 0;
  if (!ChooseScreenMode(windowFlag)) return false;
  platform::SetFullScreen(MainWindow.Handle(), windowFlag == 0);

  g_hwnd = MainWindow.Handle();
  SetWindowTextA(MainWindow.Handle(), SystemData.m_strTitle);
  ResetStopwatch();

  if (SystemIni.Bpp == 8) SystemIni.DD_VideoStretch = 0;
  if (!StartDevice(windowFlag, showCommand)) return false;
  if (SystemIni.Direct3D == 1 && lpDTCon) {
    lpDTCon->strMessage = Sjis(
        "テクスチャの作成に失敗しました！\nビデオカードの性能が十分ではないかもしれません。\n"
        "System.iniファイルで「Direct3D=0」に変更してDirect3Dを無効にすれば改善される可能性があります。");
    LinkSurfaceTables();
  }
  platform::AttachVideo(MainWindow.Handle(), SystemIni.VSync != 0);

  const int show = PlaceFromWindowData(showCommand);
  if (SystemIni.Direct3D == 1) {
    ShowWindow(MainWindow.Handle(), show);
  } else {
    ShowWindow(MainWindow.Handle(), windowFlag ? show : SW_MAXIMIZE);
  }
  WriteModeReport(1);
  ErrorLog(Sjis("DDInit成功").c_str());

  if (!LoadPaletteAndTransparentColour()) return false;
  ErrorLog("1");
  if (SystemIni.Direct3D != 1) {
    PresentByBlit = windowFlag || SystemIni.VSync == 0 ||
                    (lpDD && lpDD->nMonitorFrequency < Game.m_nFrameRate);
  }
  FramePacing().Start(SystemIni.Direct3D == 1 ? DDConfig.bVSync != 0 : !PresentByBlit);
  static const int kSystemSurfaces[] = {1, 50};
  if (!DDLoadSurfaces(SurfaceTable, kSystemSurfaces, 2)) return false;
  GameLog("Bitmaps : %s", "ok");
  if (!CreateProgramFonts()) return false;
  ErrorLog("3");
  GameLog("Fonts : %s", FontTable[0].m_lpFace ? FontTable[0].m_lpFace : "");

  for (cInput& input : InputVector) input.InitButtonMasks();
  if (!ReadKeyConfig(PathTable[kPathKeyConfig], KeyConfig)) DefaultKeyConfig(KeyConfig);

  LoadOptionFile();
  if (SystemIni.Bpp == 8 && !LoadHuePalette(OptionData.m_nColourSet)) return false;

  if (OptionData.m_nMusic) BgmManager.Init(1, BgmOggTable, BgmMidiTable, kBgmSlotCount);
  FillSoundTables();
  if (!DS_Init(g_hwnd, 22050, 8, 1)) {
    ErrorLog(Sjis("DS_Init失敗！").c_str());
    GameLogAndStderr("Sound : %s", "the sound device did not start");
    return false;
  }
  ErrorLog("DSCreate");
  DSCreate(&SoundBank, &SoundInfoTable, DSVolumeSteps[OptionData.m_nVolume]);
  GameLog("Sounds : %zu", SoundBank.size());

  if (!LoadOrReport(WorldMap, PathTable[kPathWorldMap], "%s のロードに失敗！")) return false;
  if (!LoadOrReport(CommonPalette, PathTable[kPathCommonPalette], "%s のロードに失敗！")) return false;
  ErrorLog("4");
  GameLog("WorldMap : %s", PathTable[kPathWorldMap]);
  GameLog("CommonPalette : %s", PathTable[kPathCommonPalette]);

  if (SystemIni.FreeStage[0]) {
    std::string stage;
    if (!FindLatestNumbered(stage, SystemIni.FreeStage, kStageExtension) || !platform::FileExists(stage)) {
      GameLogErr(Sjis("「%s」の読み込みに失敗しました！").c_str(), SystemIni.FreeStage);
      // The log is in CP932 and shows no box: say it where the player looks.
      std::fprintf(stderr, "quillmoth: the stage %s was not found; the game starts at the title\n",
                   platform::Cp932ToUtf8(SystemIni.FreeStage).c_str());
      SystemIni.FreeStage[0] = '\0';
      return true;
    }
    StartupStage = 1;
    std::snprintf(SystemIni.FreeStage, sizeof SystemIni.FreeStage, "%s", stage.c_str());
    if (!StartSessionFromStageFile(SystemIni.FreeStage, 1)) return false;
    Game.m_nPlayMode = 2;
    Game.m_nTitleChoice = 3;
    Game.m_nRankingOn = SystemData.m_vecRankingRule.size() > 2 && SystemData.m_vecRankingRule[2].on ? 1 : 0;
    Game.m_nKind = kSceneStage;
    Game.m_nKindLeft = 0;
    GameLog("Stage : %s", SystemIni.FreeStage);
  }
  return true;
}

void ExitGame() {
  EndAttemptNotices();  // the counts of what the title or the map repeated
  if (cThread::LeftRunning() > 0) {
    // A worker that did not end may still use all of it; the process exit
    // takes it back instead.
    EndRunNotices();
    GameLog("Exit : %s", "threads left running; nothing released");
    return;
  }
  if (DDStarted) {
    if (FontTable[0].m_lpFastFont_FullAdd) GameLog("Font10 : %d", FontTable[0].CachedFullCount());
    if (FontTable[1].m_lpFastFont_FullAdd) GameLog("Font16 : %d", FontTable[1].CachedFullCount());
  }
  timeEndPeriod(1);
  DS_Release();
  BgmManager.Release();
  Game.DeleteScenes();
  for (int i = 0; i < FONT_COUNT; ++i) {
    FontTable[i].Release();
    DDReleaseSurface(&DigitSurfaces[i]);
  }
  if (DDStarted) {
    if (DDConfig.nWindowMode) {
      DDEnd();
    } else {
      DDReleaseAll();
    }
  }
  UnhookKeyboard();
  EndRunNotices();  // the notice lines the run's budgets left out
  GameLog("Exit : %s", "ok");  // the log shows that the end ran in order
}
