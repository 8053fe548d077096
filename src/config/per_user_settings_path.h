#pragma once
// The per-user settings file on this machine: under the folder that
// "APPDATA" names.
#include <string>
#include <string_view>

namespace zelt {

// The per-user settings file of the executable sourcePath for the product
// productName/productCode. With createFolders, the product folder and the
// product-code folder are created first (failures passed over: a folder
// that cannot be made shows up when the file is written). "APPDATA" itself
// is never created; when it is not set the path begins with "\".
std::wstring perUserSettingsPath(std::wstring_view productName, std::wstring_view productCode,
                                 std::wstring_view sourcePath, bool createFolders);

}  // namespace zelt
