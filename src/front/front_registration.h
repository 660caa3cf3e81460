// The front end's scenes (title, world map, world-map menu, challenge list,
// options) and its answers to the kit's hooks (kit/shell_hooks.h: the
// dialogs, the start of a stage-file session), registered once before
// start-up.
#pragma once

void RegisterFrontEnd();
