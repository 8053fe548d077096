#pragma once
// A Java runtime for another system where the launcher looks for one: a
// Linux or macOS runtime (most often a jlink image made on the build
// machine) copied in as the application's own. It holds no jvm.dll, and
// saying only that would leave its owner looking for a runtime that is
// there. Plain: the caller tests the paths and reads the release file.
#include <optional>
#include <string>
#include <string_view>

#include "jre/plain/jvm_library_choice.h"

namespace zelt {

struct ForeignRuntime {
    std::wstring home;      // ends with "\"
    std::wstring system;    // "Linux", "macOS", or what its release file names
    std::wstring evidence;  // "lib\server\libjvm.so", or the release file's line
};

// The runtime in home (ending with "\") when it is built for another system
// than Windows: it holds the JVM library of Linux or macOS, or its release
// file (releaseText, empty when there is none) names another OS_NAME.
// Nothing for a runtime for Windows or a folder without a runtime.
std::optional<ForeignRuntime> foreignRuntimeIn(std::wstring_view home, const PathExistsTest& exists,
                                               std::string_view releaseText);

// "    Built for Linux, not for Windows (lib\server\libjvm.so)", for the
// start-up report.
std::wstring foreignRuntimeLine(const ForeignRuntime& runtime);

}  // namespace zelt
