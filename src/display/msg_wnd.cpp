/*
 * Sets up, places and draws message windows. Text windows (kind 1) are drawn onto their own
 * surface in the host's message surface list; 16x16 icons (kinds 2 and 3) are drawn directly each
 * frame. Set copies the parameters, expands escapes, measures the text and creates the surface.
 * Draw counts down timed windows, refreshes expanded text and recreates the surface at its list
 * position when its size changes. It then places the window through Place and ApplyFixedRule and
 * blits it. Draw returns 1 when the window is finished, after releasing a text window's surface.
 * The host's byte total rises on each creation and falls on each release.
 */
#include "display/msg_wnd.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "base/log.h"
#include "base/shell_state.h"
#include "media/font/font.h"
#include "media/gfx/back_end.h"
#include "media/gfx/blit.h"
#include "media/gfx/fill.h"
#include "media/gfx/surface.h"
#include "media/gfx/surface_table.h"
#include "media/gfx/video_memory.h"
#include "platform/os/messages.h"
#include "display/display_host.h"
#include "display/display_math.h"
#include "display/msg_text.h"

namespace {

constexpr int kMapMargin = 10;
// Positions further off than this are off the screen by far; keeping them
// here leaves room for the sums that follow.
constexpr std::int64_t kFar = std::int64_t{1} << 30;

// Clamping to plus or minus 2^30 leaves room to add widths and offsets without leaving int range.
int Far(std::int64_t v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); }
// A NaN passes the clamp unchanged and TruncToInt turns it into 0.
int FarD(double v) { return Far(TruncToInt(std::clamp(v, -double(kFar), double(kFar)))); }

// Less than a fifth of the video memory free puts the surface in system
// memory; an unknown total (0) asks for the ordinary memory.
int MsgMemoryType() {
  if (!DirectDrawActive()) return 0;
  int total = 0, free = 0;
  GetVideoMemory(total, free);
  if (total <= 0) return 0;
  // 10 of 64 units free is 15 percent, which picks system memory. The product is taken in 64 bits
  // so that free * 100 cannot overflow.
  return std::int64_t{free} * 100 / total < 20 ? DTMEMORYTYPE_SYSTEM : 0;
}

FixedRule RuleFor(int positionKind, int screenFixed) {
  // Screen-fixed windows on characters (1 to 6) or map blocks (8) freeze where they first appear.
  // Without screen fixing, centre (0) and screen-block (7) windows stay put in stage pixels.
  const bool follows = (positionKind >= 1 && positionKind <= 6) || positionKind == 8;
  if (follows && screenFixed) return FixedRule::kKeepScreen;
  if ((positionKind == 0 || positionKind == 7) && !screenFixed) return FixedRule::kKeepStage;
  return FixedRule::kFresh;
}

}  // namespace

void ApplyFixedRule(FixedRule rule, double scrollX, double scrollY, int& positionStored, int& storedX,
                    int& storedY, int& x, int& y) {
  // Only the first computed position counts; later ones are overwritten.
  if (rule == FixedRule::kKeepScreen) {
    if (!positionStored) {
      positionStored = 1;
      storedX = x;
      storedY = y;
    }
    x = storedX;
    y = storedY;
  } else if (rule == FixedRule::kKeepStage) {
    // The first placement is drawn as it is and kept in stage pixels.
    if (!positionStored) {
      positionStored = 1;
      // Screen x 100 at scroll 40 stores 140. At scroll 60 it is drawn at 140 - 59.5 = 80.5,
      // truncated to 80, so it moves with the stage.
      storedX = FarD(scrollX + 0.5 + x);
      storedY = FarD(scrollY + 0.5 + y);
      return;
    }
    x = FarD(storedX - (scrollX - 0.5));
    y = FarD(storedY - (scrollY - 0.5));
  }
}

void cMsgWnd::Set(const MsgWndParams& p, cDisplayHost& host, int surfaceExists) {
  kind = p.kind;
  text = p.text;
  sourceText = p.text;
  iconSheet = p.iconSheet;
  iconCell = p.iconCell;
  iconRow = p.iconRow;
  positionKind = p.positionKind;
  blockX = p.blockX;
  blockY = p.blockY;
  offsetX = p.offsetX;
  offsetY = p.offsetY;
  keepOnScreen = p.keepOnScreen;
  screenFixed = p.screenFixed;
  closeMode = p.closeMode;
  charaId = p.charaId;
  expand = p.expand;
  refresh = p.refresh;
  refreshInterval = p.refreshInterval;
  boxed = p.boxed;
  hasId = p.hasId;
  id = p.id;
  positionStored = 0;
  // sourceText keeps the unexpanded text for the refreshes in Draw.
  if (expand) ExpandMsgText(text, host.CommonVariables(), host.StageVariables());
  if (kind == 1) {
    const TEXTSIZE size = MeasureMsgText(text);
    width = size.cx;
    height = size.cy;
  } else if (kind == 2 || kind == 3) {
    width = height = 16;
  }
  framesLeft = p.frames;
  modal = p.modal;
  openingCounter = 0;
  // The opening animation runs only for closeMode 0 when it is not suppressed.
  opening = closeMode == 0 && p.noOpening == 0 ? 1 : 0;
  if (kind == 1) {
    // When the caller says a surface exists, the current surface pointer is kept and only redrawn.
    if (!surfaceExists) CreateSurface(host);
    if (surface != nullptr) DrawText(surface);
  } else {
    surface = nullptr;
    surfaceInfo = nullptr;
  }
}

