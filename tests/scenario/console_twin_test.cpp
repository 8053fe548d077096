// The console twin (zelt64c.exe) as a command-line program's executable: run
// by a small program in a console of its own (console_probe.cpp), through
// pipes as a script runs it, or on the console with Ctrl+C sent as a user
// presses it. (Wine passes on no console event but Ctrl+C.)
#include <gtest/gtest.h>

#include <string>

#include "console_run.h"
#include "harness.h"
#include "java_app.h"
#include "scoped_registry_key.h"

namespace zelt::test {
namespace {

constexpr std::uint32_t failedLaunch = 0xFFFFFFFFu;
constexpr std::uint32_t statusControlCExit = 0xC000013Au;
// 128 + SIGINT, the exit code of a Java program ended by Ctrl+C.
constexpr std::uint32_t endedByCtrlC = 130;
constexpr char unicodeLine[] = "Gr\xC3\xBC\xC3\x9F\x65 \xCE\xBA\xCF\x8C\xCF\x83\xCE\xBC\xCE\xB5 "
                               "\xD0\xBC\xD0\xB8\xD1\x80 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80";

std::string iniFor(std::string_view mainClass, std::string_view vmParameters = {}, std::string_view more = {}) {
    return "[Java Runtime Environment]\r\nMain Class=" + std::string(mainClass) +
           "\r\nJRE Path=rt\r\nVirtual Machine Parameters=" + std::string(vmParameters) +
           "\r\n[Class Path]\r\nClass Path=app.jar\r\n" + std::string(more);
}

// The VM options of a program that tells when it is ready, and of its
// shutdown hook.
std::string readyAndHook(const std::wstring& event, const char* property = "readyEvent") {
    return "-Dzelt.test." + std::string(property) + "=" + toUtf8(event) + " -Dzelt.test.shutdownHookFile=hook.txt";
}

class ConsoleTwinTest : public ::testing::Test {
protected:
    ConsoleTwinTest() {
        app.installRuntime(L"rt");
        app.folder().writeFile(L"app.jar", "PK");
    }

    ConsoleRun run(std::wstring mode, std::wstring arguments = {}, std::string input = {},
                   std::wstring event = L"-") const {
        return runInConsole(app, {.mode = std::move(mode), .arguments = std::move(arguments),
                                  .input = std::move(input), .event = std::move(event)});
    }

