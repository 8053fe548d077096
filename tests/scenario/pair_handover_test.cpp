// The hand-over to a paired launcher: zelt64.exe with a 32-bit JVM library
// (the i686 test runtime) starts its "Pair Product", here a small program
// that records how it was started. Only x86_64 programs run here, so the
// runtime is one registered in the 32-bit registry view, which is handed to
// the pair whatever the pair is built for.
#include <gtest/gtest.h>

#include <cstring>

#include "harness.h"
#include "java_app.h"
#include "planted_handle.h"

namespace zelt::test {
namespace {

constexpr std::int32_t failedLaunch = -1;
constexpr wchar_t holdEvent[] = L"zelt-scenario-pair-hold";
constexpr wchar_t javaSoftJre[] = L"Software\\JavaSoft\\JRE";
constexpr RegistryView otherView = RegistryView::Bits32;

std::wstring testJvm32DllChecked() {
    const auto dll = testJvm32Dll();
    if (GetFileAttributesW(dll.c_str()) == INVALID_FILE_ATTRIBUTES) {
        ADD_FAILURE() << "no i686 test runtime at " << toUtf8(dll) << ": build the win32 preset first";
    }
    return dll;
}

class PairHandOverTest : public ::testing::Test {
protected:
    PairHandOverTest() : registered(javaSoftJre, otherView) {
        registered.setString(L"1.8.0_291", L"JavaHome", app.installRuntime(L"rt", serverJvm, testJvm32DllChecked()));
        app.folder().writeFile(L"app.jar", "PK");
        app.folder().copyFile(pairProbe(), L"Pair\\MyApp32.exe");
    }

    void writeIni(std::string_view application) {
        app.folder().writeIni(
            "[Java Runtime Environment]\r\nMain Class=zelt.test.Report\r\nMaximum Version=any\r\n"
            "[Class Path]\r\nClass Path=app.jar\r\n[Application]\r\nPair Product=" +
            toUtf8(app.folder().path(L"Pair\\MyApp32.exe")) + "\r\n" + std::string(application) + "\r\n");
    }

    LaunchOptions options(std::wstring arguments, std::wstring exitCode = L"0", bool hold = false) const {
        LaunchOptions launch{.arguments = std::move(arguments)};
        launch.setEnvironment = {{L"ZELT_PAIR_REPORT", pairReportPath()},
                                 {L"ZELT_PAIR_EXIT", std::move(exitCode)},
                                 {L"ZELT_PAIR_MARK", L"\x0391 mark"}};
        if (hold) launch.setEnvironment.emplace_back(L"ZELT_PAIR_HOLD", holdEvent);
        launch.workingDirectory = app.folder().path(L"Pair");
        return launch;
    }

    std::wstring pairReportPath() const { return app.folder().path(L"pair.txt"); }
    testjvm::TestReport pairReport() const {
        return testjvm::TestReport::load(std::filesystem::path(pairReportPath()));
    }

