#include "jar_file.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>

namespace zelt::test {
namespace {

void put(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string deflatedBytes(const std::string& content) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    std::string packed(deflateBound(&stream, static_cast<uLong>(content.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    const int result = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("deflate failed");
    return packed;
}

struct Packed {
    std::string data;
    std::uint32_t crc = 0;
    std::uint16_t method = 0;
    std::uint16_t flags = 0;
};

Packed pack(const JarEntry& entry) {
    Packed packed;
    packed.data = entry.deflated ? deflatedBytes(entry.content) : entry.content;
    packed.crc = entry.content.empty() ? 0
                                       : static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(entry.content.data()),
                                                                          static_cast<uInt>(entry.content.size())));
    packed.method = entry.deflated ? 8 : 0;
    packed.flags = entry.descriptor ? 8 : 0;
    return packed;
}

// The fields both headers have: version needed, flags, method, no time,
// CRC and sizes (zero in a local header that defers them).
void putEntryFields(std::string& bytes, const JarEntry& entry, const Packed& packed, bool deferred) {
    put(bytes, entry.deflated ? 20 : 10, 2);
    put(bytes, packed.flags, 2);
    put(bytes, packed.method, 2);
    put(bytes, 0, 4);
    put(bytes, deferred ? 0 : packed.crc, 4);
    put(bytes, deferred ? 0 : static_cast<std::uint32_t>(packed.data.size()), 4);
    put(bytes, deferred ? 0 : static_cast<std::uint32_t>(entry.content.size()), 4);
}

}  // namespace

std::string jarWith(const std::vector<JarEntry>& entries, std::uint32_t offsetBase) {
    std::string bytes;
    std::string directory;
    for (const JarEntry& entry : entries) {
        const Packed packed = pack(entry);
        const auto offset = static_cast<std::uint32_t>(offsetBase + bytes.size());
        put(bytes, 0x04034b50, 4);
        putEntryFields(bytes, entry, packed, entry.descriptor);
        put(bytes, static_cast<std::uint32_t>(entry.name.size()), 2);
        put(bytes, 0, 2);
        bytes += entry.name;
        bytes += packed.data;
        if (entry.descriptor) {
            put(bytes, 0x08074b50, 4);
            put(bytes, packed.crc, 4);
            put(bytes, static_cast<std::uint32_t>(packed.data.size()), 4);
            put(bytes, static_cast<std::uint32_t>(entry.content.size()), 4);
        }

        put(directory, 0x02014b50, 4);
        put(directory, 20, 2);  // made by
        putEntryFields(directory, entry, packed, false);
        put(directory, static_cast<std::uint32_t>(entry.name.size()), 2);
        put(directory, 0, 2);  // extra
        put(directory, 0, 2);  // comment
        put(directory, 0, 2);  // disk
        put(directory, 0, 2);  // internal attributes
        put(directory, 0, 4);  // external attributes
        put(directory, offset, 4);
        directory += entry.name;
    }
    const auto directoryOffset = static_cast<std::uint32_t>(offsetBase + bytes.size());
    bytes += directory;
    put(bytes, 0x06054b50, 4);
    put(bytes, 0, 2);
    put(bytes, 0, 2);
    put(bytes, static_cast<std::uint32_t>(entries.size()), 2);
    put(bytes, static_cast<std::uint32_t>(entries.size()), 2);
    put(bytes, static_cast<std::uint32_t>(directory.size()), 4);
    put(bytes, directoryOffset, 4);
    put(bytes, 0, 2);
    return bytes;
}

std::string jarWithEntries(const std::vector<std::string>& names) {
    std::vector<JarEntry> entries;
    for (const std::string& name : names) entries.push_back({name, {}});
    return jarWith(entries);
}

std::string jarWithManifest(const std::vector<std::string>& manifestLines, const std::vector<std::string>& classes) {
    std::string manifest;
    for (const std::string& line : manifestLines) manifest += line + "\r\n";
    std::vector<JarEntry> entries{{"META-INF/MANIFEST.MF", manifest, true}};
    for (const std::string& name : classes) entries.push_back({name + ".class", {}});
    return jarWith(entries);
}

}  // namespace zelt::test
