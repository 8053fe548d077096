#include "base/plain/text.h"

#include <algorithm>

namespace zelt {

bool isWideSpace(wchar_t c) {
    switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
    case 0x202F: case 0x205F: case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

std::wstring trimWideSpace(std::wstring_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isWideSpace(text[begin])) ++begin;
    while (end > begin && isWideSpace(text[end - 1])) --end;
    return std::wstring(text.substr(begin, end - begin));
}

static wchar_t asciiLower(wchar_t c) {
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool equalsIgnoringCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    }
    return true;
}

std::wstring replacedAll(std::wstring text, wchar_t from, wchar_t to) {
    for (wchar_t& c : text) {
        if (c == from) c = to;
    }
    return text;
}

std::optional<std::int32_t> parseInt32(std::wstring_view text) {
    const bool negative = !text.empty() && text.front() == L'-';
    if (negative) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // One more than the largest positive value fits the negative side.
    const std::int64_t bound = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    std::int64_t value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') return std::nullopt;
        value = value * 10 + (c - L'0');
        if (value > bound) return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::vector<TextLine> textLines(std::wstring_view text) {
    std::vector<TextLine> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find_first_of(L"\r\n", at), text.size());
        std::size_t next = end;
        if (next < text.size()) next += text.compare(next, 2, L"\r\n") == 0 ? 2 : 1;
        lines.push_back(TextLine{text.substr(at, end - at), next});
        at = next;
    }
    return lines;
}

}  // namespace zelt
