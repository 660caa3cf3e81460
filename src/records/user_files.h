// The files the program keeps for the user (save slots, the challenge file,
// rankings, replays): one way in and one way out.
//
// Damaged is not missing: a missing file is silent, but a file that exists
// and does not load (damaged, or newer than this program) is reported once
// per run and remembered, and the next save to that name first keeps the
// old file aside as NAME.bak (NAME (2).bak ... when taken), so the user's
// data is never replaced unseen.
#pragma once

#include <functional>
#include <string>

#include "base/record_file.h"

enum class UserFileRead { Loaded, Missing, Failed };

// Opens the file and hands it to `read`, which reads the whole body into a
// scratch object and returns false when it could not (the caller commits
// the scratch object only on Loaded).
UserFileRead ReadUserFile(const std::string& path, const std::function<bool(cRecordFile&)>& read);

// Writes the file with the current version through the atomic writer. A
// failure shows an error box naming the file and returns false; the old
// file stays as it was.
bool SaveUserFile(const std::string& path, const std::function<bool(cRecordFile&)>& write);

// True when the path resolves inside the user_data folder.
bool IsInsideUserData(const std::string& path);

// Tests start each case with nothing remembered.
void ForgetUserFileReportsForTest();
