#pragma once
// The settings an application's exe will run with, read from outside it:
// the built-in settings in its resources under the settings file beside it,
// each key through the launcher's own layered view.
#include <string>
#include <string_view>

#include "config/plain/profile_text.h"
#include "config/plain/settings_schema.h"

namespace zelt::pack {

class ExeSettings {
public:
    // image: the exe's bytes; settingsFile: the bytes of the file beside it
    // ("" when there is none). An exe without built-in settings has none.
    ExeSettings(std::string_view image, std::string_view settingsFile);

    // The key's value as the launcher reads it; "" when unset.
    std::wstring read(const SettingKey& key) const;

private:
    ProfileText builtIn_;
    ProfileText file_;
};

}  // namespace zelt::pack
