#pragma once
// A jar's manifest ("META-INF/MANIFEST.MF") as the Java runtime reads its
// main section: "Name: value" lines ending in CR LF, LF or CR, a line that
// begins with one space continuing the one before (writers wrap at 72
// bytes), the section ending at the first empty line.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/plain/zip_archive.h"

namespace zelt {

inline constexpr std::string_view manifestEntryName = "META-INF/MANIFEST.MF";

struct ManifestAttributes {
    // In the order they stand, names and values as UTF-8 bytes.
    std::vector<std::pair<std::string, std::string>> attributes;

    // The value of the attribute whose name matches in any ASCII case, as
    // Java compares them; nothing when it is missing.
    std::optional<std::string> value(std::string_view name) const;
};

// The main section's attributes; nothing when a line of it is no
// "Name: value" (the runtime calls such a jar corrupt).
std::optional<ManifestAttributes> readMainAttributes(std::string_view manifest);

// What a jar says about how it is started.
enum class JarManifestOutcome {
    Read,
    NoManifest,  // the jar has no manifest entry
    Unreadable,  // the archive or its manifest cannot be read: see `problem`
    Malformed,   // the manifest is no manifest
};

struct JarManifest {
    JarManifestOutcome outcome = JarManifestOutcome::Read;
    ZipProblem problem = ZipProblem::None;
    ManifestAttributes main;
};

JarManifest readJarManifest(const ByteSource& jar);

}  // namespace zelt
