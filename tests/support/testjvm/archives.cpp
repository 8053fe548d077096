#include "archives.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "base/plain/zip_archive.h"

namespace zelt::testjvm {
namespace {

// Read as Java reads a zip: from its end record, the offsets counted from
// where the central directory shows the archive to begin; an entry counts
// only when its local header is where the directory says.
bool holds(const std::string& bytes, std::string_view entryName)
{
    const ByteView view(bytes);
    ZipProblem problem = ZipProblem::None;
    const std::optional<ZipArchive> archive = ZipArchive::open(view, problem);
    if (!archive) return false;
    const ZipEntry* entry = archive->find(entryName);
    return entry != nullptr && archive->read(*entry, problem).has_value();
}

std::optional<std::string> readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

std::optional<std::string> archiveHoldingClass(std::string_view classPath, std::string_view slashedName)
{
    const std::string entryName = std::string(slashedName) + ".class";
    for (std::size_t start = 0; start < classPath.size();) {
        std::size_t end = std::min(classPath.find(';', start), classPath.size());
        const std::string path(classPath.substr(start, end - start));
        start = end + 1;
        if (path.empty()) continue;
        const std::optional<std::string> bytes = readFile(path);
        if (bytes && holds(*bytes, entryName)) return path;
    }
    return std::nullopt;
}

}  // namespace zelt::testjvm
