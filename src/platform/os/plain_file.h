// Opening a file for writing in a folder others may write to (a shared
// game folder): never through a symbolic link, never a pipe, a device or a
// folder put where the file should be, and never into a file that has other
// names (a hard link), whose bytes would change under those names too.
#pragma once

#include <sys/types.h>

#include <string>

namespace platform {

enum class PlainFileOpen {
  kExisting,  // the file must exist already
  kCreate,    // made when missing, kept as it is otherwise
  kEmpty,     // made when missing, emptied otherwise
};

// A descriptor open for appending to the plain file at the host path, or -1
// when it is anything else or cannot be opened. An existing file is emptied
// (kEmpty) only once it is known to be plain with this one name; one with
// other names is left to them and a new file takes this name. A file with
// other names is never appended to (-1). `problem`, when given, receives
// why it failed ("is a symbolic link", "has other names (a hard link)", ...).
int OpenPlainFileForAppend(const std::string& hostPath, PlainFileOpen how, std::string* problem = nullptr);

// What a file of this type (an lstat mode) is when it is not a plain file:
// "is a symbolic link", "is a folder", "is not a plain file (a pipe, a
// socket or a device)"; "" for a plain file.
const char* NotAPlainFile(mode_t mode);

}  // namespace platform
