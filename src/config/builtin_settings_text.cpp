#include "config/builtin_settings_text.h"

#include "config/plain/builtin_settings.h"
#include "resource_ids.h"
#include "win/resource_data.h"

namespace zelt {

std::wstring builtInSettingsText() { return decodeSettingsText(resourceData(IDR_BUILTIN_SETTINGS, RT_ZELT_SETTINGS)); }

}  // namespace zelt
