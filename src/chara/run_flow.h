// A flow running on a character and the command instances inside it. Both
// are plain value records, copied with the character; their pointers lead
// into the character's own copy of its flow definitions and are bound again
// (cChara::RebindFlows) whenever that copy changes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "chara/held_added_flow.h"
#include "chara/loop_expand.h"
#include "data/event/param_catalogue.h"

class cChara;
class CodeProgram;
class cEdCmd;
class cEdFlow;
class cEdKeyCond;
class cRunFlow;

// One entry of a flow's animation schedule: a command's animation that
// starts at an elapsed sub-step count of the flow, so that it leads into
// the command.
struct AnimSchedule {
  std::int32_t startTime = 0;
  std::int32_t startTimeCopy = 0;
  std::int32_t anime = 0;
  std::int32_t startOffset = 0;    // frames already played when it starts
  std::int32_t length = 0;         // frames left to play
  std::int32_t commandFrames = 0;  // the command's base duration x 6
  std::int32_t hold = 0;           // 0 for the jump and sword commands
};

// A point recorded by the homing movement.
struct TrailPoint {
  double x = 0;
  double y = 0;
};

// The flow operation's four parameters in a byte each: every value outside
// the ones the operation tells apart stands as one that acts the same.
struct FlowOperationParams {
  std::int8_t op = 0;       // -1 for an unknown operation
  std::int8_t scope = 0;    // 3 for an unknown scope
  std::uint8_t id = 0;      // flow IDs are bytes; 0 matches none
  std::int8_t subject = 0;  // 1..4 a target slot, else 0 (the character)
  static FlowOperationParams From(std::int32_t op, std::int32_t scope, std::int32_t id, std::int32_t subject);
};

class cRunCmd {
 public:
  // Points the instance at its definition and keeps what the flow pass
  // reads of it on every sub-step: its kind, wait flag and, for the flow
  // operation, its parameters and whether its condition list is in use
  // (which parameter changes never write).
  void Bind(cEdCmd* def);
  // Starts the instance anew: the time left, counters and per-kind state
  // zeroed; any command but the arrange command first takes the running
  // flow's queued parameter changes into its definition.
  void Reset();
  // One sub-step through the command's handler; 1 when its time is up.
  int Run();

  cEdCmd& Def() const { return *lpCmd; }
  // Ends a movement at its destination.
  void StopVelocity() {
    dVx = 0;
    dVy = 0;
  }
  // The definition's kind in main-family numbering; -1 unbound.
  int MainKind() const { return mainKind; }
  // The kind as stored, whatever its family: what the handler table reads.
  int StoredKind() const { return kind; }
  // Whether the flow waits for the command to finish.
  bool Blocking() const { return blocking; }
  // Whether the flow-operation command tests its condition list first.
  bool Guarded() const { return guarded; }
  // The flow-operation command's parameters, as bound.
  const FlowOperationParams& FlowOperation() const { return flowOperation; }

  cEdCmd* lpCmd = nullptr;  // set through Bind

 private:
  friend class cRunFlow;
  // Read again from the definition after queued parameter changes wrote it.
  void CacheDefinition();
  // Reset's rare parts, kept out of its way.
  [[gnu::noinline]] void ZeroKindState();
  [[gnu::noinline]] void TakeParamChanges(cRunFlow& flow);

  // The first 48 bytes hold all that a pass over the instances reads and
  // writes for a command without per-kind state (the pointer, the cached
  // definition, the done mark, the times, the code text's program), so that
  // a long flow of such commands streams one line of each instance.
  std::int16_t mainKind = -1;
  std::int8_t kind = 0;  // as stored, for the handler table
  std::uint8_t blocking : 1 = 1;
  std::uint8_t guarded : 1 = 0;
  // The per-kind state Reset zeroes is zero: set when a reset finds the
  // instance bound to a kind whose handler never writes it, cleared when it
  // is bound to one that may.
  std::uint8_t kindStateZero : 1 = 1;
  FlowOperationParams flowOperation;
  // Done in its flow's run with this mark (cRunFlow::IsDone); 0 never.
  std::uint16_t doneMark = 0;

 public:
  std::int32_t nTime = 0;   // duration in sub-steps
  std::int32_t nRest = 0;   // sub-steps left; 0 not started
  std::int32_t nCount = 0;  // the handlers' sub-step counter
  // The code command's text, parsed once.
  std::shared_ptr<const CodeProgram> code;

