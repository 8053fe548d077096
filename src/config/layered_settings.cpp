#include "config/layered_settings.h"

#include "config/plain/settings_layers.h"

namespace zelt {

std::wstring LayeredSettings::getString(std::wstring_view section, std::wstring_view key) const {
    LayerValues values;
    values.builtIn = builtIn_.find(section, key);
    values.file = file_.findString(section, key);
    // The file is in memory: a "+" section that is missing costs one search,
    // and none when the file's own value wins anyway.
    if (!values.file || values.file->empty()) values.plusTwin = file_.findString(plusTwin(section), key);
    return layeredValue(std::move(values)).value;
}

std::wstring LayeredSettings::read(const SettingKey& key) const {
    if (key.place == SettingPlace::File) return file_.getString(key.section, key.key);
    return getString(key.section, key.key);
}

}  // namespace zelt
