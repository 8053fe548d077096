// The hand-over to a paired launcher: zelt64.exe with a 32-bit JVM library
// (the i686 test runtime) starts its "Pair Product", here a small program
// that records how it was started.
#include <gtest/gtest.h>

#include "harness.h"
#include "java_app.h"

namespace zelt::test {
namespace {

constexpr std::int32_t failedLaunch = -1;
constexpr wchar_t holdEvent[] = L"zelt-scenario-pair-hold";

class PairHandOverTest : public ::testing::Test {
protected:
    PairHandOverTest() {
        const auto dll = testJvm32Dll();
        if (GetFileAttributesW(dll.c_str()) == INVALID_FILE_ATTRIBUTES) {
            ADD_FAILURE() << "no i686 test runtime at " << toUtf8(dll) << ": build the win32 preset first";
        }
        app.installRuntime(L"rt", serverJvm, dll);
        app.folder().writeFile(L"app.jar", "PK");
        app.folder().copyFile(pairProbe(), L"Pair\\MyApp32.exe");
    }

    void writeIni(std::string_view application) {
        app.folder().writeIni(
            "[Java Runtime Environment]\r\nJRE Path=rt\r\nMain Class=zelt.test.Report\r\n"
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

// A relative "Pair Product" (as zelt_add_application builds in) names the
// twin beside the executable, whatever the current folder.
TEST_F(PairHandOverTest, ARelativePairIsTheOneBesideTheExecutable) {
    app.folder().writeIni(
        "[Java Runtime Environment]\r\nJRE Path=rt\r\nMain Class=zelt.test.Report\r\n"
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

}  // namespace
}  // namespace zelt::test