  // Per-kind state of the movement, jump, shot and turn commands.
  std::int32_t bStarted = 0;
  std::int32_t nDirection = 0;  // direction code; circle: turning sense
  std::int32_t nOffsetX = 0, nOffsetY = 0;
  std::int32_t nAngle = 0;
  std::int32_t nRadius = 0;     // circle radius; homing: turn interval
  std::int32_t nStartAngle = 0, nEndAngle = 0;
  std::int32_t nFaceResult = 0;  // 0 none, 1 face left, 2 face right
  std::int32_t nPrevFacing = 0;
  double dSpeed = 0;            // dots per sub-step
  double dMaxSpeed = 0;
  double dVx = 0, dVy = 0;
  double dJumpSpeed = 0;
  double dAngleAcc[2] = {};
  std::vector<TrailPoint> trail;
};

class cRunFlow {
 public:
  // Runs the flow from its first command; a trigger-0 flow takes its
  // switch on its own character; a stage-start flow runs its instant
  // commands at once and ends.
  void Start(cChara& owner);
  // Stops the flow; its switch is released at the end of the flow pass.
  void End(cChara& chara);
  // One sub-step of the flow's commands; 1 when the flow has finished.
  int Step();
  void Pause() { bPause = 1; }
  void Resume() { bPause = 0; }
  // Stops the flow for good.
  void Delete(cChara& chara);
  // Whether the instance finished in the flow's current run.
  bool IsDone(const cRunCmd& cmd) const { return cmd.doneMark == doneMark; }

  std::int32_t nIndex = 0;
  std::int32_t nKey = 0;  // serial number within the character
  cEdFlow* lpFlow = nullptr;
  // The definition's trigger, bound with it, and the flags a firing reads
  // first: next to each other, so that walking a character's flows for a
  // trigger reads no definition that does not answer it.
  std::int32_t nTrigger = 0;
  std::int32_t bRun = 0;
  std::int32_t bPause = 0;
  std::int32_t bDelete = 0;
  std::int32_t bFired = 0;
  std::int32_t bStarted = 0;
  std::int32_t bCondLatch = 0;
  std::vector<cEdKeyCond*> vecKeyCond;
  std::int32_t bKeyOn = 0;     // continuous keys: matched at the last test
  std::int32_t bKeyLatch = 0;  // other keys: still held since they matched
  std::vector<cRunCmd> vecCmd;
  std::vector<AnimSchedule> vecAnimSched;
  std::int32_t bRemove = 0;
  std::int32_t nCmdPos = 0;
  std::int32_t nElapsed = 0;
  std::int32_t nInputDir = 0;
  std::int32_t bAfterMsg = 0;
  std::int32_t bBreak = 0;
  // Set while its stage-start run lasts: a restart from inside that run
  // starts the flow without running it again.
  std::int32_t bInstantRun = 0;
  // Changes recorded by arrange commands, in order, for the next command.
  ParamChangeList paramChanges;
  // The commands its loops added, counted for the stage while it exists.
  HeldExpansion held;
  // What it holds when a command added it during play, counted likewise.
  HeldAddedFlow added;

 private:
  // Starts the instance at i anew (cRunCmd::Reset), noting its time.
  void ResetAt(int i);
  // Runs the instance at i for one sub-step; 1 when its time is up.
  int RunAt(int i);
  // Loads the lines the instances after i will need.
  void PrefetchAhead(int i, int count) const;
  void MarkDone(cRunCmd& cmd) { cmd.doneMark = doneMark; }
  // Every instance not done: a new mark, so that a restart writes nothing
  // to its instances.
  void ClearDone();
  void ClearRest();
  void NoteReset(int i) {
    if (i >= restEnd) restEnd = i + 1;
  }
  // The mark of the current run's done instances; never 0. Sixteen bits:
  // once in 65,535 restarts the marks wrap and every instance is cleared.
  std::uint16_t doneMark = 1;
  // One past the last instance that may have time left (instant commands
  // end with none): an end of a long flow clears only what its runs
  // touched.
  std::int32_t restEnd = 0;
};

// The input direction a command reads: its flow's, none outside a flow.
inline int FlowInputDirection(const cRunFlow* flow) { return flow ? flow->nInputDir : 0; }
