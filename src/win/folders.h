#pragma once
// Folders on disk: creating the folders above a file before it is opened,
// and removing an empty one.
#include <windows.h>

#include <string>

namespace zelt {

// Creates the folder (its parent must exist); false with the Windows error
// code, ERROR_ALREADY_EXISTS among them, when it is not made.
bool createFolder(const std::wstring& folder, DWORD& error);

// Creates the missing folders above filePath, level by level from the top.
// Returns 0 on success (a level that exists already counts as success) or
// the Windows error code of the level that failed. On a drive path the
// first level that cannot be created ends the walk, and a folder this call
// created just above it is removed again; on a network path the server and
// share levels cannot be created, so every failure is passed over and the
// code of the last failing level is returned. Informative only: the caller
// opens the file whatever the result, and that open reports the failure.
DWORD ensureParentFolders(const std::wstring& filePath);

// Removes the empty folder; folders of 260 characters or more are named in
// the long-path form. Whether the removal succeeded.
bool removeFolder(const std::wstring& folder);

}  // namespace zelt
