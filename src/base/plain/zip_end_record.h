#pragma once
// Finding a zip archive's end record as the Java runtime finds it, for the
// jar reader and for the tool that appends a jar to an executable alike.
// Inline, so that the tool, built on its own without zlib, shares it.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/plain/byte_source.h"
#include "base/plain/little_endian.h"
#include "base/plain/zip_format.h"

namespace zelt::zip {

struct EndRecord {
    std::uint64_t at = 0;  // where the record begins in the file
    std::uint16_t entries = 0;
    std::uint32_t directorySize = 0;
    std::uint32_t directoryOffset = 0;
    std::uint16_t commentLength = 0;
    bool oneDisk = true;

    // The first byte after the record and its comment.
    std::uint64_t end() const { return at + endRecordSize + commentLength; }
};

// The record whose signature begins at `at` of `bytes`, found at byte
// `fileAt` of the file; `bytes` holds the record's 22 bytes from `at`.
inline EndRecord endRecordIn(std::string_view bytes, std::size_t at, std::uint64_t fileAt) {
    EndRecord end;
    end.at = fileAt;
    end.entries = static_cast<std::uint16_t>(readLittle(bytes, at + 10, 2));
    end.oneDisk = readLittle(bytes, at + 4, 2) == 0 && readLittle(bytes, at + 6, 2) == 0 &&
                  readLittle(bytes, at + 8, 2) == end.entries;
    end.directorySize = readLittle(bytes, at + 12, 4);
    end.directoryOffset = readLittle(bytes, at + 16, 4);
    end.commentLength = static_cast<std::uint16_t>(readLittle(bytes, at + 20, 2));
    return end;
}

inline bool signatureAt(const ByteSource& source, std::uint64_t at, std::uint32_t signature) {
    std::string bytes;
    return source.readInto(at, 4, bytes) && readLittle(bytes, 0, 4) == signature;
}

// Whether a central directory entry stands where `end` places the directory
// and a local header where that shows the archive to begin.
inline bool opensAnArchive(const ByteSource& source, const EndRecord& end) {
    if (end.directorySize > end.at) return false;
    const std::uint64_t directoryAt = end.at - end.directorySize;
    return end.directoryOffset <= directoryAt && signatureAt(source, directoryAt, centralSignature) &&
           signatureAt(source, directoryAt - end.directoryOffset, localSignature);
}

// The end record that Java reads, searched backwards from the file's end
// among the last 64 KB and the record: the first whose comment ends the file
// (a signature after an executable's archive lies inside that comment), or
// whose comment ends before it (bytes some build tools and signing services
// pad a jar with) where the directory and archive it places open as they
// should. Nothing when none does; `unreadable` tells a failed read apart.
inline std::optional<EndRecord> findEndRecord(const ByteSource& source, bool& unreadable) {
    unreadable = false;
    const std::uint64_t size = source.size();
    if (size < endRecordSize) return std::nullopt;
    const std::size_t tailSize = static_cast<std::size_t>(std::min<std::uint64_t>(size, endRecordSize + longestComment));
    const std::uint64_t tailAt = size - tailSize;
    std::string tail;
    if (!source.readInto(tailAt, tailSize, tail)) {
        unreadable = true;
        return std::nullopt;
    }
    for (std::size_t at = tailSize - endRecordSize + 1; at-- > 0;) {
        if (readLittle(tail, at, 4) != endSignature) continue;
        const EndRecord end = endRecordIn(tail, at, tailAt + at);
        if (end.end() == size || (end.end() < size && opensAnArchive(source, end))) return end;
    }
    return std::nullopt;
}

}  // namespace zelt::zip
