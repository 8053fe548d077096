// Single instance end to end: a primary launcher hosting the test runtime,
// and second starts of the same executable that hand their arguments over
// and end with the primary's answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "foreign_instance.h"
#include "harness.h"
#include "jar_file.h"
#include "java_app.h"

namespace zelt::test {
namespace {

constexpr std::int32_t failedLaunch = -1;
// Keeps a primary running after its main method until the test ends it.
constexpr std::string_view staysRunning = "-Dzelt.test.lingerMs=600000";
// What a start's report says as it waits.
constexpr std::string_view waitsForTheLock = "Single instance: another start holds the hand-off lock";
constexpr std::string_view argumentsTaken = "Single instance: the running start took the arguments.";
constexpr std::string_view turnedOff = "Single instance: off for this start: ";

using Arguments = std::vector<std::u16string>;

class SingleInstanceTest : public ::testing::Test {
protected:
    SingleInstanceTest() {
        app.installRuntime(L"rt");
        app.folder().writeFile(L"app.jar", "PK");
    }

    void writeIni(std::string_view mainClass, std::string_view vmParameters,
                  std::string_view application = "Single Instance=yes") {
        app.folder().writeIni("[Java Runtime Environment]\r\nJRE Path=rt\r\nMain Class=" + std::string(mainClass) +
                              "\r\nVirtual Machine Parameters=" + std::string(vmParameters) +
                              "\r\n[Class Path]\r\nClass Path=app.jar\r\n[Application]\r\n" +
                              std::string(application) + "\r\n");
    }

    // Starts the first instance and waits until the test runtime reports
    // `key` from it.
    Process startPrimary(std::string_view key = "main.class") {
        Process primary = app.launch();
        EXPECT_TRUE(waitUntil([&] { return app.report().has(key); })) << toUtf8(primary.describe());
        return primary;
    }

    std::optional<std::int32_t> secondStart(std::wstring arguments) const {
        return app.launch({.arguments = std::move(arguments)}).waitForExitSigned();
    }

    // A start that writes its start-up report to `reportName` in the app
    // folder.
    Process startReporting(std::wstring arguments, std::wstring_view reportName) const {
        LaunchOptions options{.arguments = std::move(arguments)};
        options.setEnvironment.push_back(startupReportAt(startupReport(reportName)));
        return app.launch(options);
    }
    std::wstring startupReport(std::wstring_view reportName) const { return app.folder().path(reportName); }

    long long servedCalls() const { return app.report().number("secondary.call", 0); }
    std::size_t createdVms() const { return app.report().values("create.result").size(); }

