// A Java program started end to end: the real launcher loads the test
// runtime's jvm.dll, creates the VM and calls main; the runtime reports what
// it was given.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness.h"
#include "java_app.h"

namespace zelt::test {
namespace {

constexpr std::uint32_t failedLaunch = 0xFFFFFFFFu;

std::string iniOf(std::string_view runtimeSection, std::string_view applicationSection = {},
                  std::string_view classPath = "app.jar") {
    return "[Java Runtime Environment]\r\nJRE Path=rt\r\n" + std::string(runtimeSection) +
           "\r\n[Class Path]\r\nClass Path=" + std::string(classPath) + "\r\n[Application]\r\n" +
           std::string(applicationSection) + "\r\n";
}

// An app whose runtime lies in rt\ and whose class path is app.jar beside it.
class JavaAppTest : public ::testing::Test {
protected:
    JavaAppTest() {
        runtime = app.installRuntime(L"rt");
        app.folder().writeFile(L"app.jar", "PK");
    }
    void writeIni(std::string_view runtimeSection, std::string_view applicationSection = {},
                  std::string_view classPath = "app.jar") {
        app.folder().writeIni(iniOf(runtimeSection, applicationSection, classPath));
    }
    // Runs a launch that must fail with one error message box; returns its text.
    std::wstring failingLaunchMessage(LaunchOptions options = {}) {
        Process process = app.launch(std::move(options));
        auto box = process.waitForMessageBox();
        if (!box) {
            ADD_FAILURE() << "no message box: " << toUtf8(process.describe());
            return {};
        }
        EXPECT_EQ(box->iconKind(), IconKind::Error);
        const std::wstring text = box->messageText();
        box->clickButton(IDOK);
        EXPECT_EQ(process.waitForExit(), failedLaunch);
        return text;
    }

    JavaApp app;
    std::wstring runtime;
};

TEST_F(JavaAppTest, TypicalLaunchPassesCommandLineThenCmdArguments) {
    writeIni("Main Class=zelt.test.Report", "Cmd=--mode \"fast run\"  %ZELT_SCENARIO_WORD%");
    const JavaRun run = app.run({.arguments = L"report.txt \"two words\" -nosplash",
                                 .setEnvironment = {{L"ZELT_SCENARIO_WORD", L"expanded"}}});
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.report.arguments(), (std::vector<std::u16string>{u"report.txt", u"two words", u"-nosplash",
                                                                   u"--mode", u"fast run", u"expanded"}));
    EXPECT_EQ(run.report.value("main.class"), "zelt/test/Report");
    EXPECT_EQ(run.report.value("main.classFoundBy"), "checkAndLoadMain");
    EXPECT_EQ(run.report.units("helper.name"), u"zelt.test.Report");
    EXPECT_EQ(run.report.value("create.version"), "0x00010002");
    EXPECT_EQ(run.report.value("create.ignoreUnrecognized"), "0");
    EXPECT_TRUE(run.report.flag("main.onCreateThread"));
    EXPECT_FALSE(run.report.flag("main.onMainThread"));
    // An ordinary application's VM goes in the shutdown, on the main thread.
    EXPECT_TRUE(run.report.flag("destroy.onMainThread"));
}

TEST_F(JavaAppTest, ArgumentsReachMainAsExactUtf16) {
    writeIni("Main Class=zelt.test.Report");
    const std::wstring greek = L"\x0391\x03B8\x03AE\x03BD\x03B1";
    const std::wstring cjk = L"\x6771\x4EAC";
    const std::wstring emoji = L"\xD83D\xDE00";
    JavaRun run = app.run({.arguments = greek + L" " + cjk + L" " + emoji + L" \"\""});
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.report.arguments(), (std::vector<std::u16string>{u16(greek), u16(cjk), u16(emoji), u""}));

    run = app.run();
    EXPECT_EQ(run.report.number("arg.count"), 0) << "main gets an empty array, not null";
}

