#include "pack/settings_bytes.h"

#include <cstdint>

#include "base/plain/little_endian.h"
#include "base/plain/unicode.h"
#include "config/plain/builtin_settings.h"

namespace zelt::pack {

std::string withCrLfLineEnds(std::string_view settings) {
    const std::size_t width = settings.starts_with(utf16Mark) ? 2 : 1;
    const std::string_view crlf = width == 2 ? std::string_view("\r\0\n\0", 4) : std::string_view("\r\n");
    std::size_t at = width == 2 ? utf16Mark.size() : 0;
    std::string written(settings.substr(0, at));
    while (fits(settings, at, width)) {
        const std::uint32_t unit = readLittle(settings, at, width);
        if (unit != '\r' && unit != '\n') {
            written += settings.substr(at, width);
            at += width;
            continue;
        }
        written += crlf;
        const bool pair = unit == '\r' && fits(settings, at + width, width) && readLittle(settings, at + width, width) == '\n';
        at += pair ? 2 * width : width;
    }
    return written + std::string(settings.substr(at));
}

bool namesKey(std::string_view builtIn, const SettingKey& key) {
    return BuiltInSettings(decodeSettingsText(builtIn)).find(key.section, key.key).has_value();
}

std::string withEntryUnlessNamed(const std::optional<std::string>& builtIn, const SettingKey& key,
                                 std::wstring_view value) {
    const std::string bytes = withCrLfLineEnds(builtIn ? std::string_view(*builtIn) : std::string_view());
    if (namesKey(bytes, key)) return bytes;
    // Decoded and encoded again in the same form; text that does not decode
    // (bad UTF-8) comes back as the launcher reads it, U+FFFD.
    const std::wstring text = withLeadingEntry(decodeSettingsText(bytes), key.section, key.key, value);
    if (bytes.starts_with(utf16Mark)) {
        std::string utf16(utf16Mark);
        appendUtf16Le(utf16, std::u16string(text.begin(), text.end()));
        return utf16;
    }
    if (bytes.starts_with(utf8Mark)) return std::string(utf8Mark) + toUtf8(text);
    return toUtf8(text);
}

}  // namespace zelt::pack
