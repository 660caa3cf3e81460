/*
 * Passes finished frames from the game thread to the window thread through two pixel buffers under
 * one mutex. The game fills slot_ with Submit or SubmitWritten, which numbers each frame from 1
 * and wakes the attached window thread. That thread calls ShowPending, which swaps slot_ with
 * showing_, presents it outside the lock and then wakes WaitShown. Only the newest frame is kept:
 * a frame submitted before the window thread takes the previous one overwrites it. Without a
 * window, WaitShown paces the game with WaitTick instead, and chosen frames can be dumped as PNG
 * files.
 */
#include "platform/window/video_sink.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/os/clock.h"
#include "platform/os/messages.h"
#include "platform/window/png_file.h"

namespace platform {
namespace {

// One tick of a 60 Hz grid, about 16.67 ms.
constexpr double kTickMs = 1000.0 / 60.0;

double NowMs() {
  using namespace std::chrono;
  // Times are measured from the first call.
  static const auto start = steady_clock::now();
  return duration<double, std::milli>(steady_clock::now() - start).count();
}

}  // namespace

VideoSink& VideoSink::Instance() {
  static VideoSink sink;
  return sink;
}

VideoSink::VideoSink() = default;

void VideoSink::LoadDumpSettingsLocked() {
  dumpLoaded_ = true;
  dumpDir_.clear();
  dumpFrames_.clear();
  const char* dir = std::getenv("QUILLMOTH_DUMP");
  const char* frames = std::getenv("QUILLMOTH_DUMP_FRAMES");
  // Dumping needs both a non-empty QUILLMOTH_DUMP and a set QUILLMOTH_DUMP_FRAMES.
  if (!dir || !*dir || !frames) return;
  dumpDir_ = dir;
  std::error_code ignored;  // a folder that cannot be made shows up as a failed dump
  std::filesystem::create_directories(dumpDir_, ignored);
  const char* p = frames;
  // Any character that cannot start a number acts as a separator: "1,5 10" gives frames 1, 5 and
  // 10.
  while (*p) {
    char* end = nullptr;
    unsigned long long n = std::strtoull(p, &end, 10);
    if (end == p) {
      ++p;
      continue;
    }
    dumpFrames_.insert(n);
    p = end;
  }
}

void VideoSink::ReloadDumpSettings() {
  std::lock_guard<std::mutex> lock(mutex_);
  LoadDumpSettingsLocked();
}

std::uint64_t VideoSink::Submit(const std::uint32_t* argb, int width, int height, int pitchPixels) {
  struct Rows {
    const std::uint32_t* argb;
    int width, height, pitch;
  } rows{argb, width, height, pitchPixels};
  // The writer packs source rows, which lie pitchPixels apart, into rows width apart in the slot.
  return SubmitWritten(
      width, height,
      [](void* context, std::uint32_t* pixels) {
        const Rows& r = *static_cast<const Rows*>(context);
        for (int y = 0; y < r.height; ++y) {
          std::memcpy(pixels + static_cast<size_t>(y) * r.width, r.argb + static_cast<size_t>(y) * r.pitch,
                      static_cast<size_t>(r.width) * 4);
        }
      },
      &rows);
}

std::uint64_t VideoSink::SubmitWritten(int width, int height, FrameWriter write, void* context) {
  std::string dumpPath;
  std::vector<std::uint32_t> dumped;
  std::uint64_t number;
  DWORD shower = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Settings are read on the first submit unless ReloadDumpSettings has already read them.
    if (!dumpLoaded_) LoadDumpSettingsLocked();
    if (attached_) shower = shower_;
    number = ++submitted_;
    width_ = width;
    height_ = height;
    slot_.resize(static_cast<size_t>(width) * height);
    // The writer runs under the lock, so it must not call back into this sink.
    write(context, slot_.data());
    if (!dumpDir_.empty() && dumpFrames_.count(number)) {
      char name[32];
      std::snprintf(name, sizeof(name), "/frame-%06llu.png", static_cast<unsigned long long>(number));
      dumpPath = dumpDir_ + name;
      // Copied so the PNG can be written after the lock is released, without holding up the window
      // thread.
      dumped = slot_;  // written outside the lock
    }
  }
  // The window thread is woken after the lock is released, so it does not find the mutex still
  // held.
  if (shower) platform::WakeThread(shower);
  if (!dumpPath.empty() && !SavePngArgb(dumpPath, dumped.data(), width, height, width)) {
    // Once: a folder that cannot be written fails every frame alike.
    static std::atomic<bool> reported{false};
    if (!reported.exchange(true)) {
      std::fprintf(stderr, "quillmoth: QUILLMOTH_DUMP: cannot write %s; no frames are dumped\n", dumpPath.c_str());
    }
  }
  return number;
}

