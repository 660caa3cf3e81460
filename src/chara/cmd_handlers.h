// The handlers of the command kinds, one pair per kind: the flow form runs a
// command instance of a running flow on every sub-step the command lasts;
// the event form runs a command of an event list once, with no instance.
// Kinds without an event twin (below 17) have only the flow form.
#pragma once

#include "chara/command_context.h"

#define QM_FLOW_CMD(name) void name(const CommandContext& ctx);
#define QM_BOTH_CMD(name)                 \
  void name(const CommandContext& ctx); \
  void name##Event(const EventCommandContext& ctx);

QM_FLOW_CMD(MoveStraightCmd)     // 2
QM_FLOW_CMD(MoveGroundCmd)       // 3
QM_FLOW_CMD(MoveCircleCmd)       // 4
QM_FLOW_CMD(MoveChargeCmd)       // 5
QM_FLOW_CMD(MoveHomingCmd)       // 6
QM_FLOW_CMD(MoveOnScreenCmd)     // 7
QM_FLOW_CMD(MoveCancelCmd)       // 8
QM_FLOW_CMD(TurnCmd)             // 9
QM_FLOW_CMD(JumpCmd)             // 10
QM_FLOW_CMD(ShotCmd)             // 11
QM_FLOW_CMD(SwordCmd)            // 12
QM_FLOW_CMD(SummonBlockCmd)      // 13
QM_FLOW_CMD(SummonCharaCmd)      // 14
QM_FLOW_CMD(SummonItemCmd)       // 15
QM_FLOW_CMD(FlowOperationCmd)    // 16
QM_BOTH_CMD(StageClearCmd)       // 17
QM_BOTH_CMD(GameWaitCmd)         // 18
QM_BOTH_CMD(MessageCmd)          // 19
QM_BOTH_CMD(WarpCmd)             // 20
QM_BOTH_CMD(SetTargetCmd)        // 21
QM_BOTH_CMD(StatusCmd)           // 22
QM_BOTH_CMD(StateCmd)            // 23
QM_BOTH_CMD(VanishCmd)           // 24
QM_BOTH_CMD(TakeItemCmd)         // 25
QM_BOTH_CMD(GraphicCmd)          // 26
QM_BOTH_CMD(AnimeSetCmd)         // 27
QM_BOTH_CMD(PlayAnimeCmd)        // 28
QM_BOTH_CMD(EffectCmd)           // 29
QM_BOTH_CMD(CharaEffectCmd)      // 30
QM_BOTH_CMD(ScreenEffectCmd)     // 31
QM_BOTH_CMD(PictureCmd)          // 32
QM_BOTH_CMD(ScreenColorCmd)      // 33
QM_BOTH_CMD(BackgroundCmd)       // 34
QM_BOTH_CMD(SoundCmd)            // 35
QM_BOTH_CMD(BgmCmd)              // 36
QM_BOTH_CMD(CodeCmd)             // 37
QM_BOTH_CMD(ArrangeCmd)          // 38
QM_BOTH_CMD(LoopCmd)             // 39

#undef QM_FLOW_CMD
#undef QM_BOTH_CMD