    JavaApp app;
    ScopedRegistryKey registered;
};

TEST_F(PairHandOverTest, ThePairGetsTheCommandLineUnchangedAndItsExitCodeIsReturned) {
    writeIni("Pair Return Code=YES");
    const std::wstring arguments = L"plain \"two words\"  a\"b \"\" \x0391\x03B8\x03AE \xD83D\xDE00\t-nosplash";
    Process launcher = app.launch(options(arguments, L"7"));
    EXPECT_EQ(launcher.waitForExitSigned(), 7);
    const testjvm::TestReport pair = pairReport();
    EXPECT_EQ(pair.units("commandLine"), u16(L"\"" + app.folder().exePath() + L"\" " + arguments));
    EXPECT_EQ(pair.units("cwd"), u16(app.folder().path(L"Pair")));
    EXPECT_EQ(pair.units("env.ZELT_PAIR_MARK"), u"\x0391 mark");
    EXPECT_FALSE(pair.has("env.ZELT_JVM_PATH")) << "nothing of the hosting run happens first";
    EXPECT_TRUE(app.report().empty()) << "no JVM library was loaded";
}

TEST_F(PairHandOverTest, WithoutPairReturnCodeTheLauncherEndsAtOnce) {
    writeIni("");
    HANDLE hold = CreateEventW(nullptr, TRUE, FALSE, holdEvent);
    Process launcher = app.launch(options(L"x", L"7", true));
    EXPECT_EQ(launcher.waitForExitSigned(), 0);
    ASSERT_TRUE(waitUntil([&] { return pairReport().has("commandLine"); }));
    EXPECT_FALSE(pairReport().has("done")) << "the pair keeps running";
    SetEvent(hold);
    EXPECT_TRUE(waitUntil([&] { return pairReport().has("done"); }));
    CloseHandle(hold);
}

// The pair gets the standard handles (a console twin's, for its pair shares
// the console) and no other handle that the launcher's process holds: here
// one that its caller passed on.
TEST_F(PairHandOverTest, NoOtherHandleReachesThePair) {
    writeIni("");
    HANDLE hold = CreateEventW(nullptr, TRUE, FALSE, holdEvent);
    for (const std::wstring& launcher : {launcherPath(), consoleLauncher()}) {
        SCOPED_TRACE(toUtf8(launcher));
        app.folder().copyFile(launcher, L"MyApp.exe");
        DeleteFileW(pairReportPath().c_str());
        ResetEvent(hold);
        PlantedHandle planted(L"pair");
        LaunchOptions launch = options(L"x", L"0", true);
        launch.stdoutPath = app.folder().path(L"out.txt");
        Process started = app.launch(launch);
        planted.dropOwn();
        EXPECT_EQ(started.waitForExitSigned(), 0);
        ASSERT_TRUE(waitUntil([&] { return pairReport().has("commandLine"); })) << toUtf8(started.describe());
        EXPECT_FALSE(planted.heldElsewhere()) << "the pair inherited a handle that is not a standard one";
        SetEvent(hold);
        EXPECT_TRUE(waitUntil([&] { return pairReport().has("done"); }));
    }
    CloseHandle(hold);
}

// A relative "Pair Product" (as zelt_add_application builds in) names the
// twin beside the executable, whatever the current folder.
TEST_F(PairHandOverTest, ARelativePairIsTheOneBesideTheExecutable) {
    app.folder().writeIni(
        "[Java Runtime Environment]\r\nMain Class=zelt.test.Report\r\nMaximum Version=any\r\n"
        "[Class Path]\r\nClass Path=app.jar\r\n[Application]\r\nPair Product=Pair\\MyApp32.exe\r\n"
        "Pair Return Code=yes\r\n");
    LaunchOptions launch = options(L"x", L"5");
    launch.workingDirectory = app.folder().path(L"rt");
    EXPECT_EQ(app.launch(launch).waitForExitSigned(), 5);
    EXPECT_EQ(pairReport().units("cwd"), u16(app.folder().path(L"rt")));
}

TEST_F(PairHandOverTest, APairThatCannotBeStartedIsReported) {
    DeleteFileW(app.folder().path(L"Pair\\MyApp32.exe").c_str());
    for (const std::string_view application : {"Pair Return Code=yes", ""}) {
        writeIni(application);
        Process launcher = app.launch(options(L"x"));
        const auto box = launcher.waitForMessageBox();
        ASSERT_TRUE(box) << toUtf8(launcher.describe());
        EXPECT_EQ(box->messageText(), L"Windows exception: failed to start the paired launcher (errno = 2).\n");
        EXPECT_EQ(box->iconKind(), IconKind::Error);
        box->clickButton(IDOK);
        EXPECT_EQ(launcher.waitForExitSigned(), failedLaunch);
    }
}

// A waiting launcher stays the primary of its executable: later starts wait
// for it, as no main method ever runs there, and end with its exit code.
TEST_F(PairHandOverTest, SecondStartsOfAWaitingPrimaryEndWithItsExitCode) {
    writeIni("Pair Return Code=yes\r\nSingle Instance=yes");
    HANDLE hold = CreateEventW(nullptr, TRUE, FALSE, holdEvent);
    Process primary = app.launch(options(L"first", L"9", true));
    ASSERT_TRUE(waitUntil([&] { return pairReport().has("commandLine"); })) << toUtf8(primary.describe());
    const auto reporting = [&](std::wstring argument) {
        LaunchOptions launch = options(argument);
        launch.setEnvironment.push_back(startupReportAt(app.folder().path(argument + L".txt")));
        return app.launch(launch);
    };
    Process second = reporting(L"second");
    Process third = reporting(L"third");
    for (const wchar_t* report : {L"second.txt", L"third.txt"}) {
        EXPECT_TRUE(waitForStartupReport(app.folder().path(report),
                                         "Single instance: the running start took the arguments."))
            << toUtf8(report);
    }
    EXPECT_TRUE(second.isRunning());
    EXPECT_TRUE(third.isRunning());
    SetEvent(hold);
    EXPECT_EQ(primary.waitForExitSigned(), 9);
    EXPECT_EQ(second.waitForExitSigned(), 9);
    EXPECT_EQ(third.waitForExitSigned(), 9);
    EXPECT_EQ(pairReport().values("commandLine").size(), 1u) << "second starts are not handed over";
    CloseHandle(hold);
}

// What a launch that may go to the pair ends with: every message box it
// showed (answered with OK), its exit code and how many processes ran.
struct PairOutcome {
    std::vector<std::wstring> messages;
    std::optional<std::int32_t> exitCode;
    DWORD processes = 0;
};

// Whether the launch goes to the Pair Product when the runtime comes from
// "JRE Path", JAVA_HOME or the dialog's pick: only when its JVM library is
// built for the pair's machine. An i386 pair cannot run here, so a hand-over
// shows as the message that the pair could not be started.
class PairDecisionTest : public ::testing::Test {
protected:
    enum class Source { JrePath, JavaHome, DialogPick };

