// Files named the Windows way. The game names files with backslashes
// (`data\stg4\a.stg4_001`) in CP932; this layer maps such a name to the
// Linux file: it splits at separators ('/' too; a backslash that is the
// trail byte of a Shift-JIS character is no separator), converts each name
// to UTF-8 and resolves it case-insensitively (ASCII and full-width Latin
// letters) against the folder, through a cache of folder listings that every
// create, rename and delete made here keeps up to date. A folder entry whose
// name is not valid UTF-8 matches by its raw CP932 bytes. A write to a name
// that exists in another case goes to that file; new files get UTF-8 names.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The Linux path (UTF-8) for a Windows-style CP932 path, relative to the
// current folder or absolute. Components that exist in another case resolve
// to the existing entry; the rest keep their converted names.
std::string ToHostPath(std::string_view winPath);

// fopen through ToHostPath; a file created here enters the folder cache.
FILE* OpenFile(std::string_view winPath, const char* mode);

bool FileExists(std::string_view winPath);       // a file or a folder
bool DirectoryExists(std::string_view winPath);
bool MakeDirectory(std::string_view winPath);    // one level; true when it exists afterwards
// MakeDirectory that makes nothing outside the folder the path starts in:
// when a folder on the way is a symbolic link, nothing is made and `link`
// (when given) gets that link's host path. True when the folder exists
// afterwards.
bool MakeDirectoryWithoutLinks(std::string_view winPath, std::string* link = nullptr);
bool RemoveFile(std::string_view winPath);
bool RenameFile(std::string_view from, std::string_view to);

// Far above any game's file: a larger one is refused, not read.
constexpr std::uint64_t kMaxReadFileBytes = 256u << 20;

// Reads a whole plain file; false when it cannot be opened or read, is not a
// regular file (a pipe, a device, a folder) or is larger than maxBytes.
bool ReadWholeFile(std::string_view winPath, std::vector<std::uint8_t>& out,
                   std::uint64_t maxBytes = kMaxReadFileBytes);

// Writes a file the user must never lose: a temporary file in the same
// folder, every write checked, flushed to the disk, then renamed over the
// old one. The new file takes the read and write bits of the old one, never
// its other bits; a file that did not exist gets 0666 less the umask. False
// (the old file untouched) when anything fails.
bool WriteFileAtomic(std::string_view winPath, const void* data, size_t size);

// Copies the folder `from` as the new folder `to`, whole or not at all: into
// a temporary folder beside `to`, every file and folder synced, then renamed
// to `to`. Only plain files and folders are copied and no link is followed:
// links are left out, each named in `leftOut` ("HOSTPATH is a symbolic
// link"); a pipe, a socket or a device fails the copy, and a `from` that is
// not itself a plain folder copies nothing. Files keep only their read and
// write bits. False when `to` exists or anything fails; the temporary folder
// is then removed.
bool CopyFolderAtomic(std::string_view from, std::string_view to, std::vector<std::string>* leftOut = nullptr);

// Whether no WriteFileAtomic or CopyFolderAtomic is under way, after waiting
// up to `milliseconds` for those that are to end (a process about to end at
// once lets a save finish rather than leave it to the next start's cleanup).
bool WaitForAtomicWrites(unsigned milliseconds);

// Test seam: called with the temporary file's (or folder's) host path just
// before the rename; returning false abandons the write there, as a crash
// would.
using AtomicWriteHook = bool (*)(const char* tempHostPath);
void SetAtomicWriteHookForTest(AtomicWriteHook hook);

// Removes the temporary folders of CopyFolderAtomic copies to `to` that a
// crash or a kill cut short: real folders named ".TO.tmp-XXXXXX" beside it
// (XXXXXX as mkdtemp fills it) that hold the copy's own marker, which it
// writes before anything else, with what they hold. A folder of that name
// without the marker is the user's and is kept. The host paths of what it
// removed.
std::vector<std::string> RemoveInterruptedCopies(std::string_view to);

// Whether NAME is the name of a file that WriteFileAtomic may have written.
using WrittenFileName = bool (*)(const std::string& name);

// A folder someone writes files into with WriteFileAtomic, and the names of
// those files there. `name` is a folder inside the one cleaned (one level,
// any case), "" for that folder itself.
struct WrittenFolder {
  std::string name;
  WrittenFileName written;
};

// Removes the temporary files of WriteFileAtomic writes that a crash or a
// kill cut short, in the folder and the folders inside it that `written`
// lists, never below them: plain files named ".NAME.tmp-XXXXXX" (XXXXXX as
// mkstemp fills it) where that folder's `written(NAME)`. Nothing else is
// removed, and no link inside the folder is followed (the folder itself may
// be one). The host paths of what it removed.
std::vector<std::string> RemoveInterruptedWrites(std::string_view folder, const std::vector<WrittenFolder>& written);

// True for a path that starts at the root ('/' or '\').
bool IsAbsolutePath(std::string_view winPath);

// The current folder as CP932 text ("" when it cannot be read).
std::string CurrentDirectory();

// The absolute, normalised form of a path (CP932; "." and ".." resolved
// textually, '/' between components). Relative paths start at the current
// folder; "" when that cannot be read.
std::string FullPathName(std::string_view winPath);

// Bytes free for this user on the file system that holds the path (the
// current folder for ""); 0 when it cannot be read.
std::uint64_t FreeDiskBytes(std::string_view winPath);

}  // namespace platform
