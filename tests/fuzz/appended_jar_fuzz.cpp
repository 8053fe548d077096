// The jar a build appends, from whatever bytes a project hands it: a jar
// that can be appended, padded or not, reads, once appended and moved on by
// the executable's length, with every offset counted from the file's first
// byte, and still does once a signature's bytes follow its reserved comment.
#include <optional>
#include <string>

#include "exejar/executable_jar.h"
#include "exejar/zip_layout.h"
#include "fuzz_support.h"

using namespace zelt::exejar;

namespace {

// Zeros padded after a jar that its end record ends, with entries and no
// other record's signature inside that record, leave the record the one
// Java takes: the jar appends as it did.
void checkPadded(const std::string& bytes, const EndRecord& end, const std::string& relocated, std::size_t exeSize,
                 std::size_t padding) {
    const std::string signature("PK\x05\x06", 4);
    if (end.end() != bytes.size() || end.entries == 0 || bytes.find(signature, end.at + 1) != std::string::npos) return;
    const auto padded = relocatedJar(bytes + std::string(padding, '\0'), exeSize);
    zelt::fuzz::check(padded.ok() && padded.value == relocated, "a padded jar appends as it does without padding");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Readers of a finished file take any bytes.
    archiveEndingFile(bytes);
    checkSignedExe(bytes, true);

    const std::size_t exeSize = size > 0 ? 1 + data[0] * 7 : 1;
    const auto relocated = relocatedJar(bytes, exeSize);
    zelt::fuzz::check(relocated.ok() == appendableJarProblem(bytes).empty(), "relocation takes what can be appended");
    if (!relocated.ok()) return 0;
    const std::optional<EndRecord> end = endRecordOf(bytes);
    zelt::fuzz::check(end && relocated.value.size() == end->end(), "relocation keeps the jar up to its end record");
    checkPadded(bytes, *end, relocated.value, exeSize, size > 2 ? 1 + data[2] : 1);

    std::string file = std::string(exeSize, 'x') + relocated.value;
    const auto appended = archiveEndingFile(file);
    zelt::fuzz::check(appended.ok(), "an appended jar reads with offsets from the file's start");

    const std::size_t signature = size > 1 ? data[1] * 3 : 0;
    zelt::fuzz::check(reserveComment(file, signature).empty(), "an appended jar takes a comment");
    // Zeros cannot form another end record after the real one.
    file.append(signature, '\0');
    const auto signedFile = archiveEndingFile(file);
    zelt::fuzz::check(signedFile.ok() && signedFile.value.at == appended.value.at,
                      "the reserved comment ends the file once the signature is there");
    return 0;
}
