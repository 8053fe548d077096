#pragma once
// Small text helpers shared by every layer. They include no Windows header
// and behave the same on every platform, so that the native sanitizer build
// and the Windows build agree.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelt {

using TextList = std::vector<std::wstring>;

// The characters Windows classifies as white space (C1_SPACE), independent of
// the C library's locale.
bool isWideSpace(wchar_t c);

// Removes isWideSpace characters from both ends.
std::wstring trimWideSpace(std::wstring_view text);

// ASCII-only case-insensitive equality: the switch words of the settings are
// plain ASCII, and a locale must not change how they compare.
bool equalsIgnoringCase(std::wstring_view a, std::wstring_view b);

// The text with every `from` replaced by `to` (class names: "." and "/").
std::wstring replacedAll(std::wstring text, wchar_t from, wchar_t to);

// One line of a text, and the offset where the line after it begins (the
// text's size when none does).
struct TextLine {
    std::wstring_view text;
    std::size_t next = 0;
};

// The lines of a text as the Windows profile API reads a file: CR LF, a lone
// CR and a lone LF each end one line, and the piece after the last line end
// is a line only when it is not empty. The first is line 1, every line end
// counted.
std::vector<TextLine> textLines(std::wstring_view text);

// A whole decimal number in the 32-bit signed range, with an optional "-";
// nothing for any other text (blanks, "+", a fraction, an overflow).
std::optional<std::int32_t> parseInt32(std::wstring_view text);

}  // namespace zelt