TEST_F(JavaAppTest, ProgramNameIsDroppedByTheLaunchersOwnSplitter) {
    writeIni("Main Class=zelt.test.Report");
    // Tabs are ordinary characters, quotes only group at an argument's start,
    // and runs of blanks make no empty arguments.
    const JavaRun run = app.run({.arguments = L"a\tb  x\"y z\"  \"q\"r \"unclosed rest"});
    EXPECT_EQ(run.report.arguments(),
              (std::vector<std::u16string>{u"a\tb", u"x\"y", u"z\"", u"q", u"r", u"unclosed rest"}));
}

TEST_F(JavaAppTest, AnUnquotedProgramNameWithABlankIsSplitToo) {
    writeIni("Main Class=zelt.test.Report");
    // Windows starts the program whatever the command line says; the
    // launcher drops only the first piece of it.
    JavaRun run = app.run({.commandLine = L"C:\\My App\\app.exe x"});
    EXPECT_EQ(run.report.arguments(), (std::vector<std::u16string>{u"App\\app.exe", u"x"}));
    run = app.run({.commandLine = L"\tapp.exe\t"});
    EXPECT_EQ(run.report.number("arg.count"), 0) << "white space around the command line is trimmed";
}

TEST_F(JavaAppTest, VmOptionsInTheirExactOrder) {
    app.folder().writeFile(L"lib\\a.jar", "PK");
    app.folder().writeFile(L"lib\\b.jar", "PK");
    app.folder().writeFile(L"lib\\notes.txt", "");
    app.folder().writeIni(
        "[Java Runtime Environment]\r\n"
        "JRE Path=rt\r\n"
        "Main Class=zelt.test.Report\r\n"
        "Library Path=C:\\Native\r\n"
        "Virtual Machine Parameters=-Dq=\"say \"\"hi\"\"\"  -Xmx50P -Xms10:64P \"-Dname=two words\" "
        "-Dp=%ZELT_SCENARIO_WORD%\r\n"
        "[Class Path]\r\n"
        "Class Path=lib\\*.jar;app.jar;gone.jar;D:\\libs\\x.jar;\\\\server\\share\\y.jar\r\n"
        "[Application]\r\n"
        "Embedded Jar=yes\r\n");
    const JavaRun run = app.run({.setEnvironment = {{L"ZELT_SCENARIO_WORD", L"expanded"}}});
    ASSERT_EQ(run.exitCode, 0u);

    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    GlobalMemoryStatusEx(&memory);
    const unsigned long long totalKb = memory.ullTotalPhys / 1024;
    const std::string maximumHeap = "-Xmx" + std::to_string(totalKb / 2) + "K";
    const unsigned long long tenPercent = totalKb / 10;
    const std::string initialHeap = "-Xms" + std::to_string(std::max(tenPercent, 64ull * 1024)) + "K";

    const std::string folder = toUtf8(app.folder().folder());
    const std::string oldPath = toUtf8(_wgetenv(L"PATH") ? _wgetenv(L"PATH") : L"");
    const auto options = run.report.options();
    std::vector<std::string> texts;
    for (const auto& option : options) texts.push_back(option.text);

    ASSERT_EQ(texts.size(), 10u) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[0], "-Djava.library.path=C:\\Native;" + folder + ";.;" + oldPath + ";" + folder + "rt\\lib");
    // The wildcard's matches come in the order of the directory search.
    const std::string a = folder + "lib\\a.jar;";
    const std::string b = folder + "lib\\b.jar;";
    const std::string exe = toUtf8(app.folder().exePath()) + ";";
    const std::string rest = folder + "app.jar;D:\\libs\\x.jar;\\\\server\\share\\y.jar;";
    EXPECT_TRUE(texts[1] == "-Djava.class.path=" + exe + a + b + rest ||
                texts[1] == "-Djava.class.path=" + exe + b + a + rest)
        << texts[1];
    EXPECT_EQ(texts[2], "-Dq=say \"hi\"");
    EXPECT_EQ(texts[3], maximumHeap);
    EXPECT_EQ(texts[4], initialHeap);
    EXPECT_EQ(texts[5], "-Dname=two words");
    EXPECT_EQ(texts[6], "-Dp=expanded");
    EXPECT_EQ(texts[7], "vfprintf");
    EXPECT_EQ(texts[8], "abort");
    EXPECT_EQ(texts[9], "exit");
    EXPECT_TRUE(options[7].extraInfo && options[8].extraInfo && options[9].extraInfo) << "the hooks travel in extraInfo";
    EXPECT_FALSE(options[0].extraInfo || options[6].extraInfo);
}

