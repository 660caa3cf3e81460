// Running commands: the flow commands through a table of 40 handlers by
// kind, the event commands of item pick-ups and the hero's event lists
// through a table of 25 (event kind k >= 2 is main kind k + 15).
#pragma once

#include <array>
#include <cstdint>

#include "chara/command_context.h"

using CmdFunc = void (*)(const CommandContext& ctx);
// 0 to go on with the list, nonzero to stop it.
using EventCmdFunc = int (*)(const EventCommandContext& ctx);

constexpr int kFlowCmdKinds = 40;
constexpr int kEventCmdKinds = 25;

extern const std::array<CmdFunc, kFlowCmdKinds> g_CmdFuncTable;
extern const std::array<EventCmdFunc, kEventCmdKinds> g_EventCmdFuncTable;

// Set by an event list's message that waits for a key, so that the next one
// follows it without its opening; cleared when an event list starts.
extern std::int32_t g_nEventListMessage;

// Runs the instance's handler (the kind read as a signed byte; kinds are
// valid after loading, anything else does nothing).
void DispatchCmd(const CommandContext& ctx);
// Runs one event command; its result as the table gives it.
int DispatchEventCmd(const EventCommandContext& ctx);

// The flow-change command ("追加" 0, "変更" 1, "削除" 2; parameter 1 the
// flow ID). Run on the hero while its own flows run, it is queued and
// carried out after the hero's flow pass.
void ChangeFlowCmd(cChara& chara, cEdCmd& cmd, bool fromQueue);

// The action period of the per-tenth handlers: true on the command's first
// sub-step and once every tenth of a second after (nCount wraps at 6 x S).
bool TenthDue(cRunCmd& cmd);