    JavaApp app;
};

TEST_F(SingleInstanceTest, ArgumentsReachSecondaryMainAsTheBlockCarriesThem) {
    writeIni("zelt.test.Report", staysRunning);
    Process primary = startPrimary();
    struct Case {
        std::wstring commandLine;
        Arguments received;  // empty: the start ends with -1 and nothing is served
    };
    const Case cases[] = {
        {L"a \"b c\"", {u"a", u"b c"}},
        {L"", {u""}},
        {L"a \"\" c", {u"a"}},
        {std::wstring(518, L'x'), {std::u16string(518, u'x')}},
        {L"\x0391\x03B8 \xD83D\xDE00", {u"\x0391\x03B8", u"\xD83D\xDE00"}},
        {std::wstring(519, L'y'), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.commandLine.substr(0, 40)));
        const long long before = servedCalls();
        if (c.received.empty()) {
            EXPECT_EQ(secondStart(c.commandLine), failedLaunch);
            EXPECT_EQ(servedCalls(), before) << "a list that does not fit never reaches the primary";
            continue;
        }
        EXPECT_EQ(secondStart(c.commandLine), 0);
        // The void form answers before it calls, so the call may still be
        // recording what it got.
        const int call = static_cast<int>(before + 1);
        waitUntil([&] { return app.report().secondaryArguments(call) == c.received; });
        const testjvm::TestReport report = app.report();
        EXPECT_EQ(report.secondaryArguments(call), c.received);
        EXPECT_EQ(report.value("secondary." + std::to_string(call) + ".form"), "void");
    }
    EXPECT_EQ(createdVms(), 1u) << "a second start never loads a JVM library";
    EXPECT_TRUE(primary.isRunning());
}

// The main class a main jar names is known before the first start serves
// anyone: second starts reach its secondaryMain.
TEST_F(SingleInstanceTest, TheMainClassOfAMainJarServesSecondStarts) {
    app.folder().writeFile(L"main.jar", jarWithManifest({"Main-Class: zelt.test.Report"}, {}));
    app.folder().writeIni("[Java Runtime Environment]\r\nJRE Path=rt\r\nMain Jar=main.jar\r\n"
                          "Virtual Machine Parameters=" + std::string(staysRunning) +
                          "\r\n[Class Path]\r\nClass Path=app.jar\r\n[Application]\r\nSingle Instance=yes\r\n");
    Process primary = startPrimary();
    EXPECT_EQ(secondStart(L"x"), 0);
    waitUntil([&] { return app.report().secondaryArguments(1) == Arguments{u"x"}; });
    EXPECT_EQ(app.report().secondaryArguments(1), Arguments{u"x"});
    EXPECT_EQ(createdVms(), 1u);
}

TEST_F(SingleInstanceTest, IntFormAnswersWithTheResultAndTheWorkerDetaches) {
    writeIni("zelt.test.ReportInt", std::string(staysRunning) + " -Dzelt.test.secondaryResult=arg0");
    Process primary = startPrimary();
    EXPECT_EQ(secondStart(L"1234 more"), 1234);
    const testjvm::TestReport report = app.report();
    EXPECT_EQ(report.secondaryArguments(1), (Arguments{u"1234", u"more"}));
    const std::string worker = report.value("secondary.1.thread");
    const auto attached = report.values("attach");
    EXPECT_NE(std::find(attached.begin(), attached.end(), worker), attached.end());
    // The answer goes before the detach.
    EXPECT_TRUE(waitUntil([&] {
        const auto detached = app.report().values("detach");
        return std::find(detached.begin(), detached.end(), worker) != detached.end();
    }));
}

TEST_F(SingleInstanceTest, ARequestThatCannotBeServedIsAnsweredMinusOne) {
    struct Case {
        std::string_view mainClass;
        std::string_view described;  // what the VM prints in the primary
    };
    for (const Case& c : {Case{"zelt.test.ReportOnly", "java.lang.NoSuchMethodError"},
                          Case{"zelt.test.SecondaryThrows", "java.lang.IllegalStateException"}}) {
        SCOPED_TRACE(c.mainClass);
        DeleteFileW(app.reportPath().c_str());
        writeIni(c.mainClass, staysRunning);
        Process primary = startPrimary();
        EXPECT_EQ(secondStart(L"x"), failedLaunch);
        EXPECT_EQ(app.report().value("exception.described"), c.described) << "the VM still prints what went wrong";
        EXPECT_TRUE(primary.isRunning());
    }
}

TEST_F(SingleInstanceTest, SettingsThatLeaveItOffRunEveryStartInItsOwnVm) {
    for (const std::string_view application :
         {"Single Instance=Yes", "Single Instance=yes\r\nApplication Type=service", "Single Instance=true"}) {
        SCOPED_TRACE(application);
        DeleteFileW(app.reportPath().c_str());
        HANDLE hold = CreateEventW(nullptr, TRUE, FALSE, L"zelt-scenario-hold-create");
        writeIni("zelt.test.Report", "-Dzelt.test.holdEvent=zelt-scenario-hold-create", application);
        Process first = startPrimary("create.held");
        // The first start has read its settings; the second one runs free.
        writeIni("zelt.test.Report", "", application);
        EXPECT_EQ(secondStart(L"second"), 0);
        SetEvent(hold);
        EXPECT_EQ(first.waitForExitSigned(), 0);
        CloseHandle(hold);
        EXPECT_EQ(createdVms(), 2u);
    }
}

TEST_F(SingleInstanceTest, AStartDuringTheVmCreationIsServedOnceMainIsAboutToRun) {
    HANDLE hold = CreateEventW(nullptr, TRUE, FALSE, L"zelt-scenario-hold-primary");
    writeIni("zelt.test.ReportInt",
             std::string(staysRunning) + " -Dzelt.test.holdEvent=zelt-scenario-hold-primary");
    Process primary = startPrimary("create.held");
    Process second = startReporting(L"early", L"second.txt");
    ASSERT_TRUE(waitForStartupReport(startupReport(L"second.txt"), argumentsTaken)) << toUtf8(second.describe());
    EXPECT_TRUE(second.isRunning()) << "the request waits for the primary's main method";
    EXPECT_EQ(servedCalls(), 0);
    SetEvent(hold);
    EXPECT_EQ(second.waitForExitSigned(), 42);
    CloseHandle(hold);
    const testjvm::TestReport report = app.report();
    const auto& lines = report.lines();
    const auto position = [&](std::string_view key) {
        return std::find_if(lines.begin(), lines.end(), [&](const auto& line) { return line.first == key; });
    };
    // The event is set just before main is called, so secondaryMain may run
    // alongside main's start; what the JVM thread reports last before the
    // event, the support class's check of the main class, comes first.
    ASSERT_NE(position("helper.found"), lines.end());
    EXPECT_LT(position("helper.found"), position("secondary.call"));
}

TEST_F(SingleInstanceTest, ManySecondStartsAtOnceEachGetTheirOwnAnswer) {
    writeIni("zelt.test.ReportInt", std::string(staysRunning) + " -Dzelt.test.secondaryResult=arg0");
    Process primary = startPrimary();
    constexpr int rounds = 3;
    constexpr int starts = 20;
    std::multiset<Arguments> expected;
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::pair<int, Process>> running;
        for (int i = 0; i < starts; ++i) {
            const int number = 100 * (round + 1) + i;
            const std::wstring n = std::to_wstring(number);
            expected.insert({u16(n), u16(L"part-" + n), u16(L"with blank " + n)});
            running.emplace_back(number, app.launch({.arguments = n + L" part-" + n + L" \"with blank " + n + L"\""}));
        }
        for (auto& [number, process] : running) EXPECT_EQ(process.waitForExitSigned(), number);
    }
    const testjvm::TestReport report = app.report();
    std::multiset<Arguments> received;
    for (int call = 1; call <= report.number("secondary.call", 0); ++call) {
        received.insert(report.secondaryArguments(call));
    }
    EXPECT_EQ(received, expected) << "every list arrives once and whole";
}