bool cMsgWnd::CreateSurface(cDisplayHost& host) { return CreateSurfaceAt(host, -1); }

bool cMsgWnd::CreateSurfaceAt(cDisplayHost& host, int position) {
  auto& surfaces = host.MsgSurfaces();
  auto& infos = host.MsgSurfaceInfos();
  const int type = MsgMemoryType();
  bool ok;
  int at;
  // An out-of-range position appends the surface; a valid one inserts it there, keeping the
  // windows' list order.
  if (position < 0 || static_cast<size_t>(position) >= surfaces.size()) {
    ok = DDAddListSurface(surfaces, infos, width, height, 1, 0, type, 0);
    at = static_cast<int>(surfaces.size()) - 1;
  } else {
    ok = DDInsertListSurface(surfaces, infos, position, width, height, 1, 0, type, 0);
    at = position;
  }
  // The pointers are taken whenever the list has an element at `at`, even when the call reported a
  // failure. std::list elements keep their addresses as others come and go.
  if (at >= 0 && static_cast<size_t>(at) < surfaces.size()) {
    surface = &*std::next(surfaces.begin(), at);
    surfaceInfo = &*std::next(infos.begin(), at);
    host.MsgSurfaceBytes() += DDSurfaceBytes(surface);
  }
  // A surface that cannot be made closes the main window.
  if (!ok) PostMessageA(g_hwnd.load(), WM_CLOSE, 0, 0);
  return ok;
}

int cMsgWnd::SurfacePosition(cDisplayHost& host) const {
  int i = 0;
  for (DDSURFACEDATA& sd : host.MsgSurfaces()) {
    if (&sd == surface) return i;
    ++i;
  }
  return -1;
}

void cMsgWnd::ReleaseSurface(cDisplayHost& host) {
  // Only a surface still in the list is read: a stage's clear may have
  // emptied it first.
  if (surface != nullptr && SurfacePosition(host) >= 0) {
    std::size_t& held = host.MsgSurfaceBytes();
    // Subtraction is capped at the held total so the unsigned count cannot wrap.
    held -= std::min(held, DDSurfaceBytes(surface));
    DDRemoveListSurface(host.MsgSurfaces(), host.MsgSurfaceInfos(), surface);
  }
  surface = nullptr;
  surfaceInfo = nullptr;
}

void cMsgWnd::DrawText(DDSURFACEDATA* target) {
  // The clear is skipped under DirectDraw at 8 bits per pixel.
  if (!(DirectDrawActive() && DDConfig.nBpp == 8)) DDClear(target, 0);
  Font& font = MsgFont();
  if (boxed) {
    font.DrawBoxTextColor(target, 1, 1, 0, 0, text.c_str(), 0);
  } else {
    font.Draw(target, 1, 1, text.c_str());
  }
}

