/*
 * Runs the game thread's frame. It waits for the frame rate, counts the frame, restores lost
 * DirectDraw surfaces, applies scripted and polled input, leaves only the current kind's scene
 * alive, runs it, draws the frame-rate text and presents. Scenes come from factories registered
 * per kind and live in slots whose order swaps stage and options against the kind numbers.
 * g_pSceneStage mirrors the stage slot and is cleared whenever that scene is deleted. Texts thrown
 * while switching scenes are caught, logged, and close the window.
 */
#include "kit/game.h"

#include <exception>
#include <new>
#include <string>

#include "media/gfx/back_end.h"
#include "media/gfx/restore.h"
#include "media/gfx/soft_surface.h"
#include "base/checked_at.h"
#include "base/format.h"
#include "base/game_messages.h"
#include "base/shell_state.h"
#include "kit/input.h"
#include "kit/key_config.h"
#include "base/log.h"
#include "kit/shell_hooks.h"
#include "kit/frame_overlays.h"
#include "kit/scene.h"
#include "kit/system_ini.h"
#include "kit/test_seams.h"
#include "base/timing.h"
#include "platform/window/input_script.h"
#include "platform/os/messages.h"

cGame Game;
cScene* g_pSceneStage = nullptr;
std::atomic<std::uint32_t> FrameCount{0};
int FpsValue = 0;
DWORD FrameTimeMs = 0;

bool RunFramesDone() {
  // The limit is read once, on the first call; a limit of 0 never ends the run.
  static const std::uint32_t limit = FrameLimitOfRun();
  if (limit == 0 || FrameCount.load() < limit) return false;
  // Once per thread: a close that finds a modal loop running only ends the
  // loop, and the game thread, back in its loop, then asks again.
  thread_local bool closePosted = false;
  if (!closePosted) {
    closePosted = true;
    PostMessageA(g_hwnd, WM_CLOSE, 0, 0);
  }
  return true;
}

namespace {

// Indexed by kind; a null entry leaves that kind without a scene.
SceneFactory sceneFactories[kSceneKinds] = {};

// Slots hold the scenes in the order title, world map, map menu,
// challenge select, options, stage play.
int SlotOfKind(int kind) {
  // Kinds 4 and 5 swap, so the stage lands in slot 5 and options in slot 4; every other kind is
  // its own slot.
  if (kind == kSceneStage) return 5;
  if (kind == kSceneOption) return 4;
  return kind;
}
int KindOfSlot(int slot) { return SlotOfKind(slot); }  // the mapping is its own inverse

bool ValidKind(int kind) { return kind >= 0 && kind < kSceneKinds; }

// Holds the last 16 frame times. mean is recomputed (sum / 16) only when the ring wraps, so it
// changes once every 16 frames and is 0 until the first 16 are in.
struct FpsRing {
  DWORD times[16] = {};
  int writeIndex = 0;
  DWORD mean = 0;

  void Add(DWORD time) {
    times[writeIndex++] = time;
    if (writeIndex >= 16) {
      writeIndex = 0;
      DWORD sum = 0;
      for (DWORD t : times) sum += t;
      mean = sum >> 4;
    }
  }
} fpsRing;

}  // namespace

bool HasSceneFactory(int kind) { return ValidKind(kind) && sceneFactories[kind] != nullptr; }

void SetSceneFactory(int kind, SceneFactory factory) {
  if (ValidKind(kind)) sceneFactories[kind] = factory;
}

bool RunCatchingTexts(const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const char* text) {
    ErrorLogClose(g_hwnd, "%s", text ? text : "");
  } catch (const std::string& text) {
    ErrorLogClose(g_hwnd, "%s", text.c_str());
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  } catch (const std::exception& e) {
    ErrorLogClose(g_hwnd, "%s", e.what());
  }
  return false;
}

cGame::~cGame() { DeleteScenes(); }

cScene* cGame::Scene(int kind) const {
  return ValidKind(kind) ? m_pScene[SlotOfKind(kind)] : nullptr;
}

