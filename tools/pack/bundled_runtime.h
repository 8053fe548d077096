#pragma once
// A Java runtime that the application ships in its own folder: a jlink image
// made with a Windows JDK's jmods, copied beside the exe as "runtime" and
// named by "JRE Path" in the built-in settings, so that the application never
// depends on what the user installed. What a prepared folder holds is read
// here, before it ships: a runtime for Linux, for the other processor or of a
// version the settings keep out would otherwise show only on the user's
// machine.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/plain/java_version.h"
#include "config/plain/jvm_type.h"
#include "jre/plain/foreign_runtime.h"

namespace zelt::pack {

// The folder of the application folder that the runtime is copied into, as
// "JRE Path" names it.
inline constexpr std::string_view bundledRuntimeFolder = "runtime";

// What a runtime folder holds, as the launcher will find it.
struct RuntimeContents {
    std::wstring jvmLibrary;                // "bin\server\jvm.dll", empty when it holds none
    std::optional<std::uint16_t> machine;   // the library's PE machine, when it is a PE image
    std::optional<ForeignRuntime> foreign;  // a runtime for Linux or macOS
    bool hasReleaseFile = false;
    std::optional<JavaVersion> version;     // JAVA_VERSION of its release file
    std::string versionText;                // as the file writes it ("17.0.9")
};

// The contents of the runtime folder at `folder` (UTF-8), the JVM library
// chosen as the launcher chooses it for `type`.
RuntimeContents runtimeContents(const std::string& folder, JvmType type);

// Why the runtime with these contents cannot serve an exe that takes a JVM
// library of one of `machines` (PE machine numbers), "" when it can: it is
// for another system, holds no JVM library, one for another processor, or no
// release file that names its version. The runtime is named `shown`.
std::string runtimeProblem(const RuntimeContents& contents, const std::vector<std::uint16_t>& machines,
                           const std::string& shown);

// "x64", "x86", "ARM64", or the number in hex.
std::string machineName(std::uint16_t machine);

// The other processor of a 32/64-bit pair: x86 for x64 and x64 for x86;
// nothing for any other.
std::optional<std::uint16_t> pairMachine(std::uint16_t machine);

// Copies the runtime folder `from` to `appFolder`/runtime, replacing what is
// there, through a folder beside it renamed into place once whole: the
// problem, "" when there is none. A runtime that is already that folder
// stays as it is.
std::string copyBundledRuntime(const std::string& from, const std::string& appFolder);

// Whether built-in settings (their bytes) name "JRE Path", whatever its value.
bool namesJrePath(std::string_view builtIn);

// The built-in settings of an exe with a bundled runtime: `builtIn` (none
// when the exe has none) with "JRE Path=runtime" unless they name the key,
// in their own encoding, every line ending with CR LF.
std::string builtInSettingsForRuntime(const std::optional<std::string>& builtIn);

}  // namespace zelt::pack
