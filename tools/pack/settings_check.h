#pragma once
// An application's settings checked while its executable is packed, for the
// traps that would otherwise show only on the user's machine: each finding
// names the file and line it is about.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelt::pack {

struct SettingsFinding {
    std::string file;
    std::size_t line = 0;  // 0: the file as a whole
    bool isError = false;
    std::string text;
};

// One settings file as packing sees it: its name for the findings and its
// bytes (UTF-8, or UTF-16 LE with its mark).
struct SettingsLayer {
    std::string fileName;
    std::string bytes;
};

// A Java runtime bundled with the exe: the folder it is copied from (UTF-8),
// and the processors its JVM library may be built for (the exe's, and its
// pair's, to which the exe hands a runtime of the other processor).
struct BundledRuntime {
    std::string folder;  // "" for none
    std::vector<std::uint16_t> machines;
};

struct SettingsCheckInput {
    // Either may be missing (empty fileName); the file's non-empty values
    // win over the built-in ones, as at run time.
    SettingsLayer builtIn;
    SettingsLayer file;
    // The jar appended to the exe ("" for none) and its name.
    std::string jar;
    std::string jarName;
    // The folder the exe will run from, absolute (UTF-8): the jars and
    // folders that "Main Jar" and "Class Path" name there are read too.
    // Empty: they are not read.
    std::string folder;
    // The link of the runtime-not-found dialog that packing sets; "" when
    // the launcher keeps its own (launcherDownloadUrl).
    std::string downloadUrl;
    // Checked whatever `strict` says: a runtime that cannot serve the exe
    // fails the build.
    BundledRuntime runtime;
    // Findings are errors rather than warnings.
    bool strict = false;
};

std::vector<SettingsFinding> checkSettings(const SettingsCheckInput& input);

// The link that the launchers of this build carry.
std::string_view launcherDownloadUrl();

}  // namespace zelt::pack
