#pragma once
#include <string>

namespace zelt {

// True when a directory search for exactly this path finds a file or folder.
bool entryExists(const std::wstring& path);

}  // namespace zelt
