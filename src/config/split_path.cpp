#include "config/split_path.h"

#include "config/lists.h"

namespace zelt {

namespace {

constexpr std::wstring_view longPathPrefix = L"\\\\?\\";
constexpr std::wstring_view longUncPrefix = L"\\\\?\\UNC\\";

// The long-path prefix of path, or nothing.
std::wstring_view longPrefixOf(std::wstring_view path) {
    if (path.starts_with(longUncPrefix)) return longUncPrefix;
    if (path.starts_with(longPathPrefix)) return longPathPrefix;
    return {};
}

}  // namespace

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
