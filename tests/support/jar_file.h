// Jars for the tests: zip archives whose entries name an application's
// classes for the test runtime (testjvm/README.md, "Jars"), with a manifest
// where a test needs one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelt::test {

struct JarEntry {
    std::string name;
    std::string content;
    bool deflated = false;
    // The local header defers its sizes and CRC to a data descriptor after
    // the data (flag bit 3), as streaming writers do.
    bool descriptor = false;
};

// The bytes of a zip archive of those entries, in order, every offset it
// records counted from `offsetBase` bytes before its first byte (the size of
// an executable it is to be appended to, or 0).
std::string jarWith(const std::vector<JarEntry>& entries, std::uint32_t offsetBase = 0);

// The bytes of a zip archive holding an empty stored entry for each name,
// e.g. "com/example/Main.class".
std::string jarWithEntries(const std::vector<std::string>& names);

// A jar whose deflated manifest has those lines (CR LF after each), with an
// empty entry for each class name.
std::string jarWithManifest(const std::vector<std::string>& manifestLines, const std::vector<std::string>& classes);

}  // namespace zelt::test
