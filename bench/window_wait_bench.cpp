// The round trip of a message that another thread sends to the window
// thread and waits for (the game thread's sound requests, one for every
// shot that hits), through the window thread's real loop; beside it a 1 ms
// sleep measured the same way. The main thread is the window thread: with a
// display (DISPLAY set, SDL_VIDEODRIVER not dummy) it waits in SDL's event
// wait, otherwise in the message layer. Beside them a game pad read, about
// one a frame, while the window thread presents back to back, each present
// blocking to the next 60 Hz vertical sync (emulated). Counters: median_us
// and p99_us of the single round trips or reads.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "platform/os/clock.h"
#include "platform/os/messages.h"
#include "platform/window/joystick.h"
#include "platform/window/window.h"

namespace {

constexpr UINT kRequest = WM_USER + 5;
constexpr UINT kPresent = WM_USER + 6;
HWND windowOfLoop = nullptr;
const char* waitKind = "message-layer wait";

// Blocks until the next refresh of a 60 Hz display, as a present under
// vertical sync does.
void WaitForVerticalSync() {
  using namespace std::chrono;
  constexpr auto kRefresh = duration_cast<steady_clock::duration>(duration<double>(1.0 / 60));
  const auto now = steady_clock::now().time_since_epoch();
  std::this_thread::sleep_until(steady_clock::time_point((now / kRefresh + 1) * kRefresh));
}

LRESULT AnswerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kRequest) return static_cast<LRESULT>(wParam + 1);
  if (msg == kPresent) {
    WaitForVerticalSync();
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// `before` runs ahead of each step, outside its time.
template <class Step, class Before = void (*)()>
void TimeEach(benchmark::State& state, Step step, Before before = [] {}) {
  std::vector<double> micros;
  micros.reserve(1 << 16);
  for (auto _ : state) {
    before();
    const auto start = std::chrono::steady_clock::now();
    step();
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

void BM_SendToWindowThread(benchmark::State& state) {
  WPARAM n = 0;
  TimeEach(state, [&] { benchmark::DoNotOptimize(SendMessageA(windowOfLoop, kRequest, n++, 0)); });
  state.SetLabel(waitKind);
}
BENCHMARK(BM_SendToWindowThread)->Unit(benchmark::kMicrosecond);

void BM_SleepOneMillisecond(benchmark::State& state) {
  TimeEach(state, [] { Sleep(1); });
}
BENCHMARK(BM_SleepOneMillisecond)->Unit(benchmark::kMicrosecond);

JOYINFOEX PadQuery() {
  JOYINFOEX info{};
  info.dwSize = sizeof info;
  info.dwFlags = JOY_RETURNX | JOY_RETURNY | JOY_RETURNBUTTONS;
  return info;
}

void BM_PadReadBesideVsyncPresents(benchmark::State& state) {
  const int device = SDL_WasInit(SDL_INIT_JOYSTICK) ? SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0)
                                                    : -1;
  if (device < 0) {
    state.SkipWithError("no virtual game pad");
    return;
  }
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(device);
  // The window thread opens the pad at one of its next turns.
  JOYINFOEX info = PadQuery();
  while (joyGetPosEx(0, &info) != JOYERR_NOERROR) {
    PostMessageA(windowOfLoop, WM_NULL, 0, 0);
    Sleep(1);
  }
  std::atomic<bool> presenting{true};
  std::thread presenter([&] {
    while (presenting.load()) SendMessageA(windowOfLoop, kPresent, 0, 0);
  });
  // One read a frame, as the game makes, at any point of the refresh.
  std::minstd_rand phase(54);
  std::uniform_int_distribution<int> micros(0, 16666);
  TimeEach(
      state,
      [&] {
        info = PadQuery();
        benchmark::DoNotOptimize(joyGetPosEx(0, &info));
      },
      [&] { std::this_thread::sleep_for(std::chrono::microseconds(micros(phase))); });
  presenting.store(false);
  presenter.join();
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == instance) SDL_JoystickDetachVirtual(i);
  }
  state.SetLabel(waitKind);
}
BENCHMARK(BM_PadReadBesideVsyncPresents)->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const bool video = platform::StartVideo();
  if (video && !platform::IsHeadless()) {
    windowOfLoop = platform::CreateAppWindow("bench", 0, 0, 0, 64, 64, AnswerProc);
    if (windowOfLoop) waitKind = "SDL event wait";
  }
  if (!windowOfLoop) windowOfLoop = platform::CreateMessageWindow(AnswerProc);
  std::thread runner([] {
    benchmark::RunSpecifiedBenchmarks();
    PostMessageA(windowOfLoop, WM_QUIT, 0, 0);
  });
  MSG msg{};
  platform::RunMessageLoop(msg);
  runner.join();
  benchmark::Shutdown();
  if (video) platform::StopVideo();
  return 0;
}
