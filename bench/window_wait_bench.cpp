// The round trip of a message that another thread sends to the window
// thread and waits for (the game thread's sound requests, one for every
// shot that hits), through the window thread's real loop; beside it a 1 ms
// sleep measured the same way. The main thread is the window thread: with a
// display (DISPLAY set, SDL_VIDEODRIVER not dummy) it waits in SDL's event
// wait, otherwise in the message layer. Counters: median_us and p99_us of
// the single round trips.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/os/clock.h"
#include "platform/os/messages.h"
#include "platform/window/window.h"

namespace {

constexpr UINT kRequest = WM_USER + 5;
HWND windowOfLoop = nullptr;
const char* waitKind = "message-layer wait";

LRESULT AnswerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kRequest) return static_cast<LRESULT>(wParam + 1);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

template <class Step>
void TimeEach(benchmark::State& state, Step step) {
  std::vector<double> micros;
  micros.reserve(1 << 16);
  for (auto _ : state) {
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
