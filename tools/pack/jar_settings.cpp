#include "pack/jar_settings.h"

#include "config/plain/settings_schema.h"
#include "pack/settings_bytes.h"

namespace zelt::pack {

bool namesEmbeddedJar(std::string_view builtIn) { return namesKey(builtIn, embeddedJarSwitch); }

std::string builtInSettingsForJar(const std::optional<std::string>& builtIn) {
    return withEntryUnlessNamed(builtIn, embeddedJarSwitch, L"yes");
}

}  // namespace zelt::pack
