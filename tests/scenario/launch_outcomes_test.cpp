// What the user sees of a launch on a runtime as strict as a real one: the
// message, if any, and the exit code. A JVM thread that ends still attached
// would keep a real VM's DestroyJavaVM waiting for ever; the test runtime ends
// the process with a code of its own instead, so such a fault fails here.
#include <gtest/gtest.h>

#include <functional>

#include "harness.h"
#include "java_app.h"
#include "startup_report.h"

namespace zelt::test {
namespace {

constexpr std::uint32_t failedLaunch = 0xFFFFFFFFu;

class LaunchOutcomeTest : public ::testing::Test {
protected:
    LaunchOutcomeTest() {
        runtime = app.installRuntime(L"rt");
        app.installRuntime(L"noboot", serverJvm, testJvmNoBootDll());
        app.folder().writeFile(L"app.jar", "PK");
    }

    // The message box's text (empty without one) once the launch has ended.
    std::wstring messageOfLaunch(LaunchOptions options, std::optional<std::uint32_t>& exitCode) {
        Process process = app.launch(std::move(options));
        std::wstring text;
        if (auto box = process.waitForMessageBox()) {
            EXPECT_EQ(box->iconKind(), IconKind::Error);
            text = box->messageText();
            box->clickButton(IDOK);
        }
        exitCode = process.waitForExit();
        return text;
    }

