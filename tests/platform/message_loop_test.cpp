// The window thread's loop and wait: every message another thread brings
// is handled, in order, and whatever arrives (a send, a presented frame)
// ends the wait instead of a time-out.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "platform/os/messages.h"
#include "platform/window/video_sink.h"
#include "platform/window/window.h"

namespace {

constexpr UINT kNumbered = WM_USER + 30;
// Long enough that a wait which nothing ended shows as a failure.
constexpr DWORD kLongWaitMs = 60000;

std::vector<WPARAM> seen;  // the loop's thread only, read once it has ended

LRESULT RecordingProc(HWND, UINT msg, WPARAM wParam, LPARAM) {
  if (msg != kNumbered) return 0;
  seen.push_back(wParam);
  return static_cast<LRESULT>(wParam + 1);
}

TEST(MessageLoop, EveryMessageFromAnotherThreadIsHandledOnceAndInOrder) {
  constexpr WPARAM kCount = 10000;
  struct Case {
    const char* how;
    bool send;
  };
  for (const Case c : {Case{"sent, each answered", true}, Case{"posted", false}}) {
    SCOPED_TRACE(c.how);
    seen.clear();
    // The loop runs on a thread of its own each time: a thread that has taken
    // WM_QUIT answers no more sends, so the case can run again in this process.
    std::promise<HWND> made;
    MSG msg{};
    std::thread loop([&] {
      HWND window = platform::CreateMessageWindow(RecordingProc);
      made.set_value(window);
      platform::RunMessageLoop(msg);
      DestroyWindow(window);
    });
    const HWND window = made.get_future().get();
    std::thread other([&] {
      // A failed assertion leaves the sending, not the thread: the quit
      // still ends the loop and the test fails instead of hanging.
      [&] {
        for (WPARAM i = 0; i < kCount; ++i) {
          if (c.send) {
            ASSERT_EQ(SendMessageA(window, kNumbered, i, 0), static_cast<LRESULT>(i + 1)) << "message " << i;
          } else {
            ASSERT_TRUE(PostMessageA(window, kNumbered, i, 0));
          }
        }
      }();
      PostMessageA(window, WM_QUIT, 7, 0);
    });
    other.join();
    loop.join();
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    ASSERT_EQ(seen.size(), kCount);
    for (WPARAM i = 0; i < kCount; ++i) ASSERT_EQ(seen[i], i) << "position " << i;
  }
}

// Both of the window thread's waits: the message layer's (headless) and
// SDL's event wait (with a display), which the message layer's wake hook
// ends by pushing an SDL event.
TEST(MessageLoop, TheWindowThreadsWaitEndsForASendAndForAPresentedFrame) {
  auto& sink = platform::VideoSink::Instance();
  struct Case {
    const char* what;
    void (*bring)(HWND window);
  };
  const Case cases[] = {
      {"a send, answered in the wait",
       [](HWND window) { EXPECT_EQ(SendMessageA(window, kNumbered, 4, 0), 5); }},
      {"a frame presented to the window thread",
       [](HWND) {
         std::uint32_t pixels[4] = {1, 2, 3, 4};
         platform::VideoSink::Instance().Submit(pixels, 2, 2, 2);
       }},
  };
  for (const bool sdlWait : {false, true}) {
    SCOPED_TRACE(sdlWait ? "SDL's event wait" : "the message layer's wait");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      std::promise<HWND> made;
      std::promise<bool> woken;
      std::thread windowThread([&] {
        const bool started = !sdlWait || platform::StartVideo();
        EXPECT_TRUE(started);
        if (sdlWait && started) platform::WaitInSdlEvents();
        HWND window = platform::CreateMessageWindow(RecordingProc);
        sink.AttachWindow(true);
        platform::TakeWake();
        made.set_value(window);
        woken.set_value(platform::WaitWindowMessage(kLongWaitMs));
        sink.AttachWindow(false);
        DestroyWindow(window);
        if (sdlWait && started) platform::StopVideo();
      });
      c.bring(made.get_future().get());
      EXPECT_TRUE(woken.get_future().get());
      windowThread.join();
    }
  }
}

}  // namespace
