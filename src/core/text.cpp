#include "core/text.h"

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

std::wstring withTrailingBackslash(std::wstring text) {
    if (text.empty() || text.back() != L'\\') text.push_back(L'\\');
    return text;
}

std::wstring cutAtLastBackslash(std::wstring_view text) {
    const size_t pos = text.rfind(L'\\');
    return std::wstring(pos == std::wstring_view::npos ? text : text.substr(0, pos));
}

std::wstring replacedAll(std::wstring text, wchar_t from, wchar_t to) {
    for (wchar_t& c : text) {
        if (c == from) c = to;
    }
    return text;
}

std::wstring folderOf(std::wstring_view path) {
    const size_t pos = path.rfind(L'\\');
    return pos == std::wstring_view::npos ? std::wstring() : std::wstring(path.substr(0, pos + 1));
}

bool isAbsolutePath(std::wstring_view path) {
    return path.size() >= 2 && ((path[0] == L'\\' && path[1] == L'\\') || path[1] == L':');
}

std::wstring resolveDotSegments(std::wstring_view path) {
    const std::wstring slashed = replacedAll(std::wstring(path), L'/', L'\\');
    std::vector<std::wstring_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = slashed.find(L'\\', start);
        parts.push_back(std::wstring_view(slashed).substr(start, end == std::wstring::npos ? end : end - start));
        if (end == std::wstring::npos) break;
        start = end + 1;
    }
    // The parts that ".." cannot remove: "C:", or "", "", server, share.
    const std::size_t rootParts = slashed.compare(0, 2, L"\\\\") == 0 ? std::min<std::size_t>(4, parts.size()) : 1;
    std::vector<std::wstring_view> kept(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(rootParts));
    for (std::size_t i = rootParts; i < parts.size(); ++i) {
        if (parts[i] == L".") continue;
        if (parts[i] == L"..") {
            if (kept.size() > rootParts) kept.pop_back();
            continue;
        }
        kept.push_back(parts[i]);
    }
    while (kept.size() > rootParts && kept.back().empty()) kept.pop_back();
    std::wstring resolved;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) resolved += L'\\';
        resolved += kept[i];
    }
    if (kept.size() == 1) resolved += L'\\';
    return resolved;
}

}  // namespace zelt
