#pragma once
// Directory searches (FindFirstFileW): whether a path exists, and the names
// that a pattern matches.
#include <string>

#include "base/plain/text.h"

namespace zelt {

// True when a directory search for exactly this path finds a file or folder.
// A relative path is searched from the current directory.
bool entryExists(const std::wstring& path);

// The same for an absolute path only (two leading backslashes or a drive
// colon): a relative one never exists, whatever the current directory holds.
bool pathExists(const std::wstring& path);

// The file and folder names that the pattern (which may hold "*" and "?")
// matches, in the order of the search; "." and ".." included when matched.
TextList matchingNames(const std::wstring& pattern);

}  // namespace zelt
