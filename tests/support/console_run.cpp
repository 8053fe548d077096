#include "console_run.h"

#include <gtest/gtest.h>

#include <chrono>

#include "text_convert.h"

namespace zelt::test {

Process startInConsole(const JavaApp& app, const ConsoleRunOptions& options) {
    const AppFolder& folder = app.folder();
    folder.writeFile(L"probe.input", options.input);
    std::wstring command = L"\"" + (options.exe.empty() ? folder.exePath() : options.exe) + L"\"";
    if (!options.arguments.empty()) command += L" " + options.arguments;
    LaunchOptions launch{.arguments = options.mode + L" \"" + folder.path(L"probe") + L"\" \"" +
                                      folder.path(L"probe.input") + L"\" " + options.event};
    launch.setEnvironment = {{L"ZELT_PROBE_COMMAND", command}, {L"ZELT_TESTJVM_REPORT", app.reportPath()}};
    launch.setEnvironment.insert(launch.setEnvironment.end(), options.setEnvironment.begin(),
                                 options.setEnvironment.end());
    launch.removeEnvironment = {L"JAVA_HOME"};
    launch.workingDirectory = folder.folder();
    return Process::start(consoleProbe(), launch);
}

ConsoleRun runInConsole(const JavaApp& app, const ConsoleRunOptions& options) {
    Process probe = startInConsole(app, options);
    EXPECT_EQ(probe.waitForExit(std::chrono::seconds(90)), 0u)
        << "the probe could not run " << toUtf8(app.folder().exePath()) << ", or it did not end";
    return consoleRunOutcome(app);
}

ConsoleRun consoleRunOutcome(const JavaApp& app) {
    const AppFolder& folder = app.folder();
    ConsoleRun outcome;
    outcome.exitCode = static_cast<std::uint32_t>(std::stoul(folder.readFile(L"probe.exit").value_or("0")));
    outcome.out = folder.readFile(L"probe.out").value_or("");
    outcome.err = folder.readFile(L"probe.err").value_or("");
    outcome.screen = folder.readFile(L"probe.screen").value_or("");
    return outcome;
}

}  // namespace zelt::test
