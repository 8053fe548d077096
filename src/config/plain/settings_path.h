#pragma once
#include <string>
#include <string_view>

namespace zelt {

// The settings file of an executable: its path up to and including the last
// "." (of the whole path, not only of the file name), followed by "ini". False,
// with path unchanged, when there is no ".".
bool settingsPathBeside(std::wstring_view executable, std::wstring& path);

// The paired launcher's settings file: pairProduct up to and including its
// last ".", followed by "ini". False, with path unchanged, when pairProduct
// is empty or has no ".".
bool pairSettingsFilePath(std::wstring_view pairProduct, std::wstring& path);

}  // namespace zelt
