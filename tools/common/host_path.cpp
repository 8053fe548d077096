#include "common/host_path.h"

#include "base/plain/unicode.h"

namespace zelt::tools {

// Windows names files in UTF-16, and a narrow path would be read in the
// ANSI code page, which holds few of the names a UTF-8 path can.
std::filesystem::path pathOf(const std::string& utf8) {
#ifdef _WIN32
    return std::filesystem::path(fromUtf8(utf8));
#else
    return std::filesystem::path(utf8);
#endif
}

std::string utf8Of(const std::filesystem::path& path) {
#ifdef _WIN32
    return toUtf8(path.wstring());
#else
    return path.string();
#endif
}

}  // namespace zelt::tools
