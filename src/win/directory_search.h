#pragma once
// Directory searches (FindFirstFileW): whether a path exists, and the names
// that a pattern matches.
#include <string>

#include "core/text.h"

namespace zelt {

// True when a directory search for exactly this path finds a file or folder.
bool entryExists(const std::wstring& path);

// The file and folder names that the pattern (which may hold "*" and "?")
// matches, in the order of the search; "." and ".." included when matched.
TextList matchingNames(const std::wstring& pattern);

}  // namespace zelt
