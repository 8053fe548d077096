#include "pack/exe_settings.h"

#include "config/plain/builtin_settings.h"
#include "config/plain/settings_layers.h"
#include "pack/pack.h"
#include "pack/resource_listing.h"
#include "pack/settings_names.h"

namespace zelt::pack {
namespace {

std::wstring builtInText(std::string_view image) {
    const auto resources = imageResources(image);
    if (!resources.ok()) return {};
    const Resource* settings = findResource(resources.value, settingsType, settingsId);
    return settings != nullptr ? decodeSettingsText(settings->data) : std::wstring();
}

}  // namespace

ExeSettings::ExeSettings(std::string_view image, std::string_view settingsFile)
    : builtIn_(builtInText(image), sameNameBuiltIn), file_(decodeSettingsText(settingsFile), sameNameInFile) {}

std::wstring ExeSettings::read(const SettingKey& key) const {
    if (key.place == SettingPlace::File) return file_.getString(key.section, key.key);
    LayerValues values;
    values.builtIn = builtIn_.findString(key.section, key.key);
    values.file = file_.findString(key.section, key.key);
    values.plusTwin = file_.findString(plusTwin(key.section), key.key);
    return layeredValue(std::move(values)).value;
}

}  // namespace zelt::pack
