#include "jar_file.h"

#include <cstdint>

namespace zelt::test {
namespace {

void put(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The fields every header has alike for an empty stored entry: version 10,
// no flags, stored, no time, CRC 0, sizes 0.
void putEmptyEntryFields(std::string& bytes) {
    put(bytes, 10, 2);
    put(bytes, 0, 2);
    put(bytes, 0, 2);
    put(bytes, 0, 4);
    put(bytes, 0, 4);
    put(bytes, 0, 4);
    put(bytes, 0, 4);
}

}  // namespace

std::string jarWithEntries(const std::vector<std::string>& names) {
    std::string bytes;
    std::string directory;
    for (const std::string& name : names) {
        const auto offset = static_cast<std::uint32_t>(bytes.size());
        put(bytes, 0x04034b50, 4);
        putEmptyEntryFields(bytes);
        put(bytes, static_cast<std::uint32_t>(name.size()), 2);
        put(bytes, 0, 2);
        bytes += name;

        put(directory, 0x02014b50, 4);
        put(directory, 20, 2);  // made by
        putEmptyEntryFields(directory);
        put(directory, static_cast<std::uint32_t>(name.size()), 2);
        put(directory, 0, 2);  // extra
        put(directory, 0, 2);  // comment
        put(directory, 0, 2);  // disk
        put(directory, 0, 2);  // internal attributes
        put(directory, 0, 4);  // external attributes
        put(directory, offset, 4);
        directory += name;
    }
    const auto directoryOffset = static_cast<std::uint32_t>(bytes.size());
    bytes += directory;
    put(bytes, 0x06054b50, 4);
    put(bytes, 0, 2);
    put(bytes, 0, 2);
    put(bytes, static_cast<std::uint32_t>(names.size()), 2);
    put(bytes, static_cast<std::uint32_t>(names.size()), 2);
    put(bytes, static_cast<std::uint32_t>(directory.size()), 4);
    put(bytes, directoryOffset, 4);
    put(bytes, 0, 2);
    return bytes;
}

}  // namespace zelt::test
