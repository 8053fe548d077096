#include "win/path_exists.h"

#include <windows.h>

#include "win/unique_handle.h"

namespace zelt {

bool entryExists(const std::wstring& path) {
    if (path.empty()) return false;
    WIN32_FIND_DATAW data;
    const FindHandle search(FindFirstFileW(path.c_str(), &data));
    return search.valid();
}

}  // namespace zelt
