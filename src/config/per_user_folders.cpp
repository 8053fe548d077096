#include "config/per_user_folders.h"

#include "win/environment.h"
#include "win/folders.h"
#include "win/system_folder.h"

namespace zelt {

std::wstring roamingApplicationData() {
    std::optional<std::wstring> value = environmentVariable(L"APPDATA");
    if (value && !value->empty()) return std::move(*value);
    return knownRoamingAppDataFolder();
}

std::wstring localApplicationData() {
    std::optional<std::wstring> value = environmentVariable(L"LOCALAPPDATA");
    if (value && !value->empty()) return std::move(*value);
    return knownLocalAppDataFolder();
}

PerUserSettingsPath perUserSettingsPath(std::wstring_view productName, std::wstring_view productCode,
                                        std::wstring_view sourcePath) {
    return composePerUserSettingsPath(roamingApplicationData(), productName, productCode, sourcePath);
}

void createPerUserFolders(const PerUserSettingsPath& path) {
    DWORD ignored = 0;
    for (const std::wstring& folder : path.folders) createFolder(folder, ignored);
}

}  // namespace zelt
