#pragma once
// Reading a zip archive (a jar) as the Java runtime reads it: from its end
// record back to its central directory, with the local offsets counted from
// where that directory shows the archive to begin. So an archive appended to
// an executable is read whether its offsets count from its own first byte
// or from the file's, whether or not a signature follows it inside the end
// record's comment, and with bytes padded after it (zip_end_record.h). Every
// size and count is bounded: hostile bytes give a problem, never a crash or
// an allocation they choose.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/plain/byte_source.h"

namespace zelt {

// Why an archive or an entry cannot be read.
enum class ZipProblem {
    None,
    NotAZip,        // no end record that Java would read
    Unreadable,     // the bytes could not be read
    Corrupt,        // the records contradict each other or the file
    Zip64,          // it needs Zip64, which is not read
    SeveralDisks,   // one part of a spanned archive
    TooLarge,       // beyond the limits below
    Unsupported,    // encrypted, or compressed other than stored or deflated
};

struct ZipEntry {
    std::string name;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t size = 0;
    std::uint64_t localHeader = 0;  // from the file's first byte
};

struct ZipLimits {
    std::uint64_t directoryBytes = 64u << 20;
    // An entry is inflated only up to this size, and only while its output
    // stays within the size its directory records.
    std::uint32_t entryBytes = 16u << 20;
};

class ZipArchive {
public:
    // Reads the central directory; the source must outlive the archive.
    // Empty with `problem` set when it cannot.
    static std::optional<ZipArchive> open(const ByteSource& source, ZipProblem& problem, ZipLimits limits = {});

    const std::vector<ZipEntry>& entries() const { return entries_; }
    // Where the archive's offsets count from in the file.
    std::uint64_t archiveStart() const { return archiveStart_; }
    // The first entry of exactly that name, or null.
    const ZipEntry* find(std::string_view name) const;
    // The entry's content, inflated and its CRC checked; empty with
    // `problem` set when it cannot be read.
    std::optional<std::string> read(const ZipEntry& entry, ZipProblem& problem) const;

private:
    ZipArchive(const ByteSource& source, ZipLimits limits) : source_(&source), limits_(limits) {}
    ZipProblem readDirectory(std::string_view directory, std::uint16_t count);

    const ByteSource* source_;
    ZipLimits limits_;
    std::uint64_t archiveStart_ = 0;
    std::vector<ZipEntry> entries_;
};

}  // namespace zelt
