#include "config/layered_settings.h"

#include <windows.h>

#include <algorithm>

namespace zelt {

std::wstring LayeredSettings::getString(std::wstring_view section, std::wstring_view key) const {
    std::wstring builtIn = BuiltInSettings::getString(section, key);
    const std::wstring fileValue = SettingsFile::getString(section, key);
    if (!fileValue.empty()) return fileValue;
    const std::wstring plusSection = std::wstring(section) + L"+";
    const std::wstring plusValue = fileHasSection(plusSection) ? SettingsFile::getString(plusSection, key) : L"";
    return layerValues(std::move(builtIn), fileValue, plusValue);
}

int LayeredSettings::writeString(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
    fileSections_.reset();
    return SettingsFile::writeString(section, key, value);
}

bool LayeredSettings::fileHasSection(std::wstring_view name) const {
    if (!fileSections_) fileSections_ = SettingsFile::sectionNames();
    // The profile API matches section names without regard to case.
    return std::any_of(fileSections_->begin(), fileSections_->end(), [&](const std::wstring& section) {
        return CompareStringOrdinal(section.data(), static_cast<int>(section.size()), name.data(),
                                    static_cast<int>(name.size()), TRUE) == CSTR_EQUAL;
    });
}

}  // namespace zelt
