#include "data/stage/stage_loader.h"

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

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

void PostCloseToMainWindow() { PostMessageA(g_hwnd.load(), WM_CLOSE, 0, 0); }

// Keeps the calling thread's messages moving until the loader has ended;
// false when WM_QUIT arrived (the loader is then ended).
bool PumpUntilLoaded() {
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
      std::this_thread::yield();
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

bool StageLoadCancelled() { return cancelRequested.load(std::memory_order_relaxed); }

int CheckStageTrailer(const char* path) {
  RecordFilePtr file = OpenRecordFile(path);
  if (!file) return 1;
  if (file->Version() < kStageTrailerCheckedFrom) return 1;
  const std::vector<std::uint8_t>& bytes = file->Bytes();
  std::uint32_t word = 0;
  // A file with no room for a trailer after its version word is damaged.
  const bool hasRoom = bytes.size() >= 8;
  if (hasRoom) std::memcpy(&word, bytes.data() + bytes.size() - 4, 4);
  if (!hasRoom || word != kStageTrailer) {
    ErrorBoxF("%s%s%s", Sjis("ステージファイル ").c_str(), path, Sjis(" が破損しています！").c_str());
    PostCloseToMainWindow();
    return 0;
  }
  return 1;
}

unsigned LoadThreadProc(void*) {
  cStageData* stage = CurrentData().liveStage;
  if (stage == nullptr) return 0;
  const bool ok = stage->LoadFile(stage->stagePath.c_str());
  if (ok) stage->loaderDone = 1;
  return ok ? 1 : 0;
}

int LoadStageFile(const char* name, int resolve, cStageData* settingsCopy, cEdChara* heroCopy) {
  cStageData* live = CurrentData().liveStage;
  if (live == nullptr || name == nullptr) return 0;
  live->resolveFlag = resolve;
  std::string path;
  if (resolve != 0) {
    if (!FindLatestNumbered(path, name, kStageExtension)) return 0;
  } else {
    path = name;
  }
  ToRelativePath(path);
  live->stagePath = path;
  if (CheckStageTrailer(path.c_str()) == 0) return 0;

  live->loaderDone = 0;
  cancelRequested = false;
  if (thLoad.Start(LoadThreadProc, nullptr) != 0) {
    if (!PumpUntilLoaded()) return 0;
    thLoad.Exit();
  }
  if (live->loaderDone == 0) {
    ErrorBoxF("%s%s%s", Sjis("ステージファイル ").c_str(), path.c_str(),
              Sjis(" の読み込みに失敗しました！").c_str());
    return 0;
  }
  if (!live->HasHero()) {
    ErrorBox(Sjis("主人公が配置されていないのでプレイできません！"));
    PostCloseToMainWindow();
    return 0;
  }
  if (settingsCopy != nullptr) CopySettings(*settingsCopy, *live);
  if (heroCopy != nullptr) *heroCopy = live->placedCharas[static_cast<std::size_t>(live->FindHeroIndex())];
  return 1;
}
