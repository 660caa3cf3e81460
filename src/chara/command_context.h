// What a command handler runs with: the character it runs on, the flow it
// runs in (none for an event list started outside any flow) and the command.
#pragma once

class cChara;
class cEdCmd;
class cRunCmd;
class cRunFlow;

template <class Command>
struct CommandContextOf {
  cChara& chara;
  cRunFlow* flow;
  Command& cmd;
};

// A command instance of a running flow.
using CommandContext = CommandContextOf<cRunCmd>;
// A command of an event list, run once with no instance.
using EventCommandContext = CommandContextOf<cEdCmd>;
