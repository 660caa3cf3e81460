// The resolution of Windows-style names against Linux folders, inside the
// file layer: separators, CP932 -> UTF-8, and case-insensitive matching
// (ASCII and full-width Latin letters) through a cache of folder listings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::paths {

struct SplitPath {
  bool absolute = false;
  std::vector<std::string> parts;  // CP932 names; empty names dropped
};

// Splits at '/' and at '\' unless the backslash is the trail byte of a
// Shift-JIS character.
SplitPath Split(std::string_view winPath);

// Case folding of names as the Windows file system compares them here:
// ASCII A-Z and full-width Ａ-Ｚ become lower case.
std::string FoldUtf8(std::string_view utf8);
std::string FoldCp932(std::string_view cp932);  // trail bytes stay as they are
bool IsValidUtf8(std::string_view bytes);

// The host path (UTF-8, relative when winPath is relative) of a
// Windows-style path. Each component that exists in another case, or as a
// non-UTF-8 name with the same CP932 bytes, or whose CodePageName it is,
// resolves to the existing entry.
std::string Resolve(std::string_view winPath);

// Keeps the cache in step with changes made through the file layer.
void NoteCreated(const std::string& hostPath);
void NoteRemoved(const std::string& hostPath);

// The current folder as a host path ("" when it cannot be read).
std::string CurrentHostDirectory();

// The name the game sees for a host name: its CP932 form, a letter that has
// none shown as '?'. A name that is not UTF-8 shows its own bytes when they
// are CP932 text. Resolve leads each such form back to the name: on the
// current folder's way before any other match (the game builds its absolute
// paths from the current folder's form), elsewhere after every other match
// (a real '?' in a name matches that name).
std::string CodePageName(std::string_view hostName);

// The current folder as the game names it, CodePageName of each folder
// ("" when it cannot be read).
std::string CurrentDirectoryForm();

}  // namespace platform::paths
