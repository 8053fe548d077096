#include "base/plain/path.h"

#include <algorithm>
#include <vector>

#include "base/plain/lists.h"

namespace zelt {

namespace {

constexpr std::wstring_view longUncPrefix = L"\\\\?\\UNC\\";

// The long-path prefix of path, or nothing.
std::wstring_view longPrefixOf(std::wstring_view path) {
    if (path.starts_with(longUncPrefix)) return longUncPrefix;
    if (path.starts_with(longPathPrefix)) return longPathPrefix;
    return {};
}

}  // namespace

std::wstring withTrailingBackslash(std::wstring text) {
    if (text.empty() || text.back() != L'\\') text.push_back(L'\\');
    return text;
}

std::wstring cutAtLastBackslash(std::wstring_view text) {
    const size_t pos = text.rfind(L'\\');
    return std::wstring(pos == std::wstring_view::npos ? text : text.substr(0, pos));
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

bool isUncPath(std::wstring_view path) {
    if (!path.starts_with(L"\\\\")) return false;
    return !path.starts_with(longPathPrefix) || path.starts_with(longUncPrefix);
}

TextList splitPath(std::wstring_view path) {
    const std::wstring_view prefix = longPrefixOf(path);
    std::wstring_view rest = path.substr(prefix.size());

    // The server of a network path is one component with its two backslashes.
    const size_t end = rest.find(L'\\', isUncPath(rest) ? 2 : 0);
    std::wstring first(prefix);
    first += rest.substr(0, end);
    rest = end == std::wstring_view::npos ? std::wstring_view{} : rest.substr(end + 1);

    TextList components;
    splitList(rest, L"\\", components);
    if (!first.empty()) components.insert(components.begin(), std::move(first));
    return components;
}

}  // namespace zelt
