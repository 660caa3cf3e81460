// The mailbox between the drawing thread and the window thread, the frame
// dump, and the SDL window side under the dummy driver.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/window/png_file.h"
#include "platform/window/video_sink.h"
#include "platform/window/video_window.h"
#include "support/temp_dir.h"

namespace {

// Counts frames handed to it and keeps the first pixel and size of the last one, so tests can see
// what the sink showed and how often.
struct RecordingPresenter : platform::FramePresenter {
  void ShowFrame(const std::uint32_t* argb, int width, int height) override {
    ++shown;
    first = argb[0];
    w = width;
    h = height;
  }
  int shown = 0;
  std::uint32_t first = 0;
  int w = 0, h = 0;
};

TEST(VideoSink, TheNewestFrameReplacesAnUnshownOneAndIsShownOnce) {
  // The sink is one object for the whole process, so each test's frames and window state carry
  // into the next.
  auto& sink = platform::VideoSink::Instance();
  std::uint32_t a[4] = {1, 2, 3, 4}, b[4] = {5, 6, 7, 8};
  sink.Submit(a, 2, 2, 2);
  sink.Submit(b, 2, 2, 2);
  RecordingPresenter p;
  // Two submits before any show leave only the newer one pending: it is shown once, its first
  // pixel is 5, and the older frame is never shown.
  EXPECT_TRUE(sink.ShowPending(p));
  EXPECT_EQ(1, p.shown);
  EXPECT_EQ(5u, p.first);
  EXPECT_FALSE(sink.ShowPending(p));
  EXPECT_TRUE(sink.ShowLatest(p));  // redraw after an expose
  EXPECT_EQ(2, p.shown);
}

TEST(VideoSink, PresentWaitsUntilTheWindowThreadHasShownTheFrame) {
  auto& sink = platform::VideoSink::Instance();
  // With a window attached, WaitShown blocks on the window thread.
  sink.AttachWindow(true);
  std::atomic<bool> stop{false};
  RecordingPresenter p;
  std::thread window([&] {
    while (!stop) {
      sink.ShowPending(p);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  std::uint32_t frame[1] = {42};
  for (int i = 0; i < 5; ++i) {
    std::uint64_t n = sink.Submit(frame, 1, 1, 1);
    // Returns only after the window thread has shown frame n, so the count already covers this
    // round.
    sink.WaitShown(n);
    EXPECT_GE(p.shown, i + 1);
  }
  stop = true;
  window.join();
  // Detached again so the shared sink carries no window into later tests.
  sink.AttachWindow(false);
}

// The newest frame is read in place whether or not the window thread has
// taken it (while it shows frames), and not at all once a newer one came.
TEST(VideoSink, ReadsAFrameOnlyWhileItIsTheNewest) {
  auto& sink = platform::VideoSink::Instance();
  struct Seen {
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
  };
  auto read = [&](std::uint64_t number, Seen& seen) {
    return sink.ReadFrame(
        number,
        [](void* context, const std::uint32_t* argb, int width, int height) {
          Seen& s = *static_cast<Seen*>(context);
          s.pixels.assign(argb, argb + static_cast<size_t>(width) * height);
          s.w = width;
          s.h = height;
        },
        &seen);
  };
  std::atomic<bool> stop{false};
  RecordingPresenter p;
  std::thread window([&] {
    while (!stop) {
      sink.ShowLatest(p);
      std::this_thread::yield();
    }
  });
  // Each round fills six pixels with i and sets the last to ~i, so a stale or half-copied frame
  // fails the comparison.
  for (std::uint32_t i = 0; i < 200; ++i) {
    std::vector<std::uint32_t> frame(6, i);
    frame[5] = ~i;
    const std::uint64_t n = sink.Submit(frame.data(), 3, 2, 3);
    Seen seen;
    // ReadFrame passes the context pointer through to the callback, which copies width times
    // height pixels while the frame is still the newest.
    ASSERT_TRUE(read(n, seen));
    EXPECT_EQ(3, seen.w);
    EXPECT_EQ(2, seen.h);
    EXPECT_TRUE(seen.pixels == frame);
    // A second submit makes n no longer the newest, so reading it must fail.
    sink.Submit(frame.data(), 3, 2, 3);
    EXPECT_FALSE(read(n, seen));
  }
  stop = true;
  window.join();
  Seen none;
  // Frame numbers start at 1, so 0 never names a frame.
  EXPECT_FALSE(read(0, none));
}

TEST(VideoSink, DumpsTheAskedFramesAsPng) {
  qmtest::TempDir dir;
  setenv("QUILLMOTH_DUMP", dir.path().c_str(), 1);
  auto& sink = platform::VideoSink::Instance();
  // The next Submit returns this number, so only the second of the two submits below is asked for.
  std::uint64_t next = sink.SubmittedCount() + 1;
  setenv("QUILLMOTH_DUMP_FRAMES", std::to_string(next + 1).c_str(), 1);
  // Dump settings are read from the environment only when reloaded.
  sink.ReloadDumpSettings();
  std::uint32_t a[2] = {0xFF112233, 0xFF445566};
  sink.Submit(a, 2, 1, 2);
  sink.Submit(a, 2, 1, 2);
  unsetenv("QUILLMOTH_DUMP");
  unsetenv("QUILLMOTH_DUMP_FRAMES");
  // Cleared and reloaded so frames submitted by later tests are not dumped.
  sink.ReloadDumpSettings();
  char name[64];
  // Names are the frame number padded to six digits, e.g. frame 7 becomes frame-000007.png.
  std::snprintf(name, sizeof(name), "/frame-%06llu.png", static_cast<unsigned long long>(next + 1));
  std::vector<std::uint32_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(platform::LoadPngArgb(dir.path() + name, px, w, h));
  EXPECT_EQ(2, w);
  EXPECT_EQ(0xFF445566u, px[1]);
  std::snprintf(name, sizeof(name), "/frame-%06llu.png", static_cast<unsigned long long>(next));
  // The first submit was not in the list, so no file exists for it.
  EXPECT_FALSE(platform::LoadPngArgb(dir.path() + name, px, w, h));
}

TEST(VideoWindow, ShowsTheSinksFrameInAnSdlWindow) {
  ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
  SDL_Window* win = SDL_CreateWindow("t", 0, 0, 320, 240, SDL_WINDOW_HIDDEN);
  ASSERT_NE(nullptr, win) << SDL_GetError();
  {
    // The window attaches itself to the sink while it lives and detaches when destroyed, as the
    // checks on either side show.
    platform::VideoWindow vw(win, true);
    ASSERT_TRUE(vw.Ok());
    EXPECT_TRUE(platform::VideoSink::Instance().WindowAttached());
    // The frame is larger than the 320 by 240 window, so showing it needs scaling.
    std::vector<std::uint32_t> frame(640 * 480, 0xFF00FF00u);
    platform::VideoSink::Instance().Submit(frame.data(), 640, 480, 640);
    EXPECT_TRUE(vw.ShowPending());
    EXPECT_TRUE(vw.Redraw());
  }
  EXPECT_FALSE(platform::VideoSink::Instance().WindowAttached());
  EXPECT_EQ(60, platform::DesktopRefreshRate());  // headless counts as 60 Hz
  SDL_DestroyWindow(win);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
