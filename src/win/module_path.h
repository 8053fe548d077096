#pragma once
#include <windows.h>

#include <string>

namespace zelt {

// Full path of a loaded module (null: the process's executable). The buffer
// grows until the whole path fits, so long paths are never cut. On failure
// returns false with the Windows error code in `error` and leaves `path` alone.
bool modulePath(HMODULE module, std::wstring& path, DWORD& error);

// The file name of this process's executable, e.g. "tool.exe": the name
// that the console twins' messages begin with.
std::wstring executableFileName();

}  // namespace zelt
