/*
 * Holds the one registered StageLinks table and calls its session-start entry when set.
 */
#include "stage/stage_links.h"

StageLinks& RegisteredStageLinks() {
  static StageLinks links;
  return links;
}

bool StartStageFileSession(const std::string& path) {
  auto start = RegisteredStageLinks().startSessionFromStageFile;
  return start != nullptr && start(path, 0);
}
