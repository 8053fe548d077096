#pragma once
// Where the per-user settings file lies, in which the launcher remembers the
// runtime the user picked by hand, and where the paired launcher's own
// settings file lies.
#include <string>
#include <string_view>

namespace zelt {

// The product name as a folder name: the characters that a file name cannot
// hold (\ ? " | > < : / *) are removed.
std::wstring productFolderName(std::wstring_view productName);

// The name of the per-user settings file of the executable sourcePath: its
// file name up to its last ".", followed by ".ini" ("my.tool.exe" gives
// "my.tool.ini", "tool" gives "tool.ini").
std::wstring perUserSettingsFileName(std::wstring_view sourcePath);

// The paired launcher's settings file: pairProduct up to and including its
// last ".", followed by "ini". False, with path unchanged, when pairProduct
// is empty or has no ".".
bool pairSettingsFilePath(std::wstring_view pairProduct, std::wstring& path);

// The per-user settings file and the two folders above it that the launcher
// creates before writing it:
//   appData\<product folder>\<product code>\<file name>
struct PerUserSettingsPath {
    std::wstring productFolder;
    std::wstring codeFolder;
    std::wstring file;
};

// appData is the value of "APPDATA", empty when it is not set (the path then
// begins with "\"). The product code is used as it is, braces and all.
PerUserSettingsPath composePerUserSettingsPath(std::wstring_view appData, std::wstring_view productName,
                                               std::wstring_view productCode, std::wstring_view sourcePath);

}  // namespace zelt
