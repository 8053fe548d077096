#pragma once
#include <windows.h>

#include <string>

namespace zelt {

// The full path of the executable a process runs (the process handle needs
// PROCESS_QUERY_LIMITED_INFORMATION). The buffer grows until the path fits;
// false, with `path` untouched, when it cannot be read.
bool processImagePath(HANDLE process, std::wstring& path);

// Both processes run one executable file: their image paths compared as
// Windows compares paths, ordinally and without regard to case.
bool runSameImage(HANDLE process, HANDLE other);

}  // namespace zelt