    JavaApp app;
    std::wstring runtime;
};

std::string launchIni(std::string_view runtime, std::string_view mainClass, std::string_view parameters,
                      std::string_view classPath = "app.jar", std::string_view moreRuntimeLines = {}) {
    return "[Java Runtime Environment]\r\nJRE Path=" + std::string(runtime) + "\r\nMain Class=" +
           std::string(mainClass) + "\r\nVirtual Machine Parameters=" + std::string(parameters) + "\r\n" +
           std::string(moreRuntimeLines) + "[Class Path]\r\nClass Path=" + std::string(classPath) + "\r\n";
}

TEST_F(LaunchOutcomeTest, AMainClassThatCannotBeCalledIsToldAndTheProcessEnds) {
    const std::wstring notFound = L"Could not find the main class com/example/Missing.\n";
    const std::wstring noMain = L"No main method found in specified class.\n";
    const struct {
        const char* runtime;
        const char* mainClass;
        const char* parameters;
        std::wstring message;
    } cases[] = {
        // A runtime's support class would print to a standard error that a
        // GUI process lacks, then end the VM with System.exit(1).
        {"rt", "com.example.Missing", "-Dzelt.test.helperExits=true", notFound},
        {"rt", "zelt.test.NoMain", "-Dzelt.test.helperExits=true", noMain},
        {"rt", "com.example.Missing", "", notFound},
        {"noboot", "com.example.Missing", "", notFound},
        // The lookup of main leaves NoSuchMethodError pending, or nothing.
        {"rt", "zelt.test.NoMain", "", noMain},
        {"rt", "zelt.test.NoMainQuiet", "", noMain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.runtime) + " " + c.mainClass + " " + c.parameters);
        app.folder().writeIni(launchIni(c.runtime, c.mainClass, c.parameters));
        std::optional<std::uint32_t> exitCode;
        EXPECT_EQ(messageOfLaunch({}, exitCode), c.message);
        EXPECT_EQ(exitCode, failedLaunch);
        EXPECT_FALSE(app.report().has("exit.code")) << "the VM was not ended by its support class";
        EXPECT_FALSE(app.report().has("destroy.abandoned"));
    }
}

// A class found is in the report of every run (vendor_runtimes_test); one
// not found says so too, before its message is shown.
TEST_F(LaunchOutcomeTest, TheStartupReportTellsWhyTheMainClassWasNotFound) {
    app.folder().writeIni(launchIni("rt", "com.example.Missing", ""));
    LaunchOptions options;
    options.setEnvironment = {{L"ZELT_DIAGNOSE", app.folder().path(L"diagnose.txt")}};
    std::optional<std::uint32_t> exitCode;
    EXPECT_EQ(messageOfLaunch(options, exitCode), L"Could not find the main class com/example/Missing.\n");
    const std::vector<std::string> lines = startupReportLines(app.folder().readFile(L"diagnose.txt"));
    EXPECT_TRUE(containsLine(lines, "Main class com.example.Missing: not found: no entry of the class path (above) "
                                    "and no module holds it"));
}

TEST_F(LaunchOutcomeTest, PlusSectionsWithoutBuiltInValuesAddNoBlank) {
    app.folder().writeIni("[Java Runtime Environment]\r\nJRE Path=rt\r\nMain Class=zelt.test.Report\r\n"
                          "[Java Runtime Environment+]\r\nVirtual Machine Parameters=-Dzelt.scenario=plus\r\n"
                          "[Class Path+]\r\nClass Path=app.jar\r\n");
    const JavaRun run = app.run();
    ASSERT_EQ(run.exitCode, 0u);
    const auto options = run.report.options();
    ASSERT_GE(options.size(), 2u);
    EXPECT_EQ(options[0].text, "-Djava.class.path=" + toUtf8(app.folder().path(L"app.jar")) + ";");
    EXPECT_EQ(options[1].text, "-Dzelt.scenario=plus");
}

TEST_F(LaunchOutcomeTest, DotsInRelativeClassPathEntriesNameWhatTheyMean) {
    app.folder().makeFolder(L"sub");
    app.folder().writeFile(L"lib\\x.jar", "PK");
    const std::wstring folder = app.folder().folder();  // ends with "\"
    const std::wstring self = folder.substr(0, folder.size() - 1);
    const std::wstring name = self.substr(self.rfind(L'\\') + 1);
    app.folder().writeIni(launchIni("rt", "zelt.test.Report", "",
                                    ".;.\\;sub\\..;..\\" + toUtf8(name) +
                                        "\\lib\\x.jar;lib\\.\\x.jar;sub\\..\\app.jar;missing\\..\\gone.jar"));
    const JavaRun run = app.run();
    ASSERT_EQ(run.exitCode, 0u);
    const std::string x = toUtf8(folder) + "lib\\x.jar;";
    const std::string here = toUtf8(self) + ";";
    EXPECT_EQ(run.report.options().at(0).text,
              "-Djava.class.path=" + here + here + here + x + x + toUtf8(folder) + "app.jar;");
}

TEST_F(LaunchOutcomeTest, TheJvmThreadGetsTheStackItAskedForOrTheUserIsTold) {
    const struct {
        const char* parameters;
        long long reserve;        // of the thread that runs main; 0: main does not run
        std::wstring messageStart;  // of the message that ends the launch instead
    } rows[] = {
        {"-Xss1g", 1LL << 30, {}},
        // Above HotSpot's largest thread stack: the VM refuses to be created.
        {"-Xss4g", 0, L"JNI exception: failed to create the Java VM\nReason: invalid arguments.\n"},
        // More than the address space can hold: never the main thread's 1 MB.
        {"-Xss200000g", 0, L"Windows exception: failed to start the Java thread with the stack size of -Xss (errno = "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.parameters);
        app.folder().writeIni(launchIni("rt", "zelt.test.Report", row.parameters));
        DeleteFileW(app.reportPath().c_str());
        std::optional<std::uint32_t> exitCode;
        const std::wstring text = messageOfLaunch({}, exitCode);
        EXPECT_EQ(text.rfind(row.messageStart, 0), 0u) << toUtf8(text);
        EXPECT_EQ(exitCode, row.messageStart.empty() ? 0u : failedLaunch);
        EXPECT_EQ(app.report().number("main.stackReserve", 0), row.reserve);
    }
}

// An initial heap above the maximum passes every check of the options one by
// one; HotSpot gives up while it starts, calls the abort hook and ends the
// process with 1. Nothing is shown: the VM's words go to a standard error that
// a GUI process does not have.
TEST_F(LaunchOutcomeTest, AnInitialHeapAboveTheMaximumEndsTheProcessAsHotSpotDoes) {
    app.folder().writeIni(launchIni("rt", "zelt.test.Report", "-Xms2g -Xmx1g"));
    const JavaRun run = app.run();
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_TRUE(run.report.flag("create.aborted"));
    EXPECT_TRUE(run.report.flag("abort.hook"));
    EXPECT_FALSE(run.report.has("main.class"));
}

// A Java program's native library, loaded by its full path as System.load
// does, finds the DLLs it imports as it would under java: in a folder of the
// inherited "Path" or of "System Path" (a relative one beside the executable,
// whatever the current directory). The current directory is never searched.
TEST_F(LaunchOutcomeTest, NativeLibrariesFindTheirDependenciesAsUnderJava) {
    const std::wstring library = app.folder().path(L"native\\zelt_native.dll");
    app.folder().copyFile(testNativeLibrary(), L"native\\zelt_native.dll");
    app.folder().copyFile(testJavaDll(), L"cwd\\zelt_probe_cwd.dll");
    const std::wstring oldPath = _wgetenv(L"PATH") ? _wgetenv(L"PATH") : L"";
    const struct {
        const char* name;
        const wchar_t* dependencyFolder;
        bool onInheritedPath;
        std::string systemPath;
    } cases[] = {
        {"a folder of the inherited Path", L"inherited", true, ""},
        {"an absolute System Path folder", L"absolute", false, toUtf8(app.folder().path(L"absolute"))},
        {"a relative System Path folder", L"relative", false, "relative"},
        {"a relative System Path folder among others", L"relative", false, "missing;relative\\;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        removeTree(app.folder().path(c.dependencyFolder));
        app.folder().copyFile(testNativeDependency(), std::wstring(c.dependencyFolder) + L"\\zelt_native_dep.dll");
        app.folder().writeIni(launchIni("rt", "zelt.test.Report",
                                        "-Dzelt.test.loadLibrary=" + toUtf8(library) + ",zelt_probe_cwd.dll", "app.jar",
                                        "System Path=" + c.systemPath + "\r\n"));
        LaunchOptions options{.workingDirectory = app.folder().path(L"cwd")};
        if (c.onInheritedPath) options.setEnvironment = {{L"PATH", app.folder().path(L"inherited") + L";" + oldPath}};
        const JavaRun run = app.run(options);
        ASSERT_EQ(run.exitCode, 0u);
        EXPECT_TRUE(run.report.flag("load." + toUtf8(library)));
        ASSERT_TRUE(run.report.has("load.zelt_probe_cwd.dll"));
        EXPECT_FALSE(run.report.flag("load.zelt_probe_cwd.dll"));
        removeTree(app.folder().path(c.dependencyFolder));
    }
}

}  // namespace
}  // namespace zelt::test
