// A message window of the stage: a text window with its own surface, a
// rising icon, or an invisible timer; placed each frame on the screen, on
// the stage or by a character, opened with a growing box, timed out.
#pragma once

#include <string>

#include "media/gfx/gfx_types.h"

class cDisplayHost;

// What a window is made from (the message and wait commands, the hero's
// pick-up icon, the extra-life icon).
struct MsgWndParams {
  int kind = 0;  // 0 invisible timer, 1 text window, 2 sprite icon, 3 extra-life icon
  std::string text;
  int iconSheet = 0, iconCell = 0, iconRow = 0;
  int positionKind = 0;  // 0..8, see cMsgWnd::Place
  int blockX = 0, blockY = 0;
  int offsetX = 0, offsetY = 0;
  int keepOnScreen = 0;
  int screenFixed = 0;
  int closeMode = 0;  // 0 until the advance key, 1 until the stage ends, 2 for a time
  int frames = 0;
  int modal = 0;
  int charaId = 0;
  int noOpening = 0;
  int expand = 0;
  int refresh = 0;
  int refreshInterval = 0;
  int boxed = 0;
  int hasId = 0;
  int id = 0;
};

class cMsgWnd {
 public:
  cMsgWnd() = default;
  cMsgWnd(const MsgWndParams& p, cDisplayHost& host) { Set(p, host, 0); }

  // With surfaceExists set, a text window keeps the surface it has.
  void Set(const MsgWndParams& p, cDisplayHost& host, int surfaceExists);
  // One drawn frame: time-out, refresh, placement, drawing. 1 when the
  // window has closed (its surface is gone; the owner deletes it).
  int Draw(DDSURFACEDATA* target, int frozen, cDisplayHost& host);
  // Removes the text window's surface (its owner removes the window).
  void ReleaseSurface(cDisplayHost& host);

  // The position of this frame (before drawing); exposed for the tests.
  void Place(cDisplayHost& host, int& x, int& y, bool& charaGone);
  void DrawText(DDSURFACEDATA* surface);
  bool CreateSurface(cDisplayHost& host);
  bool CreateSurfaceAt(cDisplayHost& host, int position);

  DDSURFACEDATA* surface = nullptr;
  DDSURFACEINFO* surfaceInfo = nullptr;
  int kind = 0;
  std::string text;
  std::string sourceText;
  int iconSheet = 0, iconCell = 0, iconRow = 0;
  int expand = 0;
  int refresh = 0;
  int refreshInterval = 0;
  int boxed = 0;
  int positionKind = 0;
  int blockX = 0, blockY = 0;
  int offsetX = 0, offsetY = 0;
  int width = 0, height = 0;
  int keepOnScreen = 0;
  int closeMode = 0;
  int screenFixed = 0;
  int positionStored = 0;
  int storedX = 0, storedY = 0;
  int hasId = 0;
  int id = 0;
  int charaId = 0;
  int framesLeft = 0;
  int modal = 0;
  int opening = 0;
  double openingCounter = 0;

 private:
  int SurfacePosition(cDisplayHost& host) const;
};

// The rule a screen-fixed setting gives a position kind, shared with the
// picture objects: the first position kept on the screen, kept on the
// stage, or fresh every frame.
enum class FixedRule { kFresh, kKeepScreen, kKeepStage };
// Applies the rule to a fresh position (x, y), storing it on first use.
void ApplyFixedRule(FixedRule rule, double scrollX, double scrollY, int& positionStored, int& storedX,
                    int& storedY, int& x, int& y);
