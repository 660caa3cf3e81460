// The entry point only: the shell's WinMain does the work.
#include "app/win_main.h"

int main(int argc, char** argv) { return WinMain(argc, argv); }
