#include "archives.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace zelt::testjvm {
namespace {

constexpr std::uint32_t endSignature = 0x06054b50;
constexpr std::uint32_t centralSignature = 0x02014b50;
constexpr std::uint32_t localSignature = 0x04034b50;
constexpr std::size_t endSize = 22;
constexpr std::size_t centralSize = 46;
constexpr std::size_t localSize = 30;
constexpr std::size_t longestComment = 0xFFFF;

std::uint32_t number(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

bool fits(const std::string& bytes, std::size_t at, std::size_t size)
{
    return at <= bytes.size() && size <= bytes.size() - at;
}

std::optional<std::size_t> findEndRecord(const std::string& bytes)
{
    if (bytes.size() < endSize) return std::nullopt;
    const std::size_t last = bytes.size() - endSize;
    const std::size_t first = last > longestComment ? last - longestComment : 0;
    for (std::size_t at = last + 1; at-- > first;) {
        if (number(bytes, at, 4) == endSignature) return at;
    }
    return std::nullopt;
}

bool holds(const std::string& bytes, std::string_view entryName)
{
    const std::optional<std::size_t> end = findEndRecord(bytes);
    if (!end) return false;
    const std::size_t directorySize = number(bytes, *end + 12, 4);
    const std::size_t directoryOffset = number(bytes, *end + 16, 4);
    if (directorySize > *end || directoryOffset > *end - directorySize) return false;
    const std::size_t directory = *end - directorySize;
    // Where the archive begins in the file: anything in front is skipped.
    const std::size_t archiveStart = directory - directoryOffset;
    for (std::size_t at = directory; fits(bytes, at, centralSize) && number(bytes, at, 4) == centralSignature;) {
        const std::size_t nameLength = number(bytes, at + 28, 2);
        const std::size_t skip = centralSize + nameLength + number(bytes, at + 30, 2) + number(bytes, at + 32, 2);
        if (!fits(bytes, at, skip)) return false;
        if (std::string_view(bytes).substr(at + centralSize, nameLength) == entryName) {
            const std::size_t local = archiveStart + number(bytes, at + 42, 4);
            return fits(bytes, local, localSize + nameLength) && number(bytes, local, 4) == localSignature &&
                   std::string_view(bytes).substr(local + localSize, nameLength) == entryName;
        }
        at += skip;
    }
    return false;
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
