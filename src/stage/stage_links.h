// What stage play asks of the folders above it, through entries they
// register at start: starting a session on a stage file again (the leave
// step of a stage played from a file).
#pragma once

#include <string>

struct StageLinks {
  bool (*startSessionFromStageFile)(const std::string& path, int resolve) = nullptr;
};

StageLinks& RegisteredStageLinks();

// The session on `path` started again; false when it failed (and when
// nothing is registered to start it).
bool StartStageFileSession(const std::string& path);
