#pragma once
#include "config/plain/builtin_settings.h"
#include "config/plain/settings_schema.h"
#include "config/settings_file.h"

namespace zelt {

// The settings file over the built-in layer: a key with a non-empty value in
// the file wins; otherwise the built-in value stays, extended by the value of
// the same key in the section's "+" twin of the file. Writes go to the file.
class LayeredSettings : public SettingsSource {
public:
    LayeredSettings(std::wstring path, std::wstring_view builtInText) : file_(std::move(path)), builtIn_(builtInText) {}

    // The file alone, as written: for the keys that never come from the
    // built-in layer or a "+" section.
    const SettingsFile& file() const { return file_; }

    std::uint32_t readSignature(unsigned char (&signature)[4]) const override { return file_.readSignature(signature); }
    std::wstring getString(std::wstring_view section, std::wstring_view key) const override;
    // The key where the launcher reads it: through the layered view, or
    // from the file alone.
    std::wstring read(const SettingKey& key) const;
    bool readSwitch(const SettingKey& key) const { return isSwitchOn(key, read(key)); }
    TextList sectionNames() const override { return file_.sectionNames(); }
    int writeString(std::wstring_view section, std::wstring_view key, std::wstring_view value) override {
        return file_.writeString(section, key, value);
    }
    bool removeStore() override { return file_.removeStore(); }

private:
    SettingsFile file_;
    BuiltInSettings builtIn_;
};

}  // namespace zelt
