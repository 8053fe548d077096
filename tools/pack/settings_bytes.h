#pragma once
// Built-in settings as packing writes them: the bytes of an INI file, UTF-8
// (with or without its mark) or UTF-16 LE after its mark.
#include <optional>
#include <string>
#include <string_view>

#include "config/plain/settings_schema.h"

namespace zelt::pack {

inline constexpr std::string_view utf16Mark = "\xFF\xFE";
inline constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

// `settings` with every line ending in CR LF: a lone LF (a file saved on
// Linux or macOS) and a lone CR each become one, in the settings' own
// encoding; every other byte stays, an odd last byte of UTF-16 too.
std::string withCrLfLineEnds(std::string_view settings);

// Whether built-in settings (their bytes) name `key`, whatever its value.
bool namesKey(std::string_view builtIn, const SettingKey& key);

// `builtIn` (none when the exe has none) with `key`=`value` first in its
// section, unless they name the key: what packing adds for the application,
// which keeps what its own settings decide. They keep their encoding and
// every other byte but their line ends, CR LF throughout (withCrLfLineEnds).
std::string withEntryUnlessNamed(const std::optional<std::string>& builtIn, const SettingKey& key,
                                 std::wstring_view value);

}  // namespace zelt::pack