    PairDecisionTest() {
        app.folder().writeFile(L"app.jar", "PK");
        std::string probe = *readBytes(pairProbe());
        app.folder().writeFile(L"Pair\\MyApp64.exe", probe);
        app.folder().writeFile(L"Pair\\MyApp32.exe", withMachine(probe, 0x014C));
        std::string jvm = *readBytes(testJvmDll());
        app.installRuntime(L"i386", serverJvm, testJvm32DllChecked());
        app.installRuntime(L"arm64", serverJvm);
        app.folder().writeFile(L"arm64\\bin\\server\\jvm.dll", withMachine(jvm, 0xAA64));
    }

    static std::string withMachine(std::string image, std::uint16_t machine) {
        std::uint32_t ntOffset = 0;
        std::memcpy(&ntOffset, image.data() + 0x3C, sizeof ntOffset);
        image[ntOffset + 4] = static_cast<char>(machine & 0xFF);
        image[ntOffset + 5] = static_cast<char>(machine >> 8);
        return image;
    }

    void writeIni(std::string_view runtime, std::string_view pair) {
        app.folder().writeIni("[Java Runtime Environment]\r\nMain Class=zelt.test.Report\r\n" + std::string(runtime) +
                              "\r\n[Class Path]\r\nClass Path=app.jar\r\n[Application]\r\nPair Product=" +
                              std::string(pair) + "\r\nPair Return Code=yes\r\n");
    }

    // Runs the launch from the runtime folder `home` by way of `source`.
    PairOutcome launch(Source source, const std::wstring& home, LaunchOptions options = {}) {
        options.setEnvironment.emplace_back(L"APPDATA", app.folder().path(L"appdata"));
        if (source == Source::JavaHome) {
            options.setEnvironment.emplace_back(L"JAVA_HOME", app.folder().path(home));
        } else {
            options.removeEnvironment.push_back(L"JAVA_HOME");
        }
        Process process = app.launch(options);
        if (source == Source::DialogPick) {
            const auto dialog = process.waitForCaption(L"JRE Not Found");
            if (!dialog) ADD_FAILURE() << toUtf8(process.describe());
            if (dialog && pickFolder(process, *dialog, 202, app.folder().path(home)) && dialog->clickButton(IDOK)) {
                dialog->waitUntilGone();
            }
        }
        return finish(process);
    }