TEST_F(JavaAppTest, AClassPathBeyond32KCharactersReachesTheVmWhole) {
    constexpr int jars = 1200;
    for (int i = 0; i < jars; ++i) {
        app.folder().writeFile(L"lib\\a-library-with-a-rather-long-name-" + std::to_wstring(i) + L".jar", "");
    }
    writeIni("Main Class=zelt.test.Report", "", "lib\\*.jar");
    const JavaRun run = app.run();
    ASSERT_EQ(run.exitCode, 0u);
    const auto options = run.report.options();
    ASSERT_FALSE(options.empty());
    const std::string& classPath = options[0].text;
    EXPECT_GT(classPath.size(), 40000u);
    EXPECT_EQ(std::count(classPath.begin(), classPath.end(), ';'), jars);
}

TEST_F(JavaAppTest, OnlyTheHooksWithoutParametersAndStackFromTheRuntime) {
    writeIni("Main Class=zelt.test.Report", "", "D:\\absent.jar");
    // Without -Xss the JVM thread gets the runtime's default stack size:
    // Windows HotSpot's 0 leaves it the executable's 1 MB.
    const struct {
        const wchar_t* runtimeDefault;  // ZELT_TESTJVM_STACK; nullptr: HotSpot's own
        long long reserve;
    } rows[] = {{nullptr, 1024 * 1024}, {L"1310720", 1310720}};
    for (const auto& row : rows) {
        LaunchOptions options;
        if (row.runtimeDefault != nullptr) options.setEnvironment = {{L"ZELT_TESTJVM_STACK", row.runtimeDefault}};
        const JavaRun run = app.run(options);
        ASSERT_EQ(run.exitCode, 0u);
        EXPECT_EQ(run.report.number("option.count"), 4);
        EXPECT_EQ(run.report.number("defaultArgs.javaStackSize"), row.runtimeDefault ? row.reserve : 0);
        EXPECT_EQ(run.report.number("main.stackReserve"), row.reserve);
    }

    writeIni("Main Class=zelt.test.Report\r\nVirtual Machine Parameters=-Xss1m -Xss2M");
    const JavaRun run = app.run();
    EXPECT_EQ(run.report.number("main.stackReserve"), 2 * 1024 * 1024) << "the last -Xss wins";
}

TEST_F(JavaAppTest, EnvironmentForTheJavaProgram) {
    writeIni("Main Class=zelt.test.Report\r\nSystem Path=C:\\Tools;");
    const JavaRun run = app.run();
    ASSERT_EQ(run.exitCode, 0u);
    const std::wstring oldPath = _wgetenv(L"PATH") ? _wgetenv(L"PATH") : L"";
    EXPECT_EQ(run.report.units("env.ZELT_JVM_PATH"), u16(runtime + L"bin\\server\\jvm.dll"));
    EXPECT_EQ(run.report.units("env.ZELT_JVM_HOME"), u16(runtime.substr(0, runtime.size() - 1)));
    EXPECT_EQ(run.report.units("env.Path"), u16(L"C:\\Tools;" + oldPath + L";" + runtime + L"bin"));
    for (const auto& option : run.report.options()) {
        EXPECT_NE(option.text.rfind("-Djava.library.path=", 0), 0u) << "no library path unless configured";
    }
}

