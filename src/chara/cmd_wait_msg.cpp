// The game wait and the message commands: windows in the stage's message
// list, and the modal wait on thPause that stops the game while one shows.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>

#include "base/checked_at.h"
#include "base/stage_holdings.h"
#include "chara/chara.h"
#include "chara/chara_math.h"
#include "chara/chara_world.h"
#include "chara/cmd_dispatch.h"
#include "chara/cmd_handlers.h"
#include "chara/hero.h"
#include "chara/run_flow.h"
#include "chara/stage_services.h"
#include "data/event/command.h"
#include "display/display_host.h"
#include "display/msg_text.h"
#include "display/msg_wnd.h"
#include "media/gfx/surface.h"
#include "chara/sound_requests.h"

namespace {

// Message parameters.
enum MessageParam {
  kPosition = 0,
  kBlockX = 1,
  kBlockY = 2,
  kOffsetX = 3,
  kOffsetY = 4,
  kKeepOnScreen = 5,
  kDisplay = 6,
  kTenths = 7,
  kStopGame = 8,
  kExpand = 9,
  kScreenFixed = 10,
  kRefresh = 11,
  kHasId = 12,
  kId = 13,
  kBoxed = 14,
  kCloseById = 15,
  kRefreshInterval = 16,
  kOneFrame = 17,
};

// Display modes (the window's close modes).
constexpr int kUntilKey = 0;
constexpr int kForATime = 2;
// Window kinds.
constexpr int kTimerWindow = 0;
constexpr int kTextWindow = 1;
// Played when a key-wait message opens.
constexpr int kOpeningSound = 11;

std::int32_t P(const cEdCmd& cmd, int i) { return CheckedAt(cmd.params, i); }

using WindowList = std::list<cMsgWnd>;

// Where a command placed its window: the list position, and the window's
// address to find out whether it is still there. The frozen frames of the
// wait may close a window (a text window whose character has gone), so the
// position is used only once the address has been found in the list.
struct PlacedWindow {
  WindowList::iterator position;
  const cMsgWnd* window = nullptr;
};

PlacedWindow Placed(WindowList::iterator it) { return {it, &*it}; }

void RemoveWindow(WindowList& windows, WindowList::iterator it, cDisplayHost& host) {
  it->ReleaseSurface(host);
  windows.erase(it);
}

// Takes the placed window out of the list; one already gone is left alone.
void RemovePlaced(StageServices& stage, const PlacedWindow& placed) {
  WindowList& windows = stage.MsgWindows();
  for (const cMsgWnd& w : windows) {
    if (&w != placed.window) continue;
    RemoveWindow(windows, placed.position, stage.DisplayHost());
    return;
  }
}

int HeroId() {
  const CharaWorld& w = World();
  if (!w.heroes || w.heroes->empty()) return 0;
  return w.heroes->front().id;
}

// The character a window follows: the hero for positions 4..6, the acting
// character for 1..3, none otherwise.
int OwnerId(const cChara& chara, int position) {
  if (position >= 4 && position <= 6) return HeroId();
  if (position >= 1 && position <= 3) return chara.id;
  return 0;
}

MsgWndParams MessageWindow(const cChara& chara, const cEdCmd& cmd, int followsKeyWait) {
  MsgWndParams p;
  p.kind = kTextWindow;
  p.text = cmd.text;
  p.positionKind = P(cmd, kPosition);
  p.blockX = P(cmd, kBlockX);
  p.blockY = P(cmd, kBlockY);
  p.offsetX = P(cmd, kOffsetX);
  p.offsetY = P(cmd, kOffsetY);
  p.keepOnScreen = P(cmd, kKeepOnScreen);
  p.screenFixed = P(cmd, kScreenFixed);
  p.closeMode = P(cmd, kDisplay);
  p.frames = P(cmd, kOneFrame) ? 1 : WrapMul(P(cmd, kTenths), 6);
  p.modal = P(cmd, kStopGame);
  p.charaId = OwnerId(chara, p.positionKind);
  p.noOpening = followsKeyWait;
  p.expand = P(cmd, kExpand);
  p.refresh = P(cmd, kRefresh);
  p.refreshInterval = P(cmd, kRefreshInterval);
  p.boxed = P(cmd, kBoxed);
  p.hasId = P(cmd, kHasId);
  p.id = P(cmd, kId);
  return p;
}

void GameWait(const cEdCmd& cmd) {
  StageServices* stage = Stage();
  if (!stage) return;
  const int frames = WrapMul(P(cmd, 0), 6);
  MsgWndParams timer;
  timer.kind = kTimerWindow;
  timer.screenFixed = 1;
  timer.closeMode = kForATime;
  timer.frames = frames;
  timer.modal = 1;
  cDisplayHost& host = stage->DisplayHost();
  WindowList& windows = stage->MsgWindows();
  const PlacedWindow placed = Placed(windows.emplace(windows.end(), timer, host));
  stage->SetWait(kWaitGame, 0, frames, 0);
  stage->RunPauseLoop();
  RemovePlaced(*stage, placed);
}

// The size of the text window the command shows.
TEXTSIZE ShownSize(const cEdCmd& cmd, cDisplayHost& host) {
  if (!P(cmd, kExpand)) return MeasureMsgText(cmd.text);
  std::string shown = cmd.text;
  if (P(cmd, kExpand)) ExpandMsgText(shown, host.CommonVariables(), host.StageVariables());
  return MeasureMsgText(shown);
}

// Whether the stage's window surfaces take one of `size`, in place of
// `replaced` when there is one.
bool RoomForSurface(StageServices& stage, const cMsgWnd* replaced, const TEXTSIZE& size) {
  std::size_t bytes = stage.DisplayHost().MsgSurfaceBytes();
  if (replaced != nullptr) bytes -= std::min(bytes, DDSurfaceBytes(replaced->surface));
  return RoomToHold(Held::kMsgWindowBytes, bytes, DDSurfaceBytesFor(size.cx, size.cy));
}

void Message(cChara& chara, const cEdCmd& cmd, int followsKeyWait) {
  StageServices* stage = Stage();
  if (!stage || stage->Closing()) return;
  WindowList& windows = stage->MsgWindows();
  cDisplayHost& host = stage->DisplayHost();

  // A window with the same ID is closed, reused in place when the new text
  // has its size, or else replaced at its position in the list.
  const int closeById = P(cmd, kCloseById);
  const int hasId = P(cmd, kHasId);
  const int id = P(cmd, kId);
  WindowList::iterator found = windows.end();
  if (hasId) {
    found = windows.begin();
    while (found != windows.end() && !(found->hasId && found->id == id)) ++found;
    if (closeById) {
      if (found != windows.end()) RemoveWindow(windows, found, host);
      return;
    }
  } else if (closeById) {
    return;
  }
  // Past the stage's bounds a new window is not shown, and one it would
  // replace stays; the count is asked first, before the text is measured.
  if (found == windows.end() && !RoomToHold(Held::kMsgWindows, windows.size())) return;
  const TEXTSIZE size = ShownSize(cmd, host);
  WindowList::iterator reuse = windows.end();
  WindowList::iterator insertAt = windows.end();
  if (found != windows.end() && size.cx == found->width && size.cy == found->height) {
    reuse = found;
  } else {
    if (!RoomForSurface(*stage, found != windows.end() ? &*found : nullptr, size)) return;
    if (found != windows.end()) {
      found->ReleaseSurface(host);
      insertAt = windows.erase(found);
    }
  }

  const MsgWndParams p = MessageWindow(chara, cmd, followsKeyWait);
  PlacedWindow placed;
  if (reuse != windows.end()) {
    // A window whose surface could not be made gets a new one.
    reuse->Set(p, host, reuse->surface != nullptr ? 1 : 0);
    placed = Placed(reuse);
  } else {
    placed = Placed(windows.emplace(insertAt, p, host));
  }
  if (!p.modal) return;

  // Display 1 (until the stage ends) leaves the wait block as it stands.
  if (p.closeMode == kUntilKey) {
    stage->SetWait(kWaitMessage, 1, 0, followsKeyWait);
    if (!followsKeyWait) SendSoundRequest(kOpeningSound);
  } else if (p.closeMode == kForATime) {
    stage->SetWait(kWaitMessage, 0, p.frames, 0);
  }
  stage->RunPauseLoop();
  RemovePlaced(*stage, placed);
}

}  // namespace

void GameWaitCmd(const CommandContext& ctx) {
  cRunCmd& cmd = ctx.cmd;
  if (cmd.lpCmd) GameWait(*cmd.lpCmd);
}

void GameWaitCmdEvent(const EventCommandContext& ctx) { GameWait(ctx.cmd); }

void MessageCmd(const CommandContext& ctx) {
  cChara& chara = ctx.chara;
  cRunCmd& cmd = ctx.cmd;
  if (!cmd.lpCmd) return;
  const cRunFlow* flow = ctx.flow;
  Message(chara, *cmd.lpCmd, flow ? flow->bAfterMsg : 0);
}

// In an event list the list's own flag says whether a message came before
// in the list: any message sets it, not only one that waits for the key.
void MessageCmdEvent(const EventCommandContext& ctx) {
  cChara& chara = ctx.chara;
  cEdCmd& cmd = ctx.cmd;
  Message(chara, cmd, g_nEventListMessage);
  g_nEventListMessage = 1;
}
