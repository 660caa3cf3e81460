// Path and file-name helpers over Shift-JIS (CP932) paths. Both '\' and '/'
// separate folders; a backslash that is the trail byte of a double-byte
// character does not. Only a dot in the last component starts an extension
// (folders like ".local" are common on Linux).
//
// Each helper has a string form and a form on a path buffer of MAX_PATH
// bytes; a buffer form never writes more than MAX_PATH - 1 characters plus
// the terminator: a result that would not fit fails and leaves the buffer as
// it was.
#pragma once

#include <string>
#include <string_view>

// true: the path is now relative to the current folder (".\x" below it,
// "..\x" beside it), or was relative already; false when the current folder
// cannot be read.
bool ToRelativePath(std::string& path);
bool ToRelativePath(char* path);

// true: the path is now absolute and normalised, or was absolute already;
// false when the current folder cannot be read.
bool ToAbsolutePath(std::string& path);
bool ToAbsolutePath(char* path);

// Keeps only the last component.
void StripDirectory(std::string& path);
void StripDirectory(char* path);

// out := in with the text after its last dot replaced by ext (ext null:
// the dot removed too). false when the name has no dot (out = in).
bool ChangeExtension(std::string& out, std::string_view in, const char* ext);
bool ChangeExtension(char* out, const char* in, const char* ext);

// Removes the last dot and what follows; false (unchanged) without one.
bool StripExtension(std::string& path);
bool StripExtension(char* path);

// out := the text after the last dot; false without one (out unchanged).
bool GetExtension(std::string& out, std::string_view path);
bool GetExtension(char* out, const char* path);

// out := "NAME (n).EXT" for the path NAME.EXT; false when the path has no
// dot (out = the path).
bool MakeNumberedName(std::string& out, std::string_view path, int n);
bool MakeNumberedName(char* out, const char* path, int n);

// The existing file or folder NAME_ddd (NAME = name with its extension
// replaced by ext) with the highest suffix, 999 down to 000; false when
// none exists.
bool FindLatestNumbered(std::string& out, std::string_view name, const char* ext);
bool FindLatestNumbered(char* out, const char* name, const char* ext);

// Names that the game's data gives for files (world-map stages, pictures,
// sounds, music, the next part of a chain) are read only inside the game
// folder, the current folder: relative, without a drive letter and without
// a ".." component. An empty name names no file and passes. Names the user
// chooses (file dialogs, the command line, System.ini) are not held to it.
bool GameDataNameInside(std::string_view name);
// GameDataNameInside, with a game-log line for a name it refuses.
bool AcceptGameDataName(std::string_view name);
