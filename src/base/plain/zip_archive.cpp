#include "base/plain/zip_archive.h"

#include <zlib.h>

#include "base/plain/little_endian.h"
#include "base/plain/zip_end_record.h"
#include "base/plain/zip_format.h"

namespace zelt {
namespace {

using namespace zip;

constexpr std::uint16_t encryptedFlag = 1;
constexpr std::uint16_t stored = 0;
constexpr std::uint16_t deflated = 8;
// Deflate never packs more than this many bytes into one; an entry that
// claims more was not made by a deflater.
constexpr std::uint64_t deflateRatio = 1032;

// The end record Java reads, or nothing with `problem` set.
std::optional<EndRecord> endRecordOf(const ByteSource& source, ZipProblem& problem) {
    bool unreadable = false;
    std::optional<EndRecord> end = findEndRecord(source, unreadable);
    if (!end) problem = unreadable ? ZipProblem::Unreadable : ZipProblem::NotAZip;
    return end;
}

bool inflateInto(std::string_view packed, std::string& content, std::uint32_t size) {
    // One byte more than expected: output beyond the recorded size shows.
    content.assign(std::size_t{size} + 1, '\0');
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(content.data());
    stream.avail_out = static_cast<uInt>(content.size());
    const int result = inflate(&stream, Z_FINISH);
    const bool whole = result == Z_STREAM_END && stream.total_out == size;
    inflateEnd(&stream);
    content.resize(size);
    return whole;
}

}  // namespace

std::optional<ZipArchive> ZipArchive::open(const ByteSource& source, ZipProblem& problem, ZipLimits limits) {
    problem = ZipProblem::None;
    const std::optional<EndRecord> end = endRecordOf(source, problem);
    if (!end) return std::nullopt;
    if (!end->oneDisk) {
        problem = ZipProblem::SeveralDisks;
        return std::nullopt;
    }
    if (end->entries == 0xFFFF || end->directorySize == zip64Marker || end->directoryOffset == zip64Marker) {
        problem = ZipProblem::Zip64;
        return std::nullopt;
    }
    if (end->directorySize > end->at || end->directoryOffset > end->at - end->directorySize) {
        problem = ZipProblem::Corrupt;
        return std::nullopt;
    }
    if (end->directorySize > limits.directoryBytes) {
        problem = ZipProblem::TooLarge;
        return std::nullopt;
    }
    ZipArchive archive(source, limits);
    const std::uint64_t directoryAt = end->at - end->directorySize;
    // Whatever lies in front of the archive (an executable) moves every
    // offset it records by the same amount.
    archive.archiveStart_ = directoryAt - end->directoryOffset;
    std::string directory;
    if (!source.readInto(directoryAt, end->directorySize, directory)) {
        problem = ZipProblem::Unreadable;
        return std::nullopt;
    }
    problem = archive.readDirectory(directory, end->entries);
    if (problem != ZipProblem::None) return std::nullopt;
    return archive;
}

ZipProblem ZipArchive::readDirectory(std::string_view directory, std::uint16_t count) {
    entries_.reserve(count);
    std::size_t at = 0;
    for (std::uint16_t i = 0; i < count; ++i) {
        if (directory.size() - at < centralHeaderSize || readLittle(directory, at, 4) != centralSignature) {
            return ZipProblem::Corrupt;
        }
        const std::size_t nameLength = readLittle(directory, at + 28, 2);
        const std::size_t length =
            centralHeaderSize + nameLength + readLittle(directory, at + 30, 2) + readLittle(directory, at + 32, 2);
        if (length > directory.size() - at) return ZipProblem::Corrupt;
        ZipEntry entry;
        entry.name.assign(directory.substr(at + centralHeaderSize, nameLength));
        entry.flags = static_cast<std::uint16_t>(readLittle(directory, at + 8, 2));
        entry.method = static_cast<std::uint16_t>(readLittle(directory, at + 10, 2));
        entry.crc = readLittle(directory, at + 16, 4);
        // The central directory has the sizes even when the local header
        // defers them to a data descriptor (flag bit 3).
        entry.compressedSize = readLittle(directory, at + 20, 4);
        entry.size = readLittle(directory, at + 24, 4);
        const std::uint32_t localOffset = readLittle(directory, at + 42, 4);
        if (entry.compressedSize == zip64Marker || entry.size == zip64Marker || localOffset == zip64Marker) {
            return ZipProblem::Zip64;
        }
        entry.localHeader = archiveStart_ + localOffset;
        entries_.push_back(std::move(entry));
        at += length;
    }
    return ZipProblem::None;
}

const ZipEntry* ZipArchive::find(std::string_view name) const {
    for (const ZipEntry& entry : entries_) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

std::optional<std::string> ZipArchive::read(const ZipEntry& entry, ZipProblem& problem) const {
    problem = ZipProblem::None;
    const auto fail = [&problem](ZipProblem why) {
        problem = why;
        return std::nullopt;
    };
    if ((entry.flags & encryptedFlag) != 0 || (entry.method != stored && entry.method != deflated)) {
        return fail(ZipProblem::Unsupported);
    }
    if (entry.size > limits_.entryBytes) return fail(ZipProblem::TooLarge);
    // Deflate's stored blocks add a few bytes per 64 KB; anything far beyond
    // is no deflater's output, and the ratio bounds what little input may
    // claim to become.
    const bool plausible =
        entry.method == stored
            ? entry.compressedSize == entry.size
            : entry.compressedSize <= std::uint64_t{entry.size} + entry.size / 8 + 1024 &&
                  entry.size <= std::uint64_t{entry.compressedSize} * deflateRatio + 64;
    if (!plausible) return fail(ZipProblem::Corrupt);

    std::string header;
    if (!source_->readInto(entry.localHeader, localHeaderSize, header)) return fail(ZipProblem::Corrupt);
    if (readLittle(header, 0, 4) != localSignature) return fail(ZipProblem::Corrupt);
    const std::uint64_t dataAt = entry.localHeader + localHeaderSize + readLittle(header, 26, 2) + readLittle(header, 28, 2);
    std::string packed;
    if (dataAt > source_->size() || !source_->readInto(dataAt, entry.compressedSize, packed)) {
        return fail(ZipProblem::Corrupt);
    }
    std::string content;
    if (entry.method == stored) {
        content = std::move(packed);
    } else if (!inflateInto(packed, content, entry.size)) {
        return fail(ZipProblem::Corrupt);
    }
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(content.data()),
                            static_cast<uInt>(content.size()));
    if (crc != entry.crc) return fail(ZipProblem::Corrupt);
    return content;
}

}  // namespace zelt
