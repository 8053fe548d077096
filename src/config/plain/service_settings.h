#pragma once
// The "Service" section with its defaults, read the same way wherever a
// service is registered: by the launcher's --install-service and by the
// installer that zelt-pack builds, so that both make the same service.
#include <functional>
#include <string>
#include <string_view>

#include "config/plain/launch_plan.h"
#include "config/plain/settings_schema.h"

namespace zelt {

// A key's value as the launcher reads it (its layered view); "" when unset.
using SettingReader = std::function<std::wstring(const SettingKey&)>;

// The service of the executable (a path or a file name) whose settings
// `read` reads.
ServiceSettings readServiceSettings(const SettingReader& read, std::wstring_view executable);

// The Application event log's key of a source, under HKEY_LOCAL_MACHINE.
std::wstring eventSourceKey(std::wstring_view source);

}  // namespace zelt