// A primary that is still publishing its fields: the test plays that
// primary, holding the hand-off lock over the block as the launcher does and
// naming a process of the app's own executable.
TEST_F(SingleInstanceTest, AStartInThePrimarysStartUpWindowWaitsForItsFields) {
    writeIni("zelt.test.Report", "");
    ForeignInstance primary(app.folder().exePath(), {.owner = userOwner(), .holdsLock = true});
    Process second = startReporting(L"a \"b c\"", L"second.txt");
    ASSERT_TRUE(waitForStartupReport(startupReport(L"second.txt"), waitsForTheLock)) << toUtf8(second.describe());
    EXPECT_TRUE(second.isRunning()) << "it waits rather than finding zeros";

    const IdleProcess process(app.folder().exePath());
    primary.publish(process.id());
    EXPECT_EQ(second.waitForExitSigned(), 77);
    EXPECT_EQ(primary.received(), (Arguments{u"a", u"b c"}));
}

// Another process of the session made the block first. None of these
// blocks is one a start of this application made, so each start runs its
// own program, hands nothing over and tells why in its report.
TEST_F(SingleInstanceTest, ABlockThatAnotherProcessMadeLeavesItOff) {
    writeIni("zelt.test.Report", "");
    const IdleProcess ownImage(app.folder().exePath());
    struct Case {
        std::string_view name;
        std::wstring owner;
        bool committed;
        DWORD primary;  // the process id the block names; 0: no fields at all
        std::string_view reason;
    };
    const Case cases[] = {
        {"reserved, nothing committed", userOwner(), false, 0, "it is not 2092 bytes of committed memory"},
        {"zero-filled", userOwner(), true, 0, "cannot be opened"},
        {"naming a process of another program", userOwner(), true, GetCurrentProcessId(), "runs another program"},
        // Wine lets any process name SYSTEM as an owner; Windows would not.
        {"owned by another account", L"O:SY", true, ownImage.id(), "its owner is not this user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileW(app.reportPath().c_str());
        ForeignInstance foreign(app.folder().exePath(), {.owner = c.owner, .committed = c.committed});
        if (c.primary != 0) foreign.publish(c.primary);
        DeleteFileW(startupReport(L"start.txt").c_str());
        Process start = startReporting(L"a \"b c\"", L"start.txt");
        EXPECT_EQ(start.waitForExitSigned(), 0);
        EXPECT_EQ(app.report().arguments(), (Arguments{u"a", u"b c"})) << "the start ran its own program";
        EXPECT_EQ(foreign.requests(), 0);
        const std::wstring report = startupReport(L"start.txt");
        EXPECT_TRUE(startupReportSays(report, turnedOff)) << readBytes(report).value_or("(no report)");
        EXPECT_TRUE(startupReportSays(report, c.reason)) << readBytes(report).value_or("(no report)");
    }
}

// The program has ended and the VM shuts down (a real one runs its shutdown
// hooks): a start that comes now is answered -1 at once, and secondaryMain is
// not called on a program being torn down. (While DestroyJavaVM still waits
// for the program's threads, starts are served: the lingering primaries
// above.)
TEST_F(SingleInstanceTest, AStartDuringTheVmsShutdownIsAnsweredAtOnce) {
    HANDLE hold = CreateEventW(nullptr, TRUE, FALSE, L"zelt-scenario-hold-destroy");
    writeIni("zelt.test.ReportInt", "-Dzelt.test.destroyHoldEvent=zelt-scenario-hold-destroy");
    Process primary = startPrimary("destroy.held");
    Process second = startReporting(L"late", L"second.txt");
    EXPECT_EQ(second.waitForExitSigned(), failedLaunch);
    EXPECT_TRUE(startupReportSays(startupReport(L"second.txt"), "Single instance: the running start answered -1."))
        << "answered, not ended with the primary";
    EXPECT_TRUE(primary.isRunning());
    SetEvent(hold);
    EXPECT_EQ(primary.waitForExitSigned(), 0);
    CloseHandle(hold);
    EXPECT_EQ(servedCalls(), 0);
    EXPECT_FALSE(app.report().has("misuse")) << app.report().value("misuse");
}

TEST_F(SingleInstanceTest, FirstStartsAtOnceMakeOnePrimaryThatServesTheOthers) {
    writeIni("zelt.test.ReportInt", std::string(staysRunning) + " -Dzelt.test.secondaryResult=arg0");
    constexpr int starts = 6;
    std::vector<Process> running;
    std::multiset<Arguments> expected;
    for (int number = 1; number <= starts; ++number) {
        const std::wstring n = std::to_wstring(number);
        expected.insert({u16(n), u16(L"part " + n)});
        running.push_back(app.launch({.arguments = n + L" \"part " + n + L"\""}));
    }
    // Every start but the primary ends with its own number, the answer of
    // its secondaryMain.
    const auto stillRunning = [&] {
        return std::count_if(running.begin(), running.end(), [](const Process& p) { return p.isRunning(); });
    };
    ASSERT_TRUE(waitUntil([&] { return stillRunning() <= 1; }, 3 * kUiTimeout));
    ASSERT_EQ(stillRunning(), 1);
    int primary = 0;
    for (int i = 0; i < starts; ++i) {
        if (running[i].isRunning()) {
            primary = i + 1;
        } else {
            EXPECT_EQ(running[i].waitForExitSigned(), i + 1);
        }
    }
    const testjvm::TestReport report = app.report();
    EXPECT_EQ(createdVms(), 1u);
    std::multiset<Arguments> received{report.arguments()};
    for (int call = 1; call <= report.number("secondary.call", 0); ++call) {
        received.insert(report.secondaryArguments(call));
    }
    EXPECT_EQ(received, expected) << "every list arrives once and whole";
    EXPECT_EQ(report.arguments().front(), u16(std::to_wstring(primary))) << "main got the primary's own list";
}

// The primary never reaches main, so nobody is served: the waiting starts
// end with its exit code, however it ends.
TEST_F(SingleInstanceTest, StartsWaitingForAPrimaryThatNeverReachesMainEndWithItsExitCode) {
    struct Case {
        std::string_view name;
        std::string_view vmParameters;
        std::int32_t exitCode;
        bool endedByTest;  // ended from outside while its VM is being created
    };
    const Case cases[] = {
        {"VM creation fails", " -Dzelt.test.createResult=-1", failedLaunch, false},
        {"ended during the VM creation", "", 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::wstring& report : {app.reportPath(), startupReport(L"second.txt"), startupReport(L"third.txt")}) {
            DeleteFileW(report.c_str());
        }
        HANDLE hold = CreateEventW(nullptr, TRUE, FALSE, L"zelt-scenario-hold-never");
        writeIni("zelt.test.ReportInt", "-Dzelt.test.holdEvent=zelt-scenario-hold-never" + std::string(c.vmParameters));
        Process primary = startPrimary("create.held");
        Process second = startReporting(L"2", L"second.txt");
        Process third = startReporting(L"3", L"third.txt");
        for (const wchar_t* report : {L"second.txt", L"third.txt"}) {
            EXPECT_TRUE(waitForStartupReport(startupReport(report), argumentsTaken)) << toUtf8(report);
        }
        if (c.endedByTest) {
            TerminateProcess(primary.handle(), static_cast<UINT>(c.exitCode));
        } else {
            SetEvent(hold);
            const auto box = primary.waitForMessageBox();
            ASSERT_TRUE(box) << toUtf8(primary.describe());
            box->clickButton(IDOK);
        }
        EXPECT_EQ(primary.waitForExitSigned(), c.exitCode);
        const std::string ended = "Single instance: the running start ended with exit code " +
                                  std::to_string(c.exitCode) + " before it answered.";
        for (auto [process, report] : {std::pair{&second, L"second.txt"}, std::pair{&third, L"third.txt"}}) {
            EXPECT_EQ(process->waitForExitSigned(), c.exitCode);
            EXPECT_TRUE(startupReportSays(startupReport(report), ended))
                << readBytes(startupReport(report)).value_or("(no report)");
        }
        EXPECT_EQ(servedCalls(), 0);
        SetEvent(hold);
        CloseHandle(hold);
    }
}

}  // namespace
}  // namespace zelt::test
