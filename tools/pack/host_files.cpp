#include "pack/host_files.h"

#include <fstream>
#include <iterator>

#include "base/unicode.h"
#include "pack/host_path.h"

namespace zelt::pack {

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

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream file(pathOf(path), std::ios::binary);
    if (!file) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return std::nullopt;
    return bytes;
}

}  // namespace zelt::pack
