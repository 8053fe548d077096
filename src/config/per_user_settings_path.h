#pragma once
// The per-user settings files on this machine: under the user's roaming
// application-data folder.
#include <string>
#include <string_view>

namespace zelt {

struct LauncherSettings;

// The user's roaming application-data folder: "APPDATA", or, when that is
// not set, the folder Windows knows by that name; empty when neither gives
// one.
std::wstring roamingApplicationData();

// The per-user settings file of the executable sourcePath for the product
// productName/productCode; empty without a roaming folder. With
// createFolders, the product folder and the product-code folder are created
// first (failures passed over: a folder that cannot be made shows up when
// the file is written). The roaming folder itself is never created.
std::wstring perUserSettingsPath(std::wstring_view productName, std::wstring_view productCode,
                                 std::wstring_view sourcePath, bool createFolders);

// The per-user settings file of this launch's executable.
std::wstring ownPerUserSettingsPath(const LauncherSettings& settings, const std::wstring& executable,
                                    bool createFolders);

// The paired launcher's per-user settings file (folders created); empty
// without a "Pair Product".
std::wstring pairPerUserSettingsPath(const LauncherSettings& settings);

}  // namespace zelt
