// Files named the Windows way. The game names files with backslashes
// (`data\stg4\a.stg4_001`) in CP932; this layer maps such a name to the
// Linux file: it splits at separators (a backslash that is the trail byte
// of a Shift-JIS character is no separator), converts each name to UTF-8
// and resolves it case-insensitively against the folder.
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

// fopen through ToHostPath.
FILE* OpenFile(std::string_view winPath, const char* mode);

bool FileExists(std::string_view winPath);       // a file or a folder
bool DirectoryExists(std::string_view winPath);
bool MakeDirectory(std::string_view winPath);    // one level; true when it exists afterwards
bool RemoveFile(std::string_view winPath);
bool RenameFile(std::string_view from, std::string_view to);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(std::string_view winPath, std::vector<std::uint8_t>& out);

// Writes a file the user must never lose: a temporary file in the same
// folder, every write checked, flushed, then renamed over the old one.
// False (the old file untouched) when anything fails.
bool WriteFileAtomic(std::string_view winPath, const void* data, size_t size);

}  // namespace platform
