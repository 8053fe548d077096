#include "config/layered_settings.h"

namespace zelt {

std::wstring LayeredSettings::getString(std::wstring_view section, std::wstring_view key) const {
    std::wstring builtIn = BuiltInSettings::getString(section, key);
    const std::wstring fileValue = fileString(section, key);
    if (!fileValue.empty()) return fileValue;
    // The file is in memory: a "+" section that is missing costs one search.
    const std::wstring plusValue = fileString(std::wstring(section) + L"+", key);
    return layerValues(std::move(builtIn), fileValue, plusValue);
}

int LayeredSettings::writeString(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
    return SettingsFile::writeString(section, key, value);
}

}  // namespace zelt
