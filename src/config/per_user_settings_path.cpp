#include "config/per_user_settings_path.h"

#include <windows.h>

#include "config/per_user_settings.h"

namespace zelt {

namespace {

// The value of the variable, empty when it is not set. The buffer grows
// until the value fits, so a long APPDATA is used whole rather than cut.
std::wstring environmentVariable(const wchar_t* name) {
    std::wstring value(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) return {};
        if (length < value.size()) {
            value.resize(length);
            return value;
        }
        // Too small: length is the size needed, its terminating zero included.
        value.resize(length);
    }
}

}  // namespace

std::wstring perUserSettingsPath(std::wstring_view productName, std::wstring_view productCode,
                                 std::wstring_view sourcePath, bool createFolders) {
    PerUserSettingsPath path =
        composePerUserSettingsPath(environmentVariable(L"APPDATA"), productName, productCode, sourcePath);
    if (createFolders) {
        CreateDirectoryW(path.productFolder.c_str(), nullptr);
        CreateDirectoryW(path.codeFolder.c_str(), nullptr);
    }
    return std::move(path.file);
}

}  // namespace zelt