void VideoSink::WaitShown(std::uint64_t number) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (attached_) {
      // A window thread busy elsewhere (a modal box, a drag) must not stall
      // the game for ever: the wait gives up after a while.
      shown_.wait_for(lock, std::chrono::milliseconds(shownTimeoutMs_),
                      [&] { return shownNumber_ >= number || !attached_; });
      // Returns when this frame or a later one has been shown, when the window detaches, or when
      // shownTimeoutMs_ passes, whichever comes first.
      return;
    }
  }
  WaitTick();
}

void VideoSink::SetShownTimeout(int milliseconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  shownTimeoutMs_ = milliseconds;
}

void VideoSink::SetTickWaiter(void (*waiter)()) {
  std::lock_guard<std::mutex> lock(mutex_);
  tickWaiter_ = waiter;
}

void VideoSink::WaitTick() {
  void (*waiter)();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    waiter = tickWaiter_;
  }
  if (waiter) {
    waiter();
    return;
  }
  if (platform::IsVirtualClock()) {
    platform::AdvanceVirtualFrame(60);
    return;
  }
  double now = NowMs();
  // Example: with the next tick due at 190 ms and the time now 200 ms, the tick moves to 206.67 ms
  // and the wait is 6.67 ms. At 300 ms it is more than a tick late, so the grid restarts and the
  // wait is a full 16.67 ms.
  if (nextTickMs_ < 0 || now - nextTickMs_ > kTickMs) nextTickMs_ = now;  // late: start a new grid
  nextTickMs_ += kTickMs;
  double wait = nextTickMs_ - now;
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait));
}

bool VideoSink::ShowPending(FramePresenter& presenter) {
  std::uint64_t number;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Nothing has been submitted since the last take.
    if (taken_ == submitted_) return false;
    // A swap, not a copy: the game's next frame is written into the buffer just shown, which
    // SubmitWritten resizes.
    showing_.swap(slot_);
    showingWidth_ = width_;
    showingHeight_ = height_;
    number = taken_ = submitted_;
  }
  // Presented outside the lock so the game can submit the next frame meanwhile; the swap itself
  // happens only under the lock in this method.
  presenter.ShowFrame(showing_.data(), showingWidth_, showingHeight_);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    shownNumber_ = number;
  }
  shown_.notify_all();
  return true;
}

bool VideoSink::ShowLatest(FramePresenter& presenter) {
  if (ShowPending(presenter)) return true;
  // When nothing is new, the last frame is shown again; the result is false only if no frame was
  // ever taken.
  if (showing_.empty()) return false;
  presenter.ShowFrame(showing_.data(), showingWidth_, showingHeight_);
  return true;
}

void VideoSink::AttachWindow(bool attached) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    attached_ = attached;
    // The calling thread becomes the one that SubmitWritten wakes.
    shower_ = attached ? GetCurrentThreadId() : 0;
  }
  // Wakes any waiter in WaitShown, so a detach ends its wait at once.
  shown_.notify_all();
}

bool VideoSink::WindowAttached() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return attached_;
}

VideoSink::Frame VideoSink::NewestLocked() const {
  // Once taken, the newest frame is the one being shown.
  if (taken_ == submitted_) return {&showing_, showingWidth_, showingHeight_};
  return {&slot_, width_, height_};
}

bool VideoSink::ReadFrame(std::uint64_t number, FrameReader read, void* context) const {
  // Under the lock the window thread cannot swap the frame away; it may
  // only be reading it too.
  std::lock_guard<std::mutex> lock(mutex_);
  // Only the newest submitted frame can be read: an older number, or 0 before any submit, gives
  // false.
  if (number == 0 || number != submitted_) return false;
  const Frame newest = NewestLocked();
  read(context, newest.pixels->data(), newest.width, newest.height);
  return true;
}

bool VideoSink::CopyLatest(std::vector<std::uint32_t>& argb, int& width, int& height) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // There is no frame before the first submit.
  if (submitted_ == 0) return false;
  const Frame newest = NewestLocked();
  argb = *newest.pixels;
  width = newest.width;
  height = newest.height;
  return true;
}

std::uint64_t VideoSink::SubmittedCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return submitted_;
}

}  // namespace platform
