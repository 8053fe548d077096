#pragma once
#include "config/builtin_settings.h"
#include "config/settings_file.h"

namespace zelt {

// The settings file over the built-in layer: a key with a non-empty value in
// the file wins; otherwise the built-in value stays, extended by the value of
// the same key in the section's "+" twin of the file.
class LayeredSettings : public SettingsFile, public BuiltInSettings {
public:
    LayeredSettings(std::wstring path, std::wstring_view builtInText)
        : SettingsFile(std::move(path)), BuiltInSettings(builtInText) {}

    std::wstring getString(std::wstring_view section, std::wstring_view key) const override;
    int writeString(std::wstring_view section, std::wstring_view key, std::wstring_view value) override;

    using SettingsFile::readSignature;
    using SettingsFile::removeStore;
    using SettingsFile::sectionNames;
};

}  // namespace zelt
