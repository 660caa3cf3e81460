// The front-end scenes on the sample game, headless: a scene switch with
// its first frame (the title's slot list included), a world-map frame with
// and without a rebuilt map surface, and a whole start of the program to the
// title's first presented frame.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/game.h"
#include "kit/input.h"
#include "kit/menu_cursor.h"
#include "kit/scene.h"
#include "stage/stage_registration.h"
#include "data/database/database.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "data/worldmap/world_map.h"
#include "front/front_registration.h"
#include "front/play_start.h"
#include "records/progress.h"
#include "records/save_slots.h"
#include "front/world_map_scene.h"
#include "media/font/font.h"
#include "media/gfx/gfx.h"
#include "media/gfx/palette.h"
#include "media/gfx/surface_table.h"
#include "stage/scene_stage.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path BuildFolder() { return fs::canonical("/proc/self/exe").parent_path().parent_path(); }

// The sample game in a folder of its own (data\ made from default\), the
// current folder while the benchmarks run.
struct SampleFolder {
  fs::path path;
  SampleFolder() {
    char name[] = "/tmp/qm_front_bench_XXXXXX";
    path = mkdtemp(name);
    const std::string tool = (BuildFolder() / "tools" / "make_sample").string();
    const std::string command = tool + " " + path.string() + " > /dev/null";
    if (std::system(command.c_str()) != 0) std::abort();
    fs::copy(path / "default", path / "data", fs::copy_options::recursive);
    fs::current_path(path);
    for (const char* folder : {"user_data", "user_data/story", "user_data/challenge", "user_data/free"})
      fs::create_directories(path / folder);
  }
  ~SampleFolder() { fs::remove_all(path); }
};

SampleFolder& Folder() {
  static SampleFolder folder;
  return folder;
}

// The graphics, fonts, data and scenes a started program has, without its window.
struct FrontEnd {
  FrontEnd() {
    Folder();
    SystemData.LoadFile("data\\System.dat");
    WorldMap.LoadFile("data\\WorldMap.dat");
    DDInit(0, nullptr, 640, 480, 32, 0, 0, 1, 60, 0, SurfaceTable, SurfaceInfoTable, SURFACE_COUNT);
    DDLoadPaletteFromFile(Palette, "bmp\\plt\\Palette.bmp", 0);
    std::copy(std::begin(Palette), std::end(Palette), PaletteBase);
    DDSetTransmit("bmp\\plt\\Palette.bmp");
    static const int system[] = {1, 50};
    DDLoadSurfaces(SurfaceTable, system, 2);
    for (FONTINFO& info : FontInfoTable) {
      std::snprintf(info.szFace, sizeof info.szFace, "%s", SystemData.FontFaceName());
      if (info.nCacheMode == 2) info.nCacheMode = 1;
    }
    CreateFonts(FontTable, FontInfoTable, FONT_COUNT);
    InputVector.assign(1, cInput());
    RegisterFrontEnd();
    Game.m_nFadeSpeed = 90;  // one frame per fade
    ResetProgressForNewGame();
    // Three used save slots, as after some play.
    ScanSaveSlots(SaveSlotList);
    for (int slot : {0, 1, 4}) Progress.SaveToSlot(slot);
  }
};

FrontEnd& Ready() {
  static FrontEnd frontEnd;
  return frontEnd;
}

void Keys(int directions, int buttons) {
  InputVector[0].m_wDirection = static_cast<WORD>(directions);
  InputVector[0].m_wButtons = static_cast<WORD>(buttons);
}

// A fresh scene of the kind made current, and its first frame (Init and
// the first fade step).
void BM_SceneSwitchFirstFrame(benchmark::State& state) {
  Ready();
  const int kind = static_cast<int>(state.range(0));
  Keys(0, 0);
  for (auto _ : state) {
    Game.DeleteScenes();
    Game.m_nKind = kind;
    Game.SwitchScene(kind);
    Game.Scene(kind)->Run();
  }
  Game.DeleteScenes();
}
BENCHMARK(BM_SceneSwitchFirstFrame)->Arg(kSceneTitle)->Arg(kSceneWorldMap)->Arg(kSceneMapMenu)
    ->Arg(kSceneChallenge)->Arg(kSceneOption)->Unit(benchmark::kMillisecond);

