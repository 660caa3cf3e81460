// What starts an event flow on its character. The numbers are those the
// project files store in a flow's trigger byte.
#pragma once

enum FlowTrigger : int {
  kTriggerAlways = 0,
  kTriggerDamaged = 1,
  kTriggerKnocked = 2,
  kTriggerDied = 3,
  kTriggerTouchedChara = 4,
  kTriggerTouchedBlockChara = 5,
  kTriggerRidingBlockChara = 6,
  kTriggerHitByShot = 7,
  kTriggerTouchedItem = 8,
  kTriggerTouchedBlock = 9,
  kTriggerBlockAtSide = 10,  // left or right
  kTriggerBlockAtLeft = 11,
  kTriggerBlockAtRight = 12,
  kTriggerBlockAboveOrBelow = 13,
  kTriggerBlockAbove = 14,
  kTriggerBlockBelow = 15,
  kTriggerRiddenByHero = 16,
  kTriggerRiddenByChara = 17,
  kTriggerAttackDamaged = 18,  // this character's attack did damage
  kTriggerAttackKnocked = 19,  // ... or knocked back
  kTriggerAttackHit = 20,
  kTriggerStageStart = 21,
  kTriggerByFlowCommand = 22,  // never fired; started by the flow operation command
};
