#include "config/plain/settings_path.h"

namespace zelt {

bool settingsPathBeside(std::wstring_view executable, std::wstring& path) {
    const size_t dot = executable.rfind(L'.');
    if (dot == std::wstring_view::npos) return false;
    path = std::wstring(executable.substr(0, dot + 1)) + L"ini";
    return true;
}

bool pairSettingsFilePath(std::wstring_view pairProduct, std::wstring& path) {
    return settingsPathBeside(pairProduct, path);
}

}  // namespace zelt
