// One account of what a stage may hold of what its flows and its items'
// commands make during play: launched characters and items, shots, message
// windows, pictures, effects, flows added to characters. Every list that a
// command can grow asks here before it takes one more; past its bound the
// command is refused, the refusal is noted once an attempt in the game log
// (its repeats counted, within the run's notice budget) and play goes on.
// The bounds stand far above what any game places or shows (crowds of
// 10,000 characters play), and low enough that a flow which makes something
// every frame without end leaves the player playing in bounded memory and
// time. Each bound is in its own unit: a count, or bytes.
#pragma once

#include <cstddef>

enum class Held {
  kCharas,         // computer characters on the stage, placed and launched
  kShots,          // shots on the stage
  kItems,          // items on the stage, placed and launched
  kLaunchedBytes,  // what launched characters and items hold together
  // Shots: what each holds, its hit list included (the count is kShots).
  kShotBytes,
  // Flow animations: what one character's flows and commands play over its
  // basic set at once (cChara::flowAnimes), counted a character.
  kFlowAnimes,
  kCount
};

// The bound on `kind`: its test value when one is set, else its own.
std::size_t MostHeld(Held kind);
// Whether a list (or total) holding `held` takes `adding` more; when not,
// the refusal is noted.
bool RoomToHold(Held kind, std::size_t held, std::size_t adding = 1);

// Test seams: a small bound on one kind, so that a test reaches it in a few
// frames (0 restores the kind's own); the reset restores every kind.
void SetHeldBoundForTest(Held kind, std::size_t most);
void ResetHeldBoundsForTest();
