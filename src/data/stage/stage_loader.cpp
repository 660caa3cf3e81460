#include "data/stage/stage_loader.h"

#include <atomic>
#include <memory>
#include <cstring>
#include <strings.h>
#include <string>

#include "base/format.h"
#include "base/shell_state.h"
#include "base/log.h"
#include "base/path_helpers.h"
#include "base/record.h"
#include "base/thread.h"
#include "data/data_context.h"
#include "data/stage/stage_data.h"
#include "platform/os/messages.h"
#include "platform/os/text.h"

cEdChara HeroDef;

namespace {

std::atomic<bool> cancelRequested{false};

// Keeps the calling thread's messages moving until the loader has ended;
// false when WM_QUIT arrived (the loader is then ended).
bool PumpUntilLoaded() {
  platform::TakeWake();  // the queue exists from here: the loader's end cannot be missed
  while (!thLoad.HasEnded()) {
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        GameLog("msg.message == WM_QUIT");
        cancelRequested = true;
        thLoad.Exit();
        cancelRequested = false;
        return false;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    } else {
      // Woken by a message or by the loader's end.
      IdleUntilWoken();
    }
  }
  return true;
}

}  // namespace

void CopyChangeableParts(cStageData& to, cStageData& from) {
  to.CopyFrom(from);
  to.backgrounds = from.backgrounds;
  to.varNames = from.varNames;
  for (int i = 0; i < 5; ++i) to.margins[i].CopyFrom(from.margins[i]);
  to.rankings = from.rankings;
}

void CopySettings(cStageData& to, cStageData& from) {
  CopyChangeableParts(to, from);
  to.placedBlocks.clear();
  to.placedCharas.clear();
  to.placedItems.clear();
  to.blockPalette.clear();
  to.charaPalette.clear();
  to.itemPalette.clear();
}

bool StageLoadCancelled() { return cancelRequested.load(std::memory_order_relaxed) || QuitAskedOfThisThread(); }

bool IsReplayFileName(const char* path) {
  if (path == nullptr) return false;
  const char* dot = std::strrchr(path, '.');
  if (dot == nullptr || std::strchr(dot, '\\') != nullptr) return false;
  return strncasecmp(dot + 1, "rpl4_", 5) == 0;
}

int CheckStageTrailer(const char* path) {
  // A replay file goes on after its stage section; the stage read itself
  // checks the word that ends that section.
  if (IsReplayFileName(path)) return 1;
  RecordFilePtr file = OpenRecordFile(path);
  if (!file) return 1;
  if (file->Version() < kStageTrailerCheckedFrom) return 1;
  const std::vector<std::uint8_t>& bytes = file->Bytes();
  std::uint32_t word = 0;
  // A file with no room for a trailer after its version word is damaged.
  const bool hasRoom = bytes.size() >= 8;
  if (hasRoom) std::memcpy(&word, bytes.data() + bytes.size() - 4, 4);
  if (!hasRoom || word != kStageTrailer) {
    GameLogMsg("%s%s%s", Sjis("ステージファイル ").c_str(), path, Sjis(" が破損しています！").c_str());
    return 0;
  }
  return 1;
}

unsigned LoadThreadProc(void* argument) {
  // The thread's own hold on its stage: a loader left running after a quit
  // still reads into memory that lives.
  std::unique_ptr<std::shared_ptr<cStageData>> hold(static_cast<std::shared_ptr<cStageData>*>(argument));
  cStageData* stage = hold ? hold->get() : CurrentData().liveStage;
  if (stage == nullptr) return 0;
  const bool ok = stage->LoadFile(stage->stagePath.c_str());
  if (ok) stage->loaderDone = 1;
  return ok ? 1 : 0;
}

namespace {

// Reads the stage at `path` into `stage` on the loader thread, with `stage`
// as the live stage its definitions inherit from; false after a report, or
// when WM_QUIT arrived.
bool ReadOnLoaderThread(const std::shared_ptr<cStageData>& stage, const std::string& path) {
  stage->stagePath = path;
  DataContext context = CurrentData();
  context.liveStage = stage.get();
  DataContextScope scope(context);
  cancelRequested = false;
  auto* hold = new std::shared_ptr<cStageData>(stage);
  if (thLoad.Start(LoadThreadProc, hold) != 0) {
    if (!PumpUntilLoaded()) return false;
    thLoad.Exit();
  } else {
    delete hold;
  }
  if (stage->loaderDone == 0) {
    GameLogMsg("%s%s%s", Sjis("ステージファイル ").c_str(), path.c_str(),
               Sjis(" の読み込みに失敗しました！").c_str());
    return false;
  }
  return true;
}

}  // namespace

int LoadStageFile(const char* name, int resolve, cStageData* settingsCopy, cEdChara* heroCopy) {
  cStageData* live = CurrentData().liveStage;
  if (live == nullptr || name == nullptr) return 0;
  std::string path;
  if (resolve != 0) {
    if (!FindLatestNumbered(path, name, kStageExtension)) return 0;
  } else {
    path = name;
  }
  ToRelativePath(path);
  if (CheckStageTrailer(path.c_str()) == 0) return 0;

  // A scratch stage becomes live only when the whole file has loaded and
  // can be played: a failed load leaves the last good stage as it was.
  auto scratch = std::make_shared<cStageData>();
  scratch->resolveFlag = resolve;
  if (!ReadOnLoaderThread(scratch, path)) return 0;
  if (!scratch->HasHero()) {
    GameLogMsg("%s", Sjis("主人公が配置されていないのでプレイできません！").c_str());
    return 0;
  }
  *live = *scratch;
  if (settingsCopy != nullptr) CopySettings(*settingsCopy, *live);
  if (heroCopy != nullptr) *heroCopy = live->placedCharas[static_cast<std::size_t>(live->FindHeroIndex())];
  return 1;
}
