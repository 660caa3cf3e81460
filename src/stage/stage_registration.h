// Stage play fills the hooks of the floors beneath it: the kit's scene of
// kind 4 and its calls into stage play, and the play frame's own answers to
// data and characters (called once by RegisterFolders).
#pragma once

// The scene of kind 4, the kit's calls into stage play (quit, stage path,
// ranking name) and everything RegisterPlayFrame installs.
void RegisterStagePlay();
// What the play frame gives the layers below it: the appearance test of
// map cells (CheckBlockCond's evaluator), the stage's condition lists and
// the items' loop expansion. Tests that play without the shell call it alone.
void RegisterPlayFrame();