// The title's "start" confirmed and the frame that opens the slot list
// (the slot files read, the list drawn).
void BM_TitleSlotListOpens(benchmark::State& state) {
  Ready();
  SystemData.m_bSlotSelect = 1;
  for (auto _ : state) {
    state.PauseTiming();
    Game.DeleteScenes();
    Game.m_nTitleChoice = 0;
    Game.SwitchScene(kSceneTitle);
    cScene* title = Game.Scene(kSceneTitle);
    Keys(0, 0);
    while (title->State() != 1) title->Run();
    Keys(0, 1);
    title->Run();
    Keys(0, 0);
    state.ResumeTiming();
    title->Run();
  }
  Game.DeleteScenes();
}
BENCHMARK(BM_TitleSlotListOpens)->Unit(benchmark::kMillisecond);

// World-map frames: standing still, and walking left and right so that the
// view moves (and the map surface is built again) every frame.
void BM_WorldMapFrame(benchmark::State& state) {
  Ready();
  const bool walking = state.range(0) != 0;
  Game.DeleteScenes();
  Game.m_nKindLeft = kSceneMapMenu;
  Progress.m_nMapX = 10;
  Progress.m_nMapY = 10;
  Game.SwitchScene(kSceneWorldMap);
  cScene* map = Game.Scene(kSceneWorldMap);
  Keys(0, 0);
  while (map->State() != 1) map->Run();
  int frame = 0;
  for (auto _ : state) {
    Keys(walking ? (frame % 4 == 0 ? 2 : frame % 4 == 2 ? 1 : 0) : 0, 0);
    map->Run();
    ++frame;
  }
  Game.DeleteScenes();
}
BENCHMARK(BM_WorldMapFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A retry on the sample's forest: the stage scene entered from the title
// (its pictures loaded, the first attempt built), then the attempt built
// again as a death or the retry menu builds it (range(1) 0), or the stage
// entered again from itself as the next stage is (range(1) 1); with the
// sample's hero (range(0) 0), and with the hero given a round sight hole
// of 8 cells.
void BM_StageRetry(benchmark::State& state) {
  Ready();
  static const bool databaseLoaded = [] {
    if (!GameDatabase.Load()) return false;
    PrepareDatabaseTables(GameDatabase, GamePreparedTables);
    return true;
  }();
  if (!databaseLoaded || !StartStageFileSession("data\\stg4\\forest.stg4_000", 0)) {
    state.SkipWithError("cannot load the forest");
    return;
  }
  if (state.range(0) != 0) {
    HeroDef.sightRange = 8;
    HeroDef.sightShape = 1;
  }
  RegisterStagePlay();
  Keys(0, 0);
  Game.DeleteScenes();
  Game.m_nTitleChoice = 3;
  Game.m_nKindLeft = kSceneTitle;
  Game.m_nKind = kSceneStage;
  Game.SwitchScene(kSceneStage);
  auto* stage = static_cast<cSceneStage*>(Game.Scene(kSceneStage));
  stage->Run();  // the scene's set-up and the first attempt
  const bool stageChange = state.range(1) != 0;
  Game.m_nKindLeft = kSceneStage;
  for (auto _ : state) {
    if (stageChange) stage->Init();
    else stage->SetStage(1, 0);
  }
  Game.DeleteScenes();
}
BENCHMARK(BM_StageRetry)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The program started headless on the sample game until the title's first
// frame is presented (QUILLMOTH_FRAMES=1), then closed.
void BM_StartUpToTitleFrame(benchmark::State& state) {
  Folder();
  const std::string program = (BuildFolder() / "quillmoth").string();
  const std::string runtime = (Folder().path / "run").string();
  fs::create_directories(runtime);
  std::vector<std::string> env{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "QUILLMOTH_CLOCK=virtual",
                               "QUILLMOTH_FRAMES=1", "XDG_RUNTIME_DIR=" + runtime};
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
      state.SkipWithError("cannot start the program");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program did not end with exit code 0");
      break;
    }
  }
}
BENCHMARK(BM_StartUpToTitleFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
