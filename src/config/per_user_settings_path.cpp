#include "config/per_user_settings_path.h"

#include "config/launcher_settings.h"
#include "config/per_user_settings.h"
#include "win/environment.h"
#include "win/folders.h"
#include "win/system_folder.h"

namespace zelt {

std::wstring roamingApplicationData() {
    std::optional<std::wstring> value = environmentVariable(L"APPDATA");
    if (value && !value->empty()) return std::move(*value);
    return knownRoamingAppDataFolder();
}

std::wstring perUserSettingsPath(std::wstring_view productName, std::wstring_view productCode,
                                 std::wstring_view sourcePath, bool createFolders) {
    PerUserSettingsPath path =
        composePerUserSettingsPath(roamingApplicationData(), productName, productCode, sourcePath);
    if (createFolders) {
        DWORD ignored = 0;
        for (const std::wstring& folder : path.folders) createFolder(folder, ignored);
    }
    return std::move(path.file);
}

std::wstring ownPerUserSettingsPath(const LauncherSettings& settings, const std::wstring& executable,
                                    bool createFolders) {
    return perUserSettingsPath(settings.productName, settings.productCode, executable, createFolders);
}

std::wstring pairPerUserSettingsPath(const LauncherSettings& settings) {
    if (settings.pairProduct.empty()) return {};
    return perUserSettingsPath(settings.productName, settings.productCode, settings.pairProduct, true);
}

}  // namespace zelt
