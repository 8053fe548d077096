#include "win/folders.h"

#include "base/plain/path.h"
#include "win/directory_search.h"

namespace zelt {

bool createFolder(const std::wstring& folder, DWORD& error) {
    if (CreateDirectoryW(folder.c_str(), nullptr)) return true;
    error = GetLastError();
    return false;
}

DWORD ensureParentFolders(const std::wstring& filePath) {
    if (pathExists(filePath)) return 0;
    const bool unc = isUncPath(filePath);
    const TextList parts = splitPath(filePath);
    if (parts.empty()) return 0;

    std::wstring built = parts[0];
    DWORD error = 0;
    bool createdBuilt = false;
    for (size_t level = 1; level + 1 < parts.size(); ++level) {
        const std::wstring candidate = built + L'\\' + parts[level];
        const bool created = createFolder(candidate, error);
        if (!created && error != ERROR_ALREADY_EXISTS && !unc) {
            // Leave no empty folder behind for a file that cannot be made.
            if (level >= 2 && createdBuilt) removeFolder(built);
            break;
        }
        built = candidate;
        createdBuilt = created;
    }
    return error == ERROR_ALREADY_EXISTS ? 0 : error;
}

bool removeFolder(const std::wstring& folder) {
    if (folder.size() < MAX_PATH || folder.starts_with(longPathPrefix)) {
        return RemoveDirectoryW(folder.c_str()) != 0;
    }
    const std::wstring longForm = std::wstring(longPathPrefix) + folder;
    return RemoveDirectoryW(longForm.c_str()) != 0;
}

}  // namespace zelt
