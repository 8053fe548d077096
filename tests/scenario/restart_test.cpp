// "Restart Exit Code": a program that ends the process with that code is
// started again by its launcher, with the command line, the directory and
// the environment of the user's start, a bounded number of times; the
// restarted launcher waits for the old one, so single instance and the pair
// hand-over work through a restart.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness.h"
#include "java_app.h"

namespace zelt::test {
namespace {

constexpr std::uint32_t restartCode = 7;
constexpr wchar_t javaSoftJre[] = L"Software\\JavaSoft\\JRE";
// Keeps each run alive a moment after main, so that the test can watch the
// process and send it second starts.
constexpr std::string_view lingers = " -Dzelt.test.lingerMs=1500";

// The processes of a launch as the test saw them, in the order they started.
struct Launch {
    std::vector<DWORD> ids;
    std::vector<std::optional<std::uint32_t>> exitCodes;
};

// Watches every process of the launch's job until all have ended, taking
// each one's exit code.
Launch watchUntilAllEnd(const Process& first) {
    Launch launch;
    std::vector<HANDLE> handles;
    waitUntil([&] {
        for (const DWORD id : first.processIds()) {
            if (std::find(launch.ids.begin(), launch.ids.end(), id) != launch.ids.end()) continue;
            launch.ids.push_back(id);
            handles.push_back(id == first.id() ? nullptr
                                               : OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
        }
        return first.processIds().empty();
    }, std::chrono::seconds(60));
    for (std::size_t i = 0; i < handles.size(); ++i) {
        DWORD code = 0;
        if (i == 0) {
            launch.exitCodes.push_back(first.waitForExit());
        } else if (handles[i] != nullptr && GetExitCodeProcess(handles[i], &code) && code != STILL_ACTIVE) {
            launch.exitCodes.push_back(code);
        } else {
            launch.exitCodes.push_back(std::nullopt);
        }
        if (handles[i] != nullptr) CloseHandle(handles[i]);
    }
    return launch;
}

class RestartTest : public ::testing::Test {
protected:
    RestartTest() {
        app.installRuntime(L"rt");
        app.folder().writeFile(L"app.jar", "PK");
        app.folder().makeFolder(L"elsewhere");
    }

    // The program exits with the restart code; with `once` only on its first
    // run, returning from main on the next.
    void writeIni(bool once, std::string_view application = {}, std::string_view vmParameters = {}) const {
        std::string parameters = "-Dzelt.test.exitCode=" + std::to_string(restartCode);
        if (once) parameters += " -Dzelt.test.exitOnce=" + toUtf8(app.folder().path(L"once.flag"));
        app.folder().writeIni("[Java Runtime Environment]\r\nJRE Path=rt\r\nMain Class=zelt.test.ExitCode\r\n"
                              "Virtual Machine Parameters=" + parameters + std::string(vmParameters) +
                              "\r\n[Class Path]\r\nClass Path=app.jar\r\n[Application]\r\nRestart Exit Code=" +
                              std::to_string(restartCode) + "\r\n" + std::string(application) + "\r\n");
    }

    LaunchOptions options() const {
        return {.arguments = L"a \"b c\"",
                .removeEnvironment = {L"JAVA_HOME"},
                .workingDirectory = app.folder().path(L"elsewhere")};
    }

    std::size_t runs() const { return app.report().values("main.class").size(); }

    JavaApp app;
};

TEST_F(RestartTest, TheProgramRunsAgainAsTheUserStartedItAndTheLaunchEndsWithZero) {
    writeIni(true, {}, lingers);
    // Each start rewrites the report: what is left is the restart's.
    const std::wstring startupReport = app.folder().path(L"startup-report.txt");
    LaunchOptions launchOptions = options();
    launchOptions.setEnvironment.push_back(startupReportAt(startupReport));
    const Process first = app.launch(launchOptions);
    const Launch launch = watchUntilAllEnd(first);
    ASSERT_EQ(launch.ids.size(), 2u) << "the restart is one more process";
    EXPECT_EQ(launch.exitCodes[0], 0u) << "the user's start ends with 0, not the restart code";
    EXPECT_EQ(launch.exitCodes[1], 0u) << "the second run returned from main";

    const testjvm::TestReport report = app.report();
    EXPECT_EQ(report.values("main.class").size(), 2u);
    EXPECT_EQ(report.values("exit.code"), (std::vector<std::string>{std::to_string(restartCode)}));
    // The same arguments, the same directory, and the environment of the
    // user's start: the search path the first run prepared does not grow.
    const auto arguments = report.values("arg.1");
    EXPECT_EQ(arguments.size(), 2u);
    EXPECT_EQ(arguments.front(), arguments.back());
    EXPECT_EQ(report.arguments(), (std::vector<std::u16string>{u"a", u"b c"}));
    const auto directories = report.values("cwd");
    ASSERT_EQ(directories.size(), 2u);
    EXPECT_EQ(directories[0], directories[1]);
    EXPECT_EQ(report.units("cwd"), u16(app.folder().path(L"elsewhere")));
    const auto paths = report.values("env.Path");
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], paths[1]);
    EXPECT_TRUE(containsLine(startupReportLines(readBytes(startupReport)),
                             "Restarted by its program: restart 1 within the last minute"));
}

// "Override WorkingDir" moves the first run to the executable's folder; the
// restart begins where the user's start began and moves again.
TEST_F(RestartTest, WithOverrideWorkingDirTheRestartBeginsWhereTheUserStarted) {
    writeIni(true, "Override WorkingDir=yes");
    const Process first = app.launch(options());
    const Launch launch = watchUntilAllEnd(first);
    EXPECT_EQ(launch.ids.size(), 2u);
    const auto directories = app.report().values("cwd");
    ASSERT_EQ(directories.size(), 2u);
    EXPECT_EQ(directories[0], directories[1]);
}

// Another code is the program's own; and a service is the service
// manager's to restart, so its launcher never starts a copy of its own.
TEST_F(RestartTest, AnotherCodeOrAServiceIsNoRestart) {
    const struct {
        const char* name;
        int code;
        const char* application;
    } cases[] = {
        {"another code", 3, ""},
        {"a service", static_cast<int>(restartCode), "Application Type=service"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileW(app.reportPath().c_str());
        app.folder().writeIni("[Java Runtime Environment]\r\nJRE Path=rt\r\nMain Class=zelt.test.ExitCode\r\n"
                              "Virtual Machine Parameters=-Dzelt.test.exitCode=" +
                              std::to_string(c.code) +
                              "\r\n[Class Path]\r\nClass Path=app.jar\r\n[Application]\r\nRestart Exit Code=7\r\n" +
                              c.application + "\r\n");
        const Process process = app.launch();
        EXPECT_EQ(process.waitForExit(), static_cast<std::uint32_t>(c.code));
        EXPECT_EQ(process.startedProcesses(), 1u);
        EXPECT_TRUE(app.report().flag("exit.hookReturned"));
        EXPECT_EQ(runs(), 1u);
    }
}

// A program that always asks for a restart is restarted five times within
// the minute; the sixth request is refused with a message, and that run
// ends with the code itself.
TEST_F(RestartTest, AProgramThatAlwaysAsksIsRestartedFiveTimesThenTold) {
    writeIni(false);
    const Process first = app.launch(options());
    const auto box = first.waitForMessageBox(std::chrono::seconds(60));
    ASSERT_TRUE(box) << toUtf8(first.describe());
    EXPECT_EQ(box->messageText(),
              L"The application asked to be started again, but it was restarted 5 times within the last minute "
              L"already. It is not restarted again.");
    EXPECT_EQ(runs(), 6u);
    std::vector<DWORD> running = first.processIds();
    ASSERT_EQ(running.size(), 1u);
    const HANDLE last = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, running[0]);
    ASSERT_NE(last, nullptr);
    box->clickButton(IDOK);
    EXPECT_EQ(WaitForSingleObject(last, 20000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(last, &code);
    CloseHandle(last);
    EXPECT_EQ(code, restartCode);
    EXPECT_EQ(first.waitForExit(), 0u);
    EXPECT_EQ(first.startedProcesses(), 6u);
}

// With single instance on, the restarted launcher waits until the old one
// has gone, becomes the primary, runs the program and serves second starts.
TEST_F(RestartTest, WithSingleInstanceTheRestartBecomesThePrimary) {
    writeIni(true, "Single Instance=yes", " -Dzelt.test.lingerMs=600000");
    const Process first = app.launch(options());
    ASSERT_TRUE(waitUntil([&] { return runs() == 2; }, std::chrono::seconds(30))) << toUtf8(first.describe());
    EXPECT_EQ(first.waitForExit(), 0u);
    const std::vector<DWORD> running = first.processIds();
    ASSERT_EQ(running.size(), 1u);
    EXPECT_NE(running[0], first.id());

    const Process second = app.launch({.arguments = L"x"});
    EXPECT_EQ(second.waitForExit(), 0u);
    EXPECT_TRUE(waitUntil([&] { return app.report().secondaryArguments(1) == std::vector<std::u16string>{u"x"}; }));
    EXPECT_EQ(app.report().values("create.result").size(), 2u) << "the second start loaded no VM";
}

// The pair hand-over: the paired launcher hosts the program and restarts
// itself; the launcher that handed over and waits ends with 0.
TEST_F(RestartTest, ThePairRestartsItself) {
    ScopedRegistryKey registered(javaSoftJre, RegistryView::Bits32);
    registered.setString(L"1.8.0_291", L"JavaHome", app.folder().path(L"rt"));
    app.folder().copyFile(app.folder().exePath(), L"Pair\\MyApp64.exe");
    app.folder().writeIni("[Java Runtime Environment]\r\nMain Class=zelt.test.Report\r\nMaximum Version=any\r\n"
                          "[Class Path]\r\nClass Path=app.jar\r\n[Application]\r\nPair Product=Pair\\MyApp64.exe\r\n"
                          "Pair Return Code=yes\r\n");
    app.folder().writeFile(
        L"Pair\\MyApp64.ini",
        "[Java Runtime Environment]\r\nJRE Path=..\\rt\r\nMain Class=zelt.test.ExitCode\r\n"
        "Virtual Machine Parameters=-Dzelt.test.exitCode=7 -Dzelt.test.exitOnce=" +
            toUtf8(app.folder().path(L"once.flag")) +
            "\r\n[Class Path]\r\nClass Path=..\\app.jar\r\n[Application]\r\nRestart Exit Code=7\r\n");
    const Process first = app.launch(options());
    const Launch launch = watchUntilAllEnd(first);
    EXPECT_EQ(launch.ids.size(), 3u) << "the launcher, the pair, the pair once more";
    EXPECT_EQ(launch.exitCodes[0], 0u);
    EXPECT_EQ(runs(), 2u);
    EXPECT_EQ(app.report().arguments(), (std::vector<std::u16string>{u"a", u"b c"}));
}

}  // namespace
}  // namespace zelt::test
