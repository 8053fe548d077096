#include "win/directory_search.h"

#include <windows.h>

#include "base/plain/path.h"
#include "win/unique_handle.h"

namespace zelt {

bool entryExists(const std::wstring& path) {
    if (path.empty()) return false;
    WIN32_FIND_DATAW data;
    const FindHandle search(FindFirstFileW(path.c_str(), &data));
    return search.valid();
}

bool pathExists(const std::wstring& path) { return isAbsolutePath(path) && entryExists(path); }

TextList matchingNames(const std::wstring& pattern) {
    TextList names;
    WIN32_FIND_DATAW match;
    const FindHandle search(FindFirstFileW(pattern.c_str(), &match));
    if (!search) return names;
    do {
        names.emplace_back(match.cFileName);
    } while (FindNextFileW(search.get(), &match));
    return names;
}

}  // namespace zelt
