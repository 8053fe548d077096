#pragma once
// The per-user settings files on this machine: under the user's roaming
// application-data folder, in folders of their own that a write makes first.
#include <string>
#include <string_view>

#include "config/plain/per_user_path.h"

namespace zelt {

// The user's roaming application-data folder: "APPDATA", or, when that is
// not set, the folder Windows knows by that name; empty when neither gives
// one.
std::wstring roamingApplicationData();

// The user's local application-data folder: "LOCALAPPDATA", or the folder
// Windows knows by that name; empty when neither gives one.
std::wstring localApplicationData();

// The per-user settings file of the executable sourcePath for the product
// productName/productCode, and its folders; both empty without a roaming
// folder.
PerUserSettingsPath perUserSettingsPath(std::wstring_view productName, std::wstring_view productCode,
                                        std::wstring_view sourcePath);

// Creates the product folder and the product-code folder, failures passed
// over: a folder that cannot be made shows up when the file is written. The
// roaming folder itself is never created.
void createPerUserFolders(const PerUserSettingsPath& path);

}  // namespace zelt
