// The folders above the shell's floor (stage play, the front end) register
// their scenes (SetSceneFactory) and their shell hooks (shell_hooks.h) here,
// once, before start-up runs anything of theirs.
#pragma once

void RegisterFolders();
