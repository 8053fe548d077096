#include "config/layered_settings.h"

namespace zelt {

std::wstring LayeredSettings::getString(std::wstring_view section, std::wstring_view key) const {
    std::wstring builtIn = builtIn_.getString(section, key);
    const std::wstring fileValue = file_.getString(section, key);
    if (!fileValue.empty()) return fileValue;
    // The file is in memory: a "+" section that is missing costs one search.
    const std::wstring plusValue = file_.getString(plusTwin(section), key);
    return layerValues(std::move(builtIn), fileValue, plusValue);
}

std::wstring LayeredSettings::read(const SettingKey& key) const {
    if (key.place == SettingPlace::File) return file_.getString(key.section, key.key);
    return getString(key.section, key.key);
}

}  // namespace zelt
