// Which folders the sample game may be written into: it overwrites its own
// files (bmp\Title.bmp, default\System.dat, ...), so never a game of
// someone's own that happens to be named.
#pragma once

#include <string>

// A folder that does not exist yet, an empty one, or one the sample was
// written into before (its mark, or a sample written before the mark
// existed). Otherwise false, with `why` saying what was found.
bool SampleMayWriteInto(const std::string& folder, std::string& why);

// Marks the folder (the current one) as the sample's.
bool MarkSampleFolder();
