// The flow context the stage scene publishes while flows run: the character
// whose flows or commands run, the running flow being stepped and the
// command instance being run. Without a stage (tests, tools) the context
// lives here.
#pragma once

class cChara;
class cRunCmd;
class cRunFlow;

cChara*& CurChara();
cRunFlow*& CurFlow();
cRunCmd*& CurCmd();

// Keeps the context as it was found and puts it back on every exit, so that
// no pointer outlives what it pointed to.
class FlowContextSave {
 public:
  FlowContextSave() : chara_(CurChara()), flow_(CurFlow()), cmd_(CurCmd()) {}
  ~FlowContextSave() {
    CurChara() = chara_;
    CurFlow() = flow_;
    CurCmd() = cmd_;
  }
  FlowContextSave(const FlowContextSave&) = delete;
  FlowContextSave& operator=(const FlowContextSave&) = delete;

 private:
  cChara* chara_;
  cRunFlow* flow_;
  cRunCmd* cmd_;
};

// Clears the three pointers.
void ClearFlowContext();
