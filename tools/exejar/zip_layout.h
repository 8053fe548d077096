#pragma once
// The zip archive at the end of an executable: the jar as it is appended, and
// the file once signed. Every function reads only inside the bytes it is
// given, whatever they hold.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/zip_format.h"
#include "outcome.h"

namespace zelt::exejar {

using zip::endRecordSize;
using zip::longestComment;

struct EndRecord {
    std::size_t at = 0;  // where the record begins in the file
    std::uint16_t entries = 0;
    std::uint32_t directorySize = 0;
    std::uint32_t directoryOffset = 0;
    std::uint16_t commentLength = 0;
};

struct DirectoryEntry {
    std::size_t at = 0;  // where the entry's central directory header begins
    std::string_view name;
    std::uint32_t localOffset = 0;
};

// The end record that begins at byte `at`, or nothing when none does.
std::optional<EndRecord> endRecordAt(std::string_view file, std::size_t at);

// The end record that strict readers take: the last one in the file whose
// comment ends exactly at the file's end.
std::optional<EndRecord> endRecordEndingFile(std::string_view file);

// The entries of the central directory that lies right before `end`, in
// order; a problem when that directory cannot be walked to its end with the
// count that `end` records, or when it needs Zip64.
Outcome<std::vector<DirectoryEntry>> directoryEntries(std::string_view file, const EndRecord& end);

// Why `jar` cannot be appended whole to an executable, "" when it can: it
// must begin with a local entry and end with its end record (no archive
// comment), have its central directory right before that record at the
// offset it records, and have a local entry of the same name wherever its
// directory says. The build checks the first three before it runs this tool.
std::string appendableJarProblem(std::string_view jar);

// `jar` with every offset it records moved on by `shift`: the archive as it
// reads once appended to an executable of `shift` bytes, with its offsets
// counted from the executable's first byte (as a self-extracting archive
// has them). A problem when the jar cannot be appended or the offsets would
// not fit into 32 bits.
Outcome<std::string> relocatedJar(std::string_view jar, std::uint64_t shift);

// Sets the comment length of the end record that ends `file` to `count`, so
// that once `count` bytes (the padding and certificate table of a signature)
// are added, the record and its "comment" end at the file's end. Returns the
// problem, "" when done.
std::string reserveComment(std::string& file, std::uint64_t count);

// How the archive at the end of a finished executable reads: its end record
// and comment end the file, its central directory lies right before that
// record, and every offset counts from the file's first byte. A problem
// when any of that does not hold.
Outcome<EndRecord> archiveEndingFile(std::string_view file);

}  // namespace zelt::exejar
