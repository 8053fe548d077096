#pragma once
// What the console twins write on the standard error in place of a window:
// a message box's text as one line, and the runtime-not-found dialog as a
// few lines that tell what is needed and how to provide it.
#include <string>
#include <string_view>

namespace zelt {

// "<executableName>: <text>" as one line ending with CR LF: every run of line
// breaks inside the text becomes one blank, and the breaks and blanks at its
// end go, so that each message stays one line for scripts and logs.
std::wstring consoleMessageLine(std::wstring_view executableName, std::wstring_view text);

struct RuntimeNotFoundFacts {
    // The executable's file name, e.g. "tool.exe".
    std::wstring_view executableName;
    // The dialog's text for the required runtime, e.g. "... a JRE (version
    // 11 or later) from:".
    std::wstring_view requirement;
    std::wstring_view downloadUrl;
    // The settings file beside the executable, where "JRE Path" goes.
    std::wstring_view settingsFile;
};

// The runtime-not-found dialog as lines of the standard error, each a
// consoleMessageLine: the requirement, the download address, and the two
// ways to point the program at an installed runtime ("JRE Path", JAVA_HOME).
std::wstring runtimeNotFoundText(const RuntimeNotFoundFacts& facts);

}  // namespace zelt
