// Runs a console program the way a command prompt or a script does, through
// the console probe (console_probe.cpp) in a console of its own, and reads
// what came of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "java_app.h"

namespace zelt::test {

struct ConsoleRun {
    std::uint32_t exitCode = 0;
    // The bytes of the standard output and error pipes (mode "pipes"), or
    // of the files they went to (mode "files").
    std::string out;
    std::string err;
    // The console's text, UTF-8, one line per row.
    std::string screen;
};

struct ConsoleRunOptions {
    // "pipes", "files", "console", "ctrl-c" or "alone" (see console_probe.cpp).
    std::wstring mode = L"pipes";
    // After the exe's quoted path.
    std::wstring arguments{};
    // The standard input's bytes (mode "pipes").
    std::string input{};
    // The event whose existence sends the console event.
    std::wstring event = L"-";
    // The program to run; empty for the app's exe.
    std::wstring exe{};
    // Variables for the program, besides the test runtime's.
    std::vector<std::pair<std::wstring, std::wstring>> setEnvironment{};
};

// Runs the exe of `app` (or options.exe) in the app's folder, with the test
// runtime's report going to the app's report and JAVA_HOME removed. Fails
// the test when the probe cannot run it or it does not end within a minute.
ConsoleRun runInConsole(const JavaApp& app, const ConsoleRunOptions& options);

// The parts of runInConsole, for a run whose windows the test answers: the
// probe started, and what it recorded once it has ended.
Process startInConsole(const JavaApp& app, const ConsoleRunOptions& options);
ConsoleRun consoleRunOutcome(const JavaApp& app);

}  // namespace zelt::test
