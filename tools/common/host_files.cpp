#include "common/host_files.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "common/host_path.h"

namespace zelt::tools {

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream file(pathOf(path), std::ios::binary);
    if (!file) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return std::nullopt;
    return bytes;
}

bool writeFile(const std::string& path, std::string_view bytes) {
    const std::filesystem::path target = pathOf(path);
    std::filesystem::path partial = target;
    partial += ".partial";
    std::error_code ignored;
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The last bytes leave the stream's buffer at close(): a full disk shows only there.
        file.close();
        if (!file) {
            std::filesystem::remove(partial, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, target, error);
    if (!error) return true;
    std::filesystem::remove(partial, ignored);
    return false;
}

}  // namespace zelt::tools
