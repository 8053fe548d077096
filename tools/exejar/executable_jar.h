#pragma once
// An executable with a jar appended to it, before and after signing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/outcome.h"

namespace zelt::exejar {

using tools::Outcome;

// `exe` followed by `jar`, the jar's offsets counted from the executable's
// first byte. A problem when `exe` is no PE image or is signed already (a
// jar after the signature would break it), or the jar cannot be appended.
Outcome<std::string> appendJar(std::string_view exe, std::string_view jar);

// How many bytes signing adds to a file of `unsignedSize` bytes when the
// signature is as large as the one of `signedEarlier` (a file signed the
// same way): the padding to the 8-byte boundary where the certificate table
// must begin, and the table.
Outcome<std::uint64_t> signatureGrowth(std::uint64_t unsignedSize, std::string_view signedEarlier);

struct SignedExeCheck {
    std::vector<std::string> problems;
    std::vector<std::string> facts;  // what the check found, for the user to read

    bool ok() const { return problems.empty(); }
};

// Checks a signed executable as the signing step must leave it: its
// certificate table begins at an 8-byte boundary, ends the file and names a
// signer whose certificate may sign code. With `appendedJar`, the archive
// ends the file too (archiveEndingFile): its end record lies before the
// table, and its comment covers the table exactly.
SignedExeCheck checkSignedExe(std::string_view file, bool appendedJar);

}  // namespace zelt::exejar
