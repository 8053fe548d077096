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

#include "base/plain/zip_end_record.h"
#include "base/plain/zip_format.h"
#include "common/outcome.h"

namespace zelt::exejar {

using tools::Outcome;

using zip::endRecordSize;
using zip::longestComment;

using zip::EndRecord;

struct DirectoryEntry {
    std::size_t at = 0;  // where the entry's central directory header begins
    std::string_view name;
    std::uint32_t localOffset = 0;
};

// The end record that begins at byte `at`, or nothing when none does.
std::optional<EndRecord> endRecordAt(std::string_view file, std::size_t at);

// The end record that Java reads in `file` (zip_end_record.h).
std::optional<EndRecord> endRecordOf(std::string_view file);

// The entries of the central directory that lies right before `end`, in
// order; a problem when that directory cannot be walked to its end with the
// count that `end` records, or when it needs Zip64.
Outcome<std::vector<DirectoryEntry>> directoryEntries(std::string_view file, const EndRecord& end);

// Why `jar` cannot be appended to an executable, "" when it can: it must
// begin with a local entry, have an end record that Java reads without an
// archive comment, its central directory right before that record at the
// offset it records, and a local entry of the same name wherever its
// directory says. Bytes padded after the record are no part of the archive.
// The build checks some of it early (cmake/ZeltJar.cmake).
std::string appendableJarProblem(std::string_view jar);

// `jar` up to its end record, with every offset it records moved on by
// `shift`: the archive as it reads once appended to an executable of `shift`
// bytes, with its offsets counted from the executable's first byte (as a
// self-extracting archive has them), and its end record ending it, as
// signing needs (reserveComment). A problem when the jar cannot be appended or the offsets would
// not fit into 32 bits.
Outcome<std::string> relocatedJar(std::string_view jar, std::uint64_t shift);

// Sets the comment length of the end record that ends `file` to `count`, so
// that once `count` bytes (the padding and certificate table of a signature)
// are added, the record and its "comment" end at the file's end. Returns the
// problem, "" when done.
std::string reserveComment(std::string& file, std::uint64_t count);

// How the archive at the end of a finished executable reads: the end record
// that Java reads and its comment end the file (so that stricter readers
// take the same one), its central directory lies right before that
// record, and every offset counts from the file's first byte. A problem
// when any of that does not hold.
Outcome<EndRecord> archiveEndingFile(std::string_view file);

}  // namespace zelt::exejar
