#pragma once
// Built-in settings as packing writes them: the bytes of an INI file, UTF-8
// (with or without its mark) or UTF-16 LE after its mark.
#include <string>
#include <string_view>

namespace zelt::pack {

inline constexpr std::string_view utf16Mark = "\xFF\xFE";
inline constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

// `settings` with every line ending in CR LF: a lone LF (a file saved on
// Linux or macOS) and a lone CR each become one, in the settings' own
// encoding; every other byte stays, an odd last byte of UTF-16 too.
std::string withCrLfLineEnds(std::string_view settings);

}  // namespace zelt::pack