TEST_F(JavaAppTest, OverrideWorkingDirMakesTheExesFolderCurrent) {
    const std::wstring elsewhere = app.folder().path(L"elsewhere");
    app.folder().makeFolder(L"elsewhere");
    writeIni("Main Class=zelt.test.Report", "Override WorkingDir=YES");
    JavaRun run = app.run({.workingDirectory = elsewhere});
    const std::wstring folder = app.folder().folder();
    EXPECT_EQ(run.report.units("cwd"), u16(folder.substr(0, folder.size() - 1)));

    writeIni("Main Class=zelt.test.Report", "Override WorkingDir=no");
    run = app.run({.workingDirectory = elsewhere});
    EXPECT_EQ(run.report.units("cwd"), u16(elsewhere));
}

TEST_F(JavaAppTest, ExitCodesOfTheJavaProgram) {
    const struct {
        const char* mainClass;
        std::uint32_t exitCode;
    } cases[] = {
        {"zelt.test.Exit3", 3},
        {"zelt.test.Linger", 0},   // the shutdown waits for its non-daemon thread
        {"zelt.test.Thrower", 1},  // printed by the VM, no dialog without Failure Check
    };
    for (const auto& c : cases) {
        writeIni(std::string("Main Class=") + c.mainClass);
        const JavaRun run = app.run();
        EXPECT_EQ(run.exitCode, c.exitCode) << c.mainClass;
        if (c.mainClass == std::string("zelt.test.Linger")) {
            EXPECT_TRUE(run.report.has("linger.done")) << "the process outlived the lingering thread";
            EXPECT_TRUE(run.report.has("destroy.waitingFor"));
        }
    }
}

TEST_F(JavaAppTest, AServiceDestroysItsVmOnTheJvmThread) {
    writeIni("Main Class=zelt.test.Report", "Application Type=service");
    const JavaRun run = app.run();
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.report.flag("destroy.onCreateThread"));
    EXPECT_FALSE(run.report.flag("destroy.onMainThread"));
}

TEST_F(JavaAppTest, WithoutTheBootLoaderLookupThePlainLookupFindsTheClass) {
    app.installRuntime(L"rt", serverJvm, testJvmNoBootDll());
    writeIni("Main Class=zelt.test.Report");
    const JavaRun run = app.run();
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.report.value("main.classFoundBy"), "FindClass");
}

// A main class that cannot be called has its rows with the launch outcomes.
TEST_F(JavaAppTest, EveryFailureShowsItsMessageAndEndsWithMinusOne) {
    const std::wstring invalidArguments = L"JNI exception: failed to create the Java VM\nReason: invalid arguments.\n";
    const struct {
        const char* runtimeLines;
        const char* classPath;
        std::wstring message;
    } rows[] = {
        {"Virtual Machine Parameters=-Dzelt.test.createResult=-6", "app.jar", invalidArguments},
        {"Virtual Machine Parameters=-Dzelt.test.createResult=-7", "app.jar",
         L"JNI exception: failed to create the Java VM\nReason: .\n"},
        // HotSpot: JNI_ERR for an option it does not know, JNI_EINVAL for a
        // flag it does not know or a size it cannot read; its own words,
        // written through the vfprintf hook, under ours.
        {"Virtual Machine Parameters=--no-such-option", "app.jar",
         L"JNI exception: failed to create the Java VM\nReason: unknown.\n\nUnrecognized option: --no-such-option\n"},
        {"Virtual Machine Parameters=-XX:+NoSuchFlag", "app.jar",
         invalidArguments + L"\nUnrecognized VM option 'NoSuchFlag'\n"},
        {"Virtual Machine Parameters=-Xmx512q", "app.jar", invalidArguments + L"\nInvalid maximum heap size: -Xmx512q\n"},
        {"", "missing.jar", L"Java Class Path was not specified in INI file."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.runtimeLines);
        writeIni(std::string("Main Class=zelt.test.Report\r\n") + row.runtimeLines, "", row.classPath);
        EXPECT_EQ(failingLaunchMessage(), row.message);
    }
}

