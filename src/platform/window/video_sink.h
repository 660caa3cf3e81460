// The hand-over of finished frames from the drawing thread to the window
// thread: a one-slot mailbox. Present copies the converted ARGB back buffer
// into the slot (replacing a frame that was never shown); the window thread
// takes the newest frame and shows it. With vertical sync the presenting
// thread can wait until its frame has been shown; with no window attached
// (headless) that wait is one 60 Hz tick.
//
// Frame dumps for tests: QUILLMOTH_DUMP=DIR and QUILLMOTH_DUMP_FRAMES=a,b,c
// write the presented frames with those numbers (the first presented frame
// is number 1) as DIR/frame-NNNNNN.png.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace platform {

// What the window thread shows a frame with (the SDL side implements it).
class FramePresenter {
 public:
  virtual ~FramePresenter() = default;
  virtual void ShowFrame(const std::uint32_t* argb, int width, int height) = 0;
};

class VideoSink {
 public:
  static VideoSink& Instance();

  // Drawing thread: copies the frame into the slot; returns its number.
  std::uint64_t Submit(const std::uint32_t* argb, int width, int height, int pitchPixels);
  // Drawing thread: the frame written straight into the slot (packed rows
  // of `width` pixels) by write(context, pixels), so a frame converted for
  // showing is written once; returns its number.
  using FrameWriter = void (*)(void* context, std::uint32_t* pixels);
  std::uint64_t SubmitWritten(int width, int height, FrameWriter write, void* context);
  // Drawing thread: with a window attached, until the window thread has
  // shown frame `number` (or a newer one); otherwise one 60 Hz tick.
  void WaitShown(std::uint64_t number);
  // One 60 Hz tick: the time to the next tick in real time; one frame of
  // virtual time on the virtual clock (no sleeping). An installed tick
  // waiter replaces both.
  void WaitTick();
  void SetTickWaiter(void (*waiter)());

  // Window thread: shows the newest unshown frame, if any; true when shown.
  bool ShowPending(FramePresenter& presenter);
  // Window thread: shows the last frame again (after an expose or a resize).
  bool ShowLatest(FramePresenter& presenter);
  // The window thread says whether it is showing frames (a window exists);
  // while it is, every submitted frame wakes it.
  void AttachWindow(bool attached);
  // How long WaitShown waits at most (250 ms unless set).
  void SetShownTimeout(int milliseconds);
  bool WindowAttached() const;

  // Drawing thread: read(context, pixels, width, height) sees frame
  // `number` in place while it is still the newest submitted; false (and
  // no call) once a newer one replaced it.
  using FrameReader = void (*)(void* context, const std::uint32_t* pixels, int width, int height);
  bool ReadFrame(std::uint64_t number, FrameReader read, void* context) const;

  // The newest submitted frame, for tests.
  bool CopyLatest(std::vector<std::uint32_t>& argb, int& width, int& height) const;
  std::uint64_t SubmittedCount() const;

  // Re-reads QUILLMOTH_DUMP and QUILLMOTH_DUMP_FRAMES (read once otherwise).
  void ReloadDumpSettings();

 private:
  struct Frame {
    const std::vector<std::uint32_t>* pixels;
    int width, height;
  };

  VideoSink();
  void LoadDumpSettingsLocked();
  Frame NewestLocked() const;

  mutable std::mutex mutex_;
  std::condition_variable shown_;
  std::vector<std::uint32_t> slot_;
  std::vector<std::uint32_t> showing_;
  int width_ = 0;
  int height_ = 0;
  int showingWidth_ = 0;
  int showingHeight_ = 0;
  std::uint64_t submitted_ = 0;
  std::uint64_t taken_ = 0;
  std::uint64_t shownNumber_ = 0;
  bool attached_ = false;
  std::uint32_t shower_ = 0;  // the thread that attached, woken by each frame
  bool dumpLoaded_ = false;
  std::string dumpDir_;
  std::set<std::uint64_t> dumpFrames_;
  void (*tickWaiter_)() = nullptr;
  int shownTimeoutMs_ = 250;
  double nextTickMs_ = -1.0;
};

}  // namespace platform
