#include "config/layered_settings.h"

namespace zelt {

std::wstring LayeredSettings::getString(std::wstring_view section, std::wstring_view key) const {
    std::wstring builtIn = BuiltInSettings::getString(section, key);
    const std::wstring fileValue = SettingsFile::getString(section, key);
    if (!fileValue.empty()) return fileValue;
    const std::wstring plusSection = std::wstring(section) + L"+";
    return layerValues(std::move(builtIn), fileValue, SettingsFile::getString(plusSection, key));
}

}  // namespace zelt
