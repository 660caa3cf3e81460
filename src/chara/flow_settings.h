// The system-data switches the flows, conditions and the expression
// language read, by what they mean. Each tests the flag the System.dat
// reader set, never a version number.
#pragma once

// Projects before the once-per-frame rule: triggers start flows as often as
// they fire.
bool TriggersRepeat();
// The early form of the once-per-frame rule (tested before the run state).
bool EarlyOnceRule();
// Negative movement times from GetMoveTiming stay negative.
bool NegativeMoveTiming();
// The span rule of distance conditions: the foot check never keeps the end.
bool StrictDistanceSpan();
// Key conditions of a sequence may hold at the same moment.
bool KeyCondsMayOverlap();
// Distance areas keep their colour in 8-bit colour.
bool FixedAreaColours();
// The expression language keeps the right operand of each reduced operator.
bool ExprKeepsRightOperand();
// The distance condition uses the subject's screen box as it stands.
bool DistanceKeepsSubjectBox();
// Unlimited lives read as 0 in conditions and the status operation.
bool UnlimitedLivesReadZero();

// Replays before version 782 keep the old distance rule: the version of the
// replay being played back (front/replay.h), 0 when none is.
bool ReplayBefore782();
