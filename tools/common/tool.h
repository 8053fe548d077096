#pragma once
// What a tool tells its caller, a build script: a problem on the standard
// error under the tool's name, or its usage, each with its exit code.
#include <string>
#include <vector>

namespace zelt::tools {

inline constexpr int succeeded = 0;
// It could not do what the command line asks.
inline constexpr int failed = 1;
// The command line is none it takes; its usage was shown.
inline constexpr int misused = 2;

struct Tool {
    const char* name;   // "zelt-pack"
    const char* usage;  // lines, each ending with "\n"

    // "name: problem" on the standard error; returns `failed`.
    int fail(const std::string& problem) const;

    // The usage on the standard error; returns `misused`.
    int misuse() const;
};

// What each tool's program defines: its work on the words of its command
// line after the program's name, in UTF-8; returns its exit code. The entry
// point of the program (tool_main.cpp) calls it.
int runTool(std::vector<std::string> arguments);

}  // namespace zelt::tools