// A JVM library that fails says what its error code means, in the box and,
// in Windows' own words, in the report. (Wine refuses a text file, as it
// refuses a library of the other machine, with 193.)
TEST_F(JavaAppTest, JvmLibraryThatCannotBeLoadedOrHasNoEntryPointSaysWhy) {
    const std::wstring otherProcessor =
        L"The runtime is built for another processor than this program (a 32-bit runtime for a 64-bit program, or "
        L"the reverse), or the file is not a Windows library.\n";
    const std::wstring library = app.folder().path(L"bad\\bin\\server\\jvm.dll");
    const struct {
        const char* name;
        std::optional<std::wstring> dll;  // else a text file
        std::wstring message;
        std::string reportLine;
    } rows[] = {
        {"a 32-bit jvm.dll", testJvm32Dll(),
         L"Failed to load Java VM library: " + library + L" (errno = 193).\n" + otherProcessor,
         "JVM library not loaded: Windows error 193: "},
        {"a text file", std::nullopt,
         L"Failed to load Java VM library: " + library + L" (errno = 193).\n" + otherProcessor,
         "JVM library not loaded: Windows error 193: "},
        {"a DLL whose own DLL is missing", testNativeLibrary(),
         L"Failed to load Java VM library: " + library +
             L" (errno = 126).\nA library that it needs is missing: the runtime is incomplete or damaged.\n",
         "JVM library not loaded: Windows error 126: "},
        {"a DLL without JNI_CreateJavaVM", testJavaDll(),
         L"Windows exception: cannot find CreateJavaVM JNI (errno = 127).\n" + library +
             L" is not a Java VM library: it lacks the entry points of one.\n",
         "JVM library without JNI_CreateJavaVM: Windows error 127: "},
    };
    const std::wstring reportFile = app.folder().path(L"start.txt");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        removeTree(app.folder().path(L"bad"));
        app.folder().writeFile(L"bad\\bin\\java.dll", "");
        if (row.dll) {
            app.folder().copyFile(*row.dll, L"bad\\bin\\server\\jvm.dll");
        } else {
            app.folder().writeFile(L"bad\\bin\\server\\jvm.dll", "not a library\r\n");
        }
        app.folder().writeIni("[Java Runtime Environment]\r\nJRE Path=bad\r\nMain Class=zelt.test.Report\r\n"
                              "[Class Path]\r\nClass Path=app.jar\r\n");
        EXPECT_EQ(failingLaunchMessage({.setEnvironment = {startupReportAt(reportFile)}}), row.message);
        // The line goes on with Windows' own words, the file named in them
        // where they name one.
        const std::vector<std::string> lines = startupReportLines(readBytes(reportFile));
        ASSERT_TRUE(containsLine(lines, row.reportLine));
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const std::string& l) { return l.find(row.reportLine) == 0; });
        ASSERT_NE(line, lines.end());
        EXPECT_GT(line->size(), row.reportLine.size() + 4) << *line;
        EXPECT_EQ(line->find("%1"), std::string::npos) << *line;
    }
}

TEST_F(JavaAppTest, APathWithAPercentSignIsShownAsWritten) {
    app.folder().writeFile(L"100%\\bin\\java.dll", "");
    app.folder().writeFile(L"100%\\bin\\server\\jvm.dll", "garbage");
    app.folder().writeIni("[Java Runtime Environment]\r\nJRE Path=100%\r\nMain Class=zelt.test.Report\r\n"
                          "[Class Path]\r\nClass Path=app.jar\r\n");
    const std::wstring text = failingLaunchMessage();
    EXPECT_NE(text.find(app.folder().path(L"100%\\bin\\server\\jvm.dll")), std::wstring::npos) << toUtf8(text);
}

}  // namespace
}  // namespace zelt::test
