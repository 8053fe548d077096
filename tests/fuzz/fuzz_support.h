#pragma once
// What the fuzz targets share: reading the fuzzer's bytes as text, cutting it
// into the several texts a function takes, and stopping loudly when an
// invariant fails (assert would vanish in an optimised build).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace zelt::fuzz {

// Each byte below 0xF0 is one character, so the ASCII seeds read as they are
// written; a byte from 0xF0 up takes the next two bytes as one UTF-16 code
// unit (little-endian), so that every unit, lone surrogates included, can
// appear as on Windows.
inline std::wstring wideText(const std::uint8_t* data, std::size_t size) {
    std::wstring text;
    text.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] < 0xF0 || i + 2 >= size) {
            text.push_back(static_cast<wchar_t>(data[i]));
        } else {
            text.push_back(static_cast<wchar_t>(data[i + 1] | (data[i + 2] << 8)));
            i += 2;
        }
    }
    return text;
}

// The text cut at line feeds into exactly count fields; the last one keeps
// the rest, line feeds included, and missing fields are empty.
inline std::vector<std::wstring> fields(std::wstring_view text, std::size_t count) {
    std::vector<std::wstring> result;
    while (result.size() + 1 < count) {
        const std::size_t end = text.find(L'\n');
        if (end == std::wstring_view::npos) break;
        result.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    result.emplace_back(text);
    result.resize(count);
    return result;
}

inline void check(bool condition, const char* invariant) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", invariant);
    std::abort();
}

// The pieces joined with separator between them.
inline std::wstring joined(const std::vector<std::wstring>& pieces, std::wstring_view separator) {
    std::wstring text;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) text += separator;
        text += pieces[i];
    }
    return text;
}

}  // namespace zelt::fuzz
