// The graphics tests' environment (personalities started headless, sheets
// drawn by code, golden pictures) compiled into this binary as well.
#include "../gfx/gfx_fixture.cpp"
#include "../gfx/fx_fixture.cpp"
