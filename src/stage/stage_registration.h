// Registers stage play with the shell (called once by RegisterFolders).
#pragma once

void RegisterStagePlay();