    // Answers the message boxes until the launch ends; a launch that goes on
    // starting processes is stopped at the third.
    static PairOutcome finish(Process& process) {
        PairOutcome outcome;
        for (;;) {
            std::optional<Window> box;
            waitUntil([&] {
                for (const Window& window : process.windows()) {
                    if (window.isMessageBox()) box = window;
                }
                return box || process.startedProcesses() > 2 || !process.isRunning();
            });
            if (process.startedProcesses() > 2 || !box) break;
            outcome.messages.push_back(box->messageText());
            box->clickButton(IDOK);
            box->waitUntilGone();
        }
        outcome.processes = process.startedProcesses();
        if (outcome.processes > 2) process.terminate();
        outcome.exitCode = process.waitForExitSigned();
        return outcome;
    }

    JavaApp app;
};

TEST_F(PairDecisionTest, TheLaunchGoesToThePairOnlyWhenThePairIsBuiltForTheRuntime) {
    const std::wstring notStarted = L"Windows exception: failed to start the paired launcher (errno = ";
    const std::wstring notLoaded = L"Failed to load Java VM library: ";
    const struct {
        const char* name;
        Source source;
        const wchar_t* home;
        std::string pair;
        const std::wstring& message;
    } cases[] = {
        {"JRE Path, an i386 pair", Source::JrePath, L"i386", "Pair\\MyApp32.exe", notStarted},
        {"JRE Path, an x86-64 pair", Source::JrePath, L"i386", "Pair\\MyApp64.exe", notLoaded},
        {"JAVA_HOME, an i386 pair", Source::JavaHome, L"i386", "Pair\\MyApp32.exe", notStarted},
        {"JAVA_HOME, an x86-64 pair", Source::JavaHome, L"i386", "Pair\\MyApp64.exe", notLoaded},
        {"the dialog's pick, an i386 pair", Source::DialogPick, L"i386", "Pair\\MyApp32.exe", notStarted},
        {"the dialog's pick, an x86-64 pair", Source::DialogPick, L"i386", "Pair\\MyApp64.exe", notLoaded},
        // An ARM64 runtime that neither launcher of the pair can load.
        {"JRE Path, ARM64, the pair is this launcher", Source::JrePath, L"arm64", "MyApp.exe", notLoaded},
        {"JAVA_HOME, ARM64, the pair is this launcher", Source::JavaHome, L"arm64", "MyApp.exe", notLoaded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        removeTree(app.folder().path(L"appdata"));
        writeIni(c.source == Source::JrePath ? "JRE Path=" + toUtf8(c.home) : "", c.pair);
        const PairOutcome outcome = launch(c.source, c.home);
        EXPECT_EQ(outcome.messages.size(), 1u);
        if (!outcome.messages.empty()) {
            EXPECT_EQ(outcome.messages[0].rfind(c.message, 0), 0u) << toUtf8(outcome.messages[0]);
        }
        EXPECT_EQ(outcome.exitCode, failedLaunch);
        EXPECT_EQ(outcome.processes, 1u);
    }
}

// A launcher started by a hand-over never hands over again, even when its
// search would: here the runtime lies in the other registry view and the
// Pair Product is the launcher itself. The second process tells the user.
TEST_F(PairDecisionTest, ALauncherStartedByAHandOverNeverHandsOverAgain) {
    ScopedRegistryKey registered(javaSoftJre, RegistryView::Bits32);
    registered.setString(L"1.8.0_291", L"JavaHome", app.folder().path(L"i386"));
    writeIni("Maximum Version=any", "MyApp.exe");
    const PairOutcome outcome = launch(Source::JrePath, L"i386");
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].rfind(L"Failed to load Java VM library: " + app.folder().path(L"i386"), 0), 0u)
        << toUtf8(outcome.messages[0]);
    EXPECT_EQ(outcome.exitCode, failedLaunch);
    EXPECT_EQ(outcome.processes, 2u);
}

}  // namespace
}  // namespace zelt::test
