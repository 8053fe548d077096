// "Restart Exit Code": a program that ends the process with that code is
// started again by its launcher, with the command line, the directory, the
// environment and the standard handles of the user's start, a bounded number
// of times; the restarted launcher waits for the old one, so single instance
// and the pair hand-over work through a restart. A console twin's caller
// waits for the program's last run and gets its code.
#include <gtest/gtest.h>

#include <algorithm>

#include "console_run.h"
#include "harness.h"
#include "java_app.h"
#include "planted_handle.h"

namespace zelt::test {
namespace {

constexpr std::uint32_t restartCode = 7;
constexpr wchar_t javaSoftJre[] = L"Software\\JavaSoft\\JRE";
// Keeps each run alive a moment after main, so that the test can watch the
// process and send it second starts.
constexpr std::string_view lingers = " -Dzelt.test.lingerMs=1500";
constexpr char exitsWith[] = "zelt.test.ExitCode exits with ";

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

// The restarted process writes where the user's start wrote (the same
// handle as output and error here), and gets no other handle of the
// launcher's process.
TEST_F(RestartTest, TheRestartGetsTheCallersStandardHandlesAndNoOtherHandle) {
    writeIni(true, {}, " -Dzelt.test.lingerMs=600000");
    PlantedHandle planted(L"restart");
    LaunchOptions launchOptions = options();
    launchOptions.stdoutPath = app.folder().path(L"out.txt");
    launchOptions.stderrPath = launchOptions.stdoutPath;
    const Process first = app.launch(launchOptions);
    planted.dropOwn();
    ASSERT_TRUE(waitUntil([&] { return runs() == 2; }, std::chrono::seconds(30))) << toUtf8(first.describe());
    EXPECT_EQ(first.waitForExit(), 0u);
    EXPECT_FALSE(planted.heldElsewhere()) << "the restarted process inherited a handle that is not a standard one";
    const std::string ran = std::string(exitsWith) + "7\r\n";
    const std::string returned = "zelt.test.ExitCode returns\r\n";
    EXPECT_TRUE(waitUntil([&] { return app.folder().readFile(L"out.txt") == ran + ran + returned + returned; }))
        << app.folder().readFile(L"out.txt").value_or("(none)");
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

// A console twin run as a prompt or a script runs it: the process the caller
// started stays until the program's last run has ended, and ends with its
// code.
class ConsoleRestartTest : public ::testing::Test {
protected:
    ConsoleRestartTest() {
        app.installRuntime(L"rt");
        app.folder().writeFile(L"app.jar", "PK");
    }

    void writeIni(std::string_view mainClass, std::string_view vmParameters) const {
        app.folder().writeIni("[Java Runtime Environment]\r\nJRE Path=rt\r\nMain Class=" + std::string(mainClass) +
                              "\r\nVirtual Machine Parameters=" + std::string(vmParameters) +
                              "\r\n[Class Path]\r\nClass Path=app.jar\r\n[Application]\r\nRestart Exit Code=" +
                              std::to_string(restartCode) + "\r\n");
    }

    std::size_t runs() const { return app.report().values("main.class").size(); }

    JavaApp app{L"MyTool.exe", consoleLauncher()};
};

TEST_F(ConsoleRestartTest, TheCallerWaitsForTheLastRunAndGetsItsCodeAndAllOutput) {
    const std::string once = " -Dzelt.test.exitOnce=" + toUtf8(app.folder().path(L"once.flag"));
    const std::string seven = std::string(exitsWith) + "7\r\n";
    std::string sixTimes;
    for (int i = 0; i < 6; ++i) sixTimes += seven;
    const std::string limit = "MyTool.exe: The application asked to be started again, but it was restarted 5 times "
                              "within the last minute already. It is not restarted again.\r\n";
    const struct {
        const char* name;
        std::string vmParameters;
        std::uint32_t exitCode;
        std::size_t runs;
        std::string out;
        std::string err;
    } cases[] = {
        {"restarted once, then another code", "-Dzelt.test.exitCode=7 -Dzelt.test.thenExitCode=5" + once, 5, 2,
         seven + exitsWith + "5\r\n", seven + exitsWith + "5\r\n"},
        {"restarted until the limit", "-Dzelt.test.exitCode=7", restartCode, 6, sixTimes, sixTimes + limit},
        {"no restart", "-Dzelt.test.exitCode=3", 3, 1, std::string(exitsWith) + "3\r\n",
         std::string(exitsWith) + "3\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileW(app.reportPath().c_str());
        DeleteFileW(app.folder().path(L"once.flag").c_str());
        writeIni("zelt.test.ExitCode", c.vmParameters);
        // As "mytool >probe.out 2>probe.err" followed by "echo %ERRORLEVEL%".
        const ConsoleRun outcome = runInConsole(app, {.mode = L"files"});
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_EQ(runs(), c.runs);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, c.err);
    }
}

// Ctrl+C reaches the running VM, whose shutdown ends the run; the process
// the caller started lives on until then and passes that code on.
TEST_F(ConsoleRestartTest, CtrlCIsTheRunsAndItsCodeIsPassedOn) {
    const std::wstring event = L"zelt-console-restart-" + std::to_wstring(GetCurrentProcessId());
    writeIni("zelt.test.Wait", "-Dzelt.test.readyEvent=" + toUtf8(event) + " -Dzelt.test.shutdownHookFile=hook.txt");
    const ConsoleRun outcome = runInConsole(app, {.mode = L"ctrl-c", .event = event});
    EXPECT_EQ(outcome.exitCode, 130u);
    EXPECT_EQ(app.folder().readFile(L"hook.txt"), "shutdown=exit 130\r\n");
    EXPECT_EQ(runs(), 1u);
}

// Started from Explorer, the console is the program's and the process that
// waits for it: a run's failure is shown in a box as well.
TEST_F(ConsoleRestartTest, AloneInItsConsoleARunShowsItsMessageBox) {
    writeIni("zelt.test.ExitCode", "-Dzelt.test.createResult=-6");
    Process probe = startInConsole(app, {.mode = L"alone"});
    auto box = probe.waitForMessageBox();
    ASSERT_TRUE(box) << toUtf8(probe.describe());
    EXPECT_NE(box->messageText().find(L"failed to create the Java VM"), std::wstring::npos);
    EXPECT_TRUE(box->clickButton(IDOK));
    EXPECT_EQ(probe.waitForExit(), 0u);
    EXPECT_EQ(consoleRunOutcome(app).exitCode, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace zelt::test
