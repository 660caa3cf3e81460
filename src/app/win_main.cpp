#include "app/win_main.h"

#include "app/log.h"

int WinMain(int, char**) {
  CreateGameLog("Report_Game.txt");
  GameLog("App : ver %s", "829");
  return 0;
}
