// The system-data switches the characters read, by what they mean. Each
// tests the flag the System.dat reader set, never a version number.
#pragma once

// Flight switches keep the old behaviour of a hero that starts flying (no
// falling start).
bool OldFlight();
// A rescaled character keeps its feet (judge box bottom) in place.
bool RescaleKeepsFeet();
// Under Direct3D an invincible character is drawn in its colour change.
bool InvincibleColourChange();
// Old auto-scroll: characters do not take the scroll speed at frame start.
bool OldAutoScroll();
// A ceiling hit keeps the vertical knock-back.
bool CeilingKeepsKnockBack();
// Old jump: a computer character's jump starts only on the ground, without
// the airborne wait.
bool OldJump();
// Movements and target velocities add the auto-scroll speed.
bool ScrollRelativeMovement();
