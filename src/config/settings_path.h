#pragma once
#include <string>
#include <string_view>

namespace zelt {

// The settings file of an executable: its path up to and including the last
// "." (of the whole path, not only of the file name), followed by "ini". False,
// with path unchanged, when there is no ".".
bool settingsPathBeside(std::wstring_view executable, std::wstring& path);

}  // namespace zelt
