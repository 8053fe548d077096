#pragma once
// The version of a runtime found under a vendor key: from the name of its
// version subkey, or from the "release" file that every runtime since Java 8
// carries in its folder.
#include <cstdint>
#include <optional>
#include <string_view>

#include "config/plain/java_version.h"
#include "jre/plain/registry_runtime_keys.h"

namespace zelt {

// The version a subkey name gives (fill 0). A product version of an
// installer names Java 8 as "8.0.392.8"; it becomes 1.8.0.392, the number
// the classic keys use for the same runtime. A product name yields the
// digits it holds ("zulu-17": 17).
JavaVersion versionFromKeyName(std::wstring_view name, VersionNaming naming);

// A release file is a few hundred bytes; anything far larger is none.
inline constexpr std::uint64_t largestReleaseFile = 64 * 1024;

// The value of a key of the text of a "release" file, without the quotes
// around it ("OS_NAME=\"Linux\"" gives Linux); nothing when no line sets it.
std::optional<std::string_view> releaseFileValue(std::string_view text, std::string_view key);

// JAVA_VERSION of the text of a "release" file ("JAVA_VERSION=\"17.0.9\"",
// quotes optional); nothing when the line is missing or holds no number.
std::optional<JavaVersion> releaseFileVersion(std::string_view text);

// The feature release a version names: 8 for 1.8.0_392, 17 for 17.0.9.
int featureRelease(const JavaVersion& version);

}  // namespace zelt
