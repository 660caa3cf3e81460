#include "app/folder_registration.h"

#include "stage/stage_registration.h"
#include "front/front_registration.h"
#include "stage/play_registration.h"

void RegisterFolders() {
  // Each folder's Register function is called here as the folder lands.
  RegisterStagePlay();
  RegisterPlayFrame();
  RegisterFrontEnd();
}
