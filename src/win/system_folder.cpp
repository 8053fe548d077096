#include "win/system_folder.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <vector>

namespace zelt {

std::wstring systemFolder() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const UINT length = GetSystemDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        buffer.resize(length);
    }
}

namespace {

std::wstring knownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    // The shell allocates the text even when it fails.
    const HRESULT result = SHGetKnownFolderPath(id, 0, nullptr, &path);
    std::wstring folder = SUCCEEDED(result) && path != nullptr ? std::wstring(path) : std::wstring();
    CoTaskMemFree(path);
    return folder;
}

}  // namespace

std::wstring knownRoamingAppDataFolder() { return knownFolder(FOLDERID_RoamingAppData); }

std::wstring knownLocalAppDataFolder() { return knownFolder(FOLDERID_LocalAppData); }

std::wstring knownProgramDataFolder() { return knownFolder(FOLDERID_ProgramData); }

}  // namespace zelt