void cMsgWnd::Place(cDisplayHost& host, int& x, int& y, bool& charaGone) {
  charaGone = false;
  const double exactX = host.ScrollX(), exactY = host.ScrollY();
  const std::int64_t sx = TruncToInt(exactX), sy = TruncToInt(exactY);
  const std::int64_t w = width, h = height;
  // A position kind outside 0 to 8 is treated as 0, the screen centre.
  int placement = positionKind >= 0 && positionKind <= 8 ? positionKind : 0;
  DisplayCharaBox box;
  // A missing character falls back to placement 0, and Draw then closes a text window.
  if (placement >= 1 && placement <= 6 && !host.FindChara(charaId, box)) {
    charaGone = true;
    placement = 0;
  }
  std::int64_t px = 0, py = 0;
  switch (placement) {
    case 1: case 2: case 3: case 4: case 5: case 6: {
      const std::int64_t cx = FarD(box.x - sx), cy = FarD(box.y - sy);
      // Chara x 200 at scroll 0, draw width 32, window width 60 and no offsets give 200 + 16 - 30
      // = 186.
      px = cx + box.drawWidth / 2 - w / 2 - box.offsetX + offsetX;
      // Kinds 1 and 4 sit above the character, 2 and 5 one pixel below it, and 3 and 6 are centred
      // on it.
      if (placement == 1 || placement == 4) {
        py = cy - box.offsetY - h + offsetY;
      } else if (placement == 2 || placement == 5) {
        py = cy - box.offsetY + box.drawHeight + 1 + offsetY;
      } else {
        py = cy + box.drawHeight / 2 - h / 2 - box.offsetY + offsetY;
      }
      break;
    }
    case 7:
      // Kind 7 is a block cell on the screen with no scroll. Kind 8 is a map block with the
      // 10-cell margin, less the scroll.
      px = std::int64_t{blockX} * 32 + offsetX;
      py = std::int64_t{blockY} * 32 + offsetY;
      break;
    case 8:
      px = FarD(static_cast<double>((std::int64_t{blockX} + kMapMargin) * 32 + offsetX) - exactX);
      py = FarD(static_cast<double>((std::int64_t{blockY} + kMapMargin) * 32 + offsetY) - exactY);
      break;
    default:
      // Centred on the 640x480 screen, then shifted by the offsets.
      px = offsetX - w / 2 + 320;
      py = offsetY - h / 2 + 240;
      break;
  }
  x = Far(px);
  y = Far(py);
  const int rulesKind = positionKind >= 0 && positionKind <= 8 ? positionKind : 0;
  ApplyFixedRule(RuleFor(rulesKind, screenFixed), exactX, exactY, positionStored, storedX, storedY, x, y);
  // A 100-wide window at x 560 reaches 660 >= 639 and moves to x 540. The top limit is y 20.
  if (keepOnScreen) {
    if (x < 0) {
      x = 0;
    } else if (std::int64_t{x} + width >= 639) {
      x = 640 - width;
    }
    if (y < 20) {
      y = 20;
    } else if (std::int64_t{y} + height >= 479) {
      y = 480 - height;
    }
  }
}

int cMsgWnd::Draw(DDSURFACEDATA* target, int frozen, cDisplayHost& host) {
  // Frozen play pauses the countdown for non-modal windows. With 30 frames, the window is drawn on
  // 30 calls and ends on the 31st.
  if (closeMode == 2 && (modal || !frozen)) {
    framesLeft -= 1;
    if (framesLeft < 0) {
      if (kind == 1) ReleaseSurface(host);
      return 1;
    }
  }
  // Refreshes on frames that are multiples of the interval. An interval of 0 is skipped, since it
  // would divide by zero.
  if (kind == 1 && expand && refresh && refreshInterval != 0 &&
      std::int64_t{host.PlayFrameCounter()} % refreshInterval == 0) {
    std::string fresh = sourceText;
    ExpandMsgText(fresh, host.CommonVariables(), host.StageVariables());
    if (fresh != text) {
      text = fresh;
      const TEXTSIZE size = MeasureMsgText(text);
      // An unchanged size redraws in place. Any other size recreates the surface at its old list
      // position.
      if (size.cx == width && size.cy == height && surface != nullptr) {
        DrawText(surface);
      } else {
        width = size.cx;
        height = size.cy;
        const int at = SurfacePosition(host);
        ReleaseSurface(host);
        CreateSurfaceAt(host, at);
        if (surface != nullptr) DrawText(surface);
      }
    }
  }
  int x = 0, y = 0;
  bool charaGone = false;
  Place(host, x, y, charaGone);
  if (kind == 1 && charaGone) {
    ReleaseSurface(host);
    return 1;
  }
  // Icons rise by up to 7 pixels over their 30 frames.
  const int rise = static_cast<int>((30 - std::int64_t{framesLeft}) / 4);
  switch (kind) {
    case 1: {
      if (surface == nullptr) break;
      // A surface whose contents were lost is redrawn before use.
      if (surface->bLost) {
        DrawText(surface);
        surface->bLost = 0;
      }
      if (text.empty()) break;
      // The box grows by a tenth per frame: at counter 5 it is drawn half size, centred. From
      // counter 10 the text is blitted. An unboxed window shows nothing until then.
      if (opening) {
        openingCounter += 1;
        const double scale = openingCounter * 0.1;
        if (openingCounter < 10) {
          if (boxed) {
            MsgFont().DrawBox(target, TruncToInt(x + width / 2 - (width / 2) * scale),
                              TruncToInt(y + height / 2 - (height / 2) * scale), TruncToInt(width * scale),
                              TruncToInt(height * scale));
          }
          break;
        }
      }
      DDBlt(target, x, y, width, height, surface, 0, 0, 1);
      break;
    }
    case 2:
      host.DrawSpriteIcon(target, iconSheet, iconCell, iconRow, x, Far(std::int64_t{y} - rise));
      break;
    case 3:
      DDBlt(target, x, Far(std::int64_t{y} - rise), 16, 16, &SurfaceTable[49], 0, 48, 1);
      break;
    default:
      break;
  }
  return 0;
}