    JavaApp app{L"MyTool.exe", consoleLauncher()};
};

TEST_F(ConsoleTwinTest, StreamsAndExitCodesThroughPipes) {
    const struct {
        const char* name;
        std::string ini;
        std::wstring arguments;
        std::string input;
        std::uint32_t exitCode;
        std::string out;
        std::string err;
    } cases[] = {
        {"main returns", iniFor("zelt.test.Report"), L"", "", 0, "zelt.test.Report out\r\n",
         "zelt.test.Report err\r\n"},
        {"stdin echoed", iniFor("zelt.test.Echo"), L"", "line one\r\nline two\r\n", 0,
         "echo: line one\r\nline two\r\n", ""},
        {"System.exit(42)", iniFor("zelt.test.ExitWith"), L"42", "", 42, "", ""},
        {"System.exit(-5)", iniFor("zelt.test.ExitWith"), L"-5", "", 0xFFFFFFFBu, "", ""},
        {"main throws", iniFor("zelt.test.Thrower"), L"boom", "", 1, "",
         "Exception in thread \"main\" java.lang.IllegalStateException: boom\r\n"
         "\tat zelt.test.Thrower.main(Thrower.java)\r\n"},
        {"a Unicode line", iniFor("zelt.test.Unicode"), L"", "", 0, std::string(unicodeLine) + "\r\n", ""},
        {"Output File wins", iniFor("zelt.test.Report", "", "[Application]\r\nOutput File=out.txt\r\n"), L"", "", 0, "",
         "zelt.test.Report err\r\n"},
        {"no main class", "[Java Runtime Environment]\r\nJRE Path=rt\r\n", L"", "", failedLaunch, "",
         "MyTool.exe: Main class was not specified in INI file.\r\n"},
        {"VM not created", iniFor("zelt.test.Report", "-Dzelt.test.createResult=-6"),
         L"", "", failedLaunch, "", "MyTool.exe: JNI exception: failed to create the Java VM Reason: invalid arguments.\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.folder().writeIni(c.ini);
        const ConsoleRun outcome = run(L"pipes", c.arguments, c.input);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, c.err);
    }
    EXPECT_EQ(app.folder().readFile(L"out.txt"), "zelt.test.Report out\r\n");
}

TEST_F(ConsoleTwinTest, RuntimeNotFoundIsATextOnStandardError) {
    app.folder().writeIni("[Java Runtime Environment]\r\nMain Class=zelt.test.Report\r\nJRE Path=nowhere\r\n"
                          "Minimum Version=99\r\nJVM Source=none\r\n[Class Path]\r\nClass Path=app.jar\r\n");
    const ConsoleRun outcome = run(L"pipes");
    EXPECT_EQ(outcome.exitCode, failedLaunch);
    EXPECT_EQ(outcome.out, "");
    const std::string ini = toUtf8(app.folder().iniPath());
    EXPECT_NE(outcome.err.find("MyTool.exe: The Java Runtime Environment (JRE) was not found."), std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find("\r\nMyTool.exe:   https://www.java.com/download/\r\n"), std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find("\"JRE Path\" in section [Java Runtime Environment] of " + ini +
                               ", or set the environment variable JAVA_HOME to it.\r\n"),
              std::string::npos)
        << outcome.err;
}

// Started from Explorer, the console closes with the process, and the text
// with it.
TEST_F(ConsoleTwinTest, AloneInItsConsoleItShowsTheWindowsAsWell) {
    app.folder().writeIni("[Java Runtime Environment]\r\nJRE Path=rt\r\n");
    Process probe = startInConsole(app, {.mode = L"alone"});
    auto box = probe.waitForMessageBox();
    ASSERT_TRUE(box) << toUtf8(probe.describe());
    EXPECT_EQ(box->messageText(), L"Main class was not specified in INI file.");
    EXPECT_TRUE(box->clickButton(IDOK));
    EXPECT_EQ(probe.waitForExit(), 0u);
    EXPECT_EQ(consoleRunOutcome(app).exitCode, failedLaunch);

    // No runtime: the dialog, with the chance to pick one, as the report says.
    app.folder().writeIni("[Java Runtime Environment]\r\nMain Class=zelt.test.Report\r\nJRE Path=nowhere\r\n"
                          "Minimum Version=99\r\nJVM Source=none\r\n[Class Path]\r\nClass Path=app.jar\r\n");
    const std::wstring reportFile = app.folder().path(L"start.txt");
    Process asked = startInConsole(app, {.mode = L"alone", .setEnvironment = {startupReportAt(reportFile)}});
    auto dialog = asked.waitForCaption(L"JRE Not Found");
    ASSERT_TRUE(dialog) << toUtf8(asked.describe());
    EXPECT_TRUE(dialog->clickButton(IDCANCEL));
    EXPECT_EQ(asked.waitForExit(), 0u);
    EXPECT_EQ(consoleRunOutcome(app).exitCode, failedLaunch);
    EXPECT_TRUE(containsLine(startupReportLines(readBytes(reportFile)),
                             "No runtime found: the standard error tells what is needed, and the user is asked (the "
                             "JRE Not Found dialog)."));
}

// The messages' lines in plain words reach the standard error too, each
// message still one line.
TEST_F(ConsoleTwinTest, MessagesSayWhyOnStandardErrorToo) {
    const std::wstring library = app.installRuntime(L"rt32", serverJvm, testJvm32Dll()) + L"bin\\server\\jvm.dll";
    app.folder().writeFile(L"jre\\lib\\server\\libjvm.so", "\x7f" "ELF");
    const std::string noRuntime = "Main Class=zelt.test.Report\r\nJRE Path=jre\r\nMinimum Version=99\r\nJVM Source=none\r\n";
    const struct {
        const char* name;
        std::optional<std::string> ini;  // none: no settings file
        std::string err;                 // how the standard error begins
    } cases[] = {
        {"a 32-bit runtime",
         "[Java Runtime Environment]\r\nMain Class=zelt.test.Report\r\nJRE Path=rt32\r\n[Class Path]\r\nClass Path=app.jar\r\n",
         "MyTool.exe: Failed to load Java VM library: " + toUtf8(library) +
             " (errno = 193). The runtime is built for another processor than this program (a 32-bit runtime for a "
             "64-bit program, or the reverse), or the file is not a Windows library.\r\n"},
        {"no settings file", std::nullopt,
         "MyTool.exe: Main class was not specified in INI file. The settings file " + toUtf8(app.folder().iniPath()) +
             " does not exist.\r\n"},
        {"a runtime for Linux", "[Java Runtime Environment]\r\n" + noRuntime,
         "MyTool.exe: The Java runtime in " + toUtf8(app.folder().path(L"jre\\")) +
             " is built for Linux, not for Windows, and cannot run here. Replace it with a runtime for Windows.\r\n"
             "MyTool.exe: The Java Runtime Environment (JRE) was not found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileW(app.folder().iniPath().c_str());
        if (c.ini) app.folder().writeIni(*c.ini);
        const ConsoleRun outcome = run(L"pipes");
        EXPECT_EQ(outcome.exitCode, failedLaunch);
        EXPECT_EQ(outcome.err.substr(0, c.err.size()), c.err) << outcome.err;
    }
}

// ZELT_DIAGNOSE=1 puts the report in the per-user folder: the twin names it
// once, however often the launch rewrites it, and the report says what the
// twin told the user.
TEST_F(ConsoleTwinTest, TheStartUpReportIsNamedOnStandardErrorOnce) {
    const std::string product = "[Product Information]\r\nProduct Name=Zelt Test\r\nProduct Code=C1\r\n";
    const std::wstring appData = app.folder().path(L"appdata");
    const std::wstring reportFile = appData + L"\\Zelt Test\\C1\\MyTool-report.txt";
    const std::string named = "MyTool.exe: Start-up report: " + toUtf8(reportFile) + "\r\n";
    const ConsoleRunOptions options{.setEnvironment = {{L"ZELT_DIAGNOSE", L"1"}, {L"APPDATA", appData}}};

    app.folder().writeIni(iniFor("zelt.test.Report", "", product));
    ConsoleRun outcome = runInConsole(app, options);
    EXPECT_EQ(outcome.exitCode, 0u);
    EXPECT_EQ(outcome.err, named + "zelt.test.Report err\r\n");
    const std::optional<std::string> written = readBytes(reportFile);
    EXPECT_TRUE(containsLine(startupReportLines(written), "Main class zelt.test.Report: found"));
    // Its last line ends as every other does, so that nothing runs on after it.
    ASSERT_TRUE(written && written->size() > 2);
    EXPECT_EQ(written->substr(written->size() - 2), "\r\n");

    app.folder().writeIni(product + "[Java Runtime Environment]\r\nMain Class=zelt.test.Report\r\nJRE Path=nowhere\r\n"
                          "Minimum Version=99\r\nJVM Source=none\r\n");
    outcome = runInConsole(app, options);
    EXPECT_EQ(outcome.exitCode, failedLaunch);
    EXPECT_EQ(outcome.err.substr(0, named.size() + 12), named + "MyTool.exe: ") << outcome.err;
    EXPECT_NE(outcome.err.find("was not found"), std::string::npos) << outcome.err;
    EXPECT_TRUE(containsLine(startupReportLines(readBytes(reportFile)),
                             "No runtime found: the standard error tells what is needed and how to point the program "
                             "at a runtime."));
}

TEST_F(ConsoleTwinTest, CtrlCRunsTheShutdownHooksAndEndsWithTheVmsCode) {
    const std::wstring event = L"zelt-console-ready-" + std::to_wstring(GetCurrentProcessId());
    app.folder().writeIni(iniFor("zelt.test.Wait", readyAndHook(event)));
    const ConsoleRun outcome = run(L"ctrl-c", L"", "", event);
    EXPECT_EQ(outcome.exitCode, endedByCtrlC);
    EXPECT_EQ(app.folder().readFile(L"hook.txt"), "shutdown=exit 130\r\n");
    EXPECT_NE(outcome.screen.find("ready"), std::string::npos) << outcome.screen;
    EXPECT_EQ(app.report().value("console.event"), "ctrl-c");
}

TEST_F(ConsoleTwinTest, CtrlCBeforeTheVmExistsEndsTheLaunchAtOnce) {
    const std::wstring event = L"zelt-console-hold-" + std::to_wstring(GetCurrentProcessId());
    app.folder().writeIni(iniFor("zelt.test.Report", readyAndHook(event, "holdEvent")));
    const ConsoleRun outcome = run(L"ctrl-c", L"", "", event);
    EXPECT_EQ(outcome.exitCode, statusControlCExit);
    EXPECT_FALSE(app.folder().exists(L"hook.txt"));
    EXPECT_FALSE(app.report().has("main.class"));
}

TEST_F(ConsoleTwinTest, UnicodeReachesTheConsoleInItsCodePage) {
    app.folder().writeIni(iniFor("zelt.test.Unicode"));
    const ConsoleRun outcome = run(L"console");
    EXPECT_EQ(outcome.exitCode, 0u);
    EXPECT_NE(outcome.screen.find(unicodeLine), std::string::npos) << outcome.screen;
}

// MyTool.exe finds only a runtime of the other processor (the i686 test
// runtime, registered in the 32-bit view) and hands the launch over to its
// pair, another console twin that hosts the VM.
class ConsolePairTest : public ConsoleTwinTest {
protected:
    ConsolePairTest() : registered(L"Software\\JavaSoft\\JRE", RegistryView::Bits32) {
        registered.setString(L"1.8.0_291", L"JavaHome", app.installRuntime(L"rt32", serverJvm, testJvm32Dll()));
        app.folder().copyFile(consoleLauncher(), L"Pair\\MyTool64.exe");
        app.installRuntime(L"Pair\\rt");
        app.folder().writeFile(L"Pair\\app.jar", "PK");
    }

    void writeInis(std::string_view mainClass, std::string_view vmParameters = {}) {
        app.folder().writeIni("[Java Runtime Environment]\r\nMain Class=" + std::string(mainClass) +
                              "\r\nMaximum Version=any\r\n[Class Path]\r\nClass Path=app.jar\r\n"
                              "[Application]\r\nPair Product=Pair\\MyTool64.exe\r\nPair Return Code=yes\r\n");
        app.folder().writeFile(L"Pair\\MyTool64.ini", iniFor(mainClass, vmParameters));
    }

    ScopedRegistryKey registered;
};

TEST_F(ConsolePairTest, ThePairGetsTheStreamsAndItsExitCodeIsPassedOn) {
    writeInis("zelt.test.Echo");
    const ConsoleRun echoed = run(L"pipes", L"", "through the pair\r\n");
    EXPECT_EQ(echoed.exitCode, 0u);
    EXPECT_EQ(echoed.out, "echo: through the pair\r\n");
    writeInis("zelt.test.ExitWith");
    EXPECT_EQ(run(L"pipes", L"7").exitCode, 7u);
    writeInis("zelt.test.Thrower");
    const ConsoleRun threw = run(L"pipes");
    EXPECT_EQ(threw.exitCode, 1u);
    EXPECT_NE(threw.err.find("Exception in thread \"main\" java.lang.IllegalStateException"), std::string::npos)
        << threw.err;
}

TEST_F(ConsolePairTest, CtrlCIsLeftToThePairWhoseCodeIsPassedOn) {
    const std::wstring event = L"zelt-console-pair-" + std::to_wstring(GetCurrentProcessId());
    writeInis("zelt.test.Wait", readyAndHook(event));
    const ConsoleRun outcome = run(L"ctrl-c", L"", "", event);
    EXPECT_EQ(outcome.exitCode, endedByCtrlC);
    EXPECT_EQ(app.folder().readFile(L"hook.txt"), "shutdown=exit 130\r\n");
}

}  // namespace
}  // namespace zelt::test
