#include "exejar/zip_layout.h"

#include "base/plain/little_endian.h"
#include "base/plain/zip_format.h"

namespace zelt::exejar {
namespace {

using namespace zip;

std::string quoted(std::string_view name) {
    std::string text(1, '"');
    text.append(name);
    text.push_back('"');
    return text;
}

// Why the entry has no local header of its own name where the directory
// says (counted from `archiveStart`, before `directoryAt`), "" when it has.
std::string localEntryProblem(std::string_view file, const DirectoryEntry& entry, std::size_t archiveStart,
                              std::size_t directoryAt) {
    const std::uint64_t local = static_cast<std::uint64_t>(archiveStart) + entry.localOffset;
    const bool found = local < directoryAt && fits(file, local, localHeaderSize) &&
                       readLittle(file, local, 4) == localSignature &&
                       readLittle(file, local + 26, 2) == entry.name.size() &&
                       fits(file, local + localHeaderSize, entry.name.size()) &&
                       file.substr(local + localHeaderSize, entry.name.size()) == entry.name;
    if (found) return {};
    return "the entry " + quoted(entry.name) + " has no local header where its central directory says (byte " +
           std::to_string(local) + ")";
}

std::string localEntriesProblem(std::string_view file, const std::vector<DirectoryEntry>& entries,
                                std::size_t archiveStart, std::size_t directoryAt) {
    for (const DirectoryEntry& entry : entries) {
        std::string problem = localEntryProblem(file, entry, archiveStart, directoryAt);
        if (!problem.empty()) return problem;
    }
    return {};
}

// The end record of `jar` when it can be appended, else why not.
Outcome<EndRecord> appendableEnd(std::string_view jar) {
    using Result = Outcome<EndRecord>;
    if (jar.size() < endRecordSize) return Result::failure("it is not a zip archive");
    if (readLittle(jar, 0, 4) != localSignature) {
        return Result::failure("it does not begin with a zip entry (something is in front of it)");
    }
    const std::optional<EndRecord> end = endRecordOf(jar);
    if (!end) return Result::failure("it is not a zip archive: Java finds no zip end record in it");
    if (end->commentLength != 0) {
        return Result::failure("it has a zip archive comment (where signing puts the signature)");
    }
    if (static_cast<std::uint64_t>(end->directoryOffset) + end->directorySize != end->at) {
        return Result::failure("its central directory does not lie right before its end record at the offset it "
                               "records (a Zip64 or otherwise unusual archive)");
    }
    const auto entries = directoryEntries(jar, *end);
    if (!entries.ok()) return Result::failure(entries.problem);
    if (std::string problem = localEntriesProblem(jar, entries.value, 0, end->directoryOffset); !problem.empty()) {
        return Result::failure(problem);
    }
    return Result{*end, {}};
}

}  // namespace

std::optional<EndRecord> endRecordAt(std::string_view file, std::size_t at) {
    if (!fits(file, at, endRecordSize) || readLittle(file, at, 4) != endSignature) return std::nullopt;
    return endRecordIn(file, at, at);
}

std::optional<EndRecord> endRecordOf(std::string_view file) {
    bool unreadable = false;
    return findEndRecord(ByteView(file), unreadable);
}

Outcome<std::vector<DirectoryEntry>> directoryEntries(std::string_view file, const EndRecord& end) {
    using Result = Outcome<std::vector<DirectoryEntry>>;
    if (!end.oneDisk) return Result::failure("it is an archive of several parts");
    if (end.entries == 0xFFFF || end.directorySize == zip64Marker || end.directoryOffset == zip64Marker) {
        return Result::failure("it is a Zip64 archive");
    }
    if (end.directorySize > end.at) return Result::failure("its central directory would begin before the file");
    const std::size_t directoryAt = end.at - end.directorySize;
    Result result;
    std::size_t at = directoryAt;
    while (at < end.at) {
        if (!fits(file, at, centralHeaderSize) || at + centralHeaderSize > end.at || readLittle(file, at, 4) != centralSignature) {
            return Result::failure("its central directory holds something else than entries at byte " +
                                   std::to_string(at));
        }
        const std::size_t nameLength = readLittle(file, at + 28, 2);
        const std::size_t length = centralHeaderSize + nameLength + readLittle(file, at + 30, 2) + readLittle(file, at + 32, 2);
        if (length > end.at - at) {
            return Result::failure("an entry of its central directory runs into its end record");
        }
        DirectoryEntry entry{at, file.substr(at + centralHeaderSize, nameLength), readLittle(file, at + 42, 4)};
        if (entry.localOffset == zip64Marker) {
            return Result::failure("the entry " + quoted(entry.name) + " keeps its offset in a Zip64 field");
        }
        result.value.push_back(entry);
        at += length;
    }
    if (result.value.size() != end.entries) {
        return Result::failure("its end record counts " + std::to_string(end.entries) +
                               " entries, its central directory holds " + std::to_string(result.value.size()));
    }
    return result;
}

std::string appendableJarProblem(std::string_view jar) { return appendableEnd(jar).problem; }

Outcome<std::string> relocatedJar(std::string_view jar, std::uint64_t shift) {
    using Result = Outcome<std::string>;
    const auto appendable = appendableEnd(jar);
    if (!appendable.ok()) return Result::failure(appendable.problem);
    const EndRecord& end = appendable.value;
    // The central directory lies furthest in; a Zip64 marker is no offset.
    if (shift + end.directoryOffset >= zip64Marker) {
        return Result::failure("the executable and the jar together are too large for a zip archive without Zip64");
    }
    // Padding after the end record goes: the record must end the file for
    // the comment that signing reserves to cover the signature.
    Result result{std::string(jar.substr(0, end.end())), {}};
    for (const DirectoryEntry& entry : directoryEntries(jar, end).value) {
        writeLittle(result.value, entry.at + 42, static_cast<std::uint32_t>(entry.localOffset + shift), 4);
    }
    writeLittle(result.value, end.at + 16, static_cast<std::uint32_t>(end.directoryOffset + shift), 4);
    return result;
}

std::string reserveComment(std::string& file, std::uint64_t count) {
    if (file.size() < endRecordSize || !endRecordAt(file, file.size() - endRecordSize)) {
        return "it does not end with a zip end record";
    }
    if (count > longestComment) {
        return "the signature adds " + std::to_string(count) + " bytes; a zip comment can cover at most " +
               std::to_string(longestComment);
    }
    writeLittle(file, file.size() - endRecordSize + 20, static_cast<std::uint32_t>(count), 2);
    return {};
}

Outcome<EndRecord> archiveEndingFile(std::string_view file) {
    using Result = Outcome<EndRecord>;
    const std::optional<EndRecord> end = endRecordOf(file);
    if (!end) return Result::failure("no zip end record ends the file with its comment");
    if (end->end() != file.size()) {
        return Result::failure("the comment of its zip end record does not cover the last " +
                               std::to_string(file.size() - end->end()) + " bytes of the file");
    }
    const auto entries = directoryEntries(file, *end);
    if (!entries.ok()) return Result::failure(entries.problem);
    const std::size_t directoryAt = end->at - end->directorySize;
    if (end->directoryOffset > directoryAt) {
        return Result::failure("its end record places the central directory at byte " +
                               std::to_string(end->directoryOffset) + ", past where it lies (byte " +
                               std::to_string(directoryAt) + ")");
    }
    if (end->directoryOffset != directoryAt) {
        return Result::failure("the zip offsets count from byte " + std::to_string(directoryAt - end->directoryOffset) +
                               ", not from the file's first byte");
    }
    if (std::string problem = localEntriesProblem(file, entries.value, 0, directoryAt); !problem.empty()) {
        return Result::failure(problem);
    }
    return Result{*end, {}};
}

}  // namespace zelt::exejar
