#include "pack/jar_settings.h"

#include "base/plain/little_endian.h"
#include "base/plain/unicode.h"
#include "config/plain/builtin_settings.h"
#include "config/plain/settings_schema.h"
#include "pack/settings_bytes.h"

namespace zelt::pack {

bool namesEmbeddedJar(std::string_view builtIn) {
    return BuiltInSettings(decodeSettingsText(builtIn)).find(embeddedJarSwitch.section, embeddedJarSwitch.key).has_value();
}

std::string builtInSettingsForJar(const std::optional<std::string>& builtIn) {
    const std::string bytes = withCrLfLineEnds(builtIn ? std::string_view(*builtIn) : std::string_view());
    if (namesEmbeddedJar(bytes)) return bytes;
    // Decoded and encoded again in the same form; text that does not decode
    // (bad UTF-8) comes back as the launcher reads it, U+FFFD.
    const std::wstring text =
        withLeadingEntry(decodeSettingsText(bytes), embeddedJarSwitch.section, embeddedJarSwitch.key, L"yes");
    if (bytes.starts_with(utf16Mark)) {
        std::string utf16(utf16Mark);
        appendUtf16Le(utf16, std::u16string(text.begin(), text.end()));
        return utf16;
    }
    if (bytes.starts_with(utf8Mark)) return std::string(utf8Mark) + toUtf8(text);
    return toUtf8(text);
}

}  // namespace zelt::pack
