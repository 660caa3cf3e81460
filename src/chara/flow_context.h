// The flow context the stage scene publishes while flows run: the character
// whose flows or commands run and the running flow being stepped. Handlers
// get both in their CommandContext; this is for the flow passes, the trigger
// checks and the event lists they start. Without a stage (tests, tools) the
// context lives here.
#pragma once

class cChara;
class cRunFlow;

cChara*& CurChara();
cRunFlow*& CurFlow();

// Keeps the context as it was found and puts it back on every exit, so that
// no pointer outlives what it pointed to.
class FlowContextSave {
 public:
  FlowContextSave() : chara_(CurChara()), flow_(CurFlow()) {}
  ~FlowContextSave() {
    CurChara() = chara_;
    CurFlow() = flow_;
  }
  FlowContextSave(const FlowContextSave&) = delete;
  FlowContextSave& operator=(const FlowContextSave&) = delete;

 private:
  cChara* chara_;
  cRunFlow* flow_;
};

// Clears both pointers.
void ClearFlowContext();