int cGame::Frame() {
  WaitFrame(m_nFrameRate);
  // fetch_add returns the old value, so the first frame is numbered 1 for the input script.
  const std::uint32_t frame = FrameCount.fetch_add(1) + 1;
  ResetStopwatch();
  // When restoring fails, the frame ends here with 0 and nothing is drawn or presented.
  if (DirectDrawActive() && !RestoreLostSurfaces()) return 0;
  platform::ApplyScriptedInput(frame, g_hwnd);
  PollInput(InputVector);
  // Switching runs before Run, so a kind changed during the previous frame gets its scene first.
  RunCatchingTexts([this] { SwitchScene(m_nKind); });
  // A kind without a scene (bad kind, failed creation) runs nothing.
  if (cScene* scene = Scene(m_nKind)) scene->Run();

  FpsValue = FpsCounter(1);
  FrameTimeMs = FrameTime(1);
  // The stage scene receives the measured rate every frame.
  if (g_pSceneStage) g_pSceneStage->SetFrameRate(FpsValue);
  if (SystemIni.ShowFps) {
    fpsRing.Add(FrameTimeMs);
    std::string text = StrFormat("FPS%2d(%2d)", FpsValue, static_cast<int>(fpsRing.mean));
    DrawFpsText(SystemIni.ShowFps, text.c_str());
  }
  Present();
  return 1;
}

void cGame::SwitchScene(int kind) {
  for (int slot = 0; slot < kSceneKinds; ++slot) {
    // Every other scene is deleted first, even for an invalid kind, so a bad kind leaves no scene
    // at all. Each slot is nulled before its delete.
    if (!m_pScene[slot] || KindOfSlot(slot) == kind) continue;
    cScene* old = m_pScene[slot];
    m_pScene[slot] = nullptr;
    if (old == g_pSceneStage) g_pSceneStage = nullptr;
    delete old;
  }
  if (!ValidKind(kind)) {
    // A kind outside the table is a bad index: reported and closed, not a black screen.
    checked_detail::ReportBadIndex('V', kind, kSceneKinds, sizeof(cScene*));
    return;
  }
  // An existing scene of this kind is kept, not rebuilt.
  if (Scene(kind)) return;
  SceneFactory factory = sceneFactories[kind];
  if (!factory) return;
  // A factory that throws bad_alloc and one that returns null are both reported as out of memory.
  cScene* scene = nullptr;
  try {
    scene = factory();
  } catch (const std::bad_alloc&) {
    scene = nullptr;
  }
  if (!scene) {
    OutOfMemory();
    return;
  }
  m_pScene[SlotOfKind(kind)] = scene;
  if (kind == kSceneStage) g_pSceneStage = scene;
}

void cGame::DeleteScenes() {
  for (cScene*& scene : m_pScene) {
    // The slot is emptied before delete, so the table holds no pointer to a scene being destroyed.
    cScene* old = scene;
    scene = nullptr;
    delete old;
  }
  g_pSceneStage = nullptr;
}

void cGame::Present() {
  const bool windowed = SystemIni.WindowMode != 0;
  const bool fastStage = g_pSceneStage && g_pSceneStage->RunsAbove60();
  // Direct3D presents through DDPresent, and a failure in a window asks the window thread to
  // restore the device. DirectDraw in a window waits for vertical blank unless the stage runs
  // above 60, then blits. Full screen blits when PresentByBlit is set or the stage is fast, and
  // flips otherwise.
  if (Direct3DActive()) {
    if (!DDPresent(m_nFrameRate) && windowed) SendMessageA(g_hwnd, WM_GAME_RESTOREDEVICE, 0, 0);
  } else if (DirectDrawActive()) {
    if (windowed) {
      if (!fastStage) DDWaitForVerticalBlank();
      DDBltToPrimary();
    } else if (PresentByBlit || fastStage) {
      DDBltToPrimary();
    } else {
      DDFlip();
    }
  }
}

bool cGame::RestoreLostSurfaces() {
  if (Direct3DActive()) return true;
  // Only a lost primary surface starts a restore, and the program's own surfaces are redrawn only
  // after DDRestore succeeds.
  const bool primaryLost = Primary.lpDDraw && Primary.lpDDraw->lpSurface && Primary.lpDDraw->lpSurface->lost;
  if (!primaryLost) return true;
  if (!DDRestore()) return false;
  return RestoreProgramSurfaces();
}

void cGame::PollInput(std::vector<cInput>& inputs) {
  // Only the first device is polled: through the configuration, or in the fixed layout from
  // joystick 0 with both sources (3); both use a retry interval of 60.
  cInput& input = CheckedAt(inputs, 0);
  if (KeyConfig.useConfig) {
    input.PollConfigured(1, 60);
  } else {
    input.PollFixed(0, 3, 60);
  }
}

void cGame::PlayMenuBgm(int entry, int loop, int slot) {
  // A looping request for the entry that is already the last looping menu music is not sent again.
  // Entry 0 or a non-looping request always goes through and is recorded.
  if (entry != 0 && loop && entry == m_nLastMenuBgm && m_nLastMenuBgmLoop) return;
  m_nLastMenuBgm = entry;
  m_nLastMenuBgmLoop = loop ? 1 : 0;
  SendMessageA(g_hwnd, WM_GAME_BGM, static_cast<WPARAM>(slot), 0);
}
