// Opening a file for writing in a folder others may write to (a shared
// game folder): never through a symbolic link, never a pipe, a device or a
// folder put where the file should be, and never into a file that has other
// names (a hard link), whose bytes would change under those names too.
#pragma once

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
// other names is never appended to (-1).
int OpenPlainFileForAppend(const std::string& hostPath, PlainFileOpen how);

}  // namespace platform
