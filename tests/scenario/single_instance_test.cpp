// Single instance end to end: a primary launcher hosting the test runtime,
// and second starts of the same executable that hand their arguments over
// and end with the primary's answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

#include "harness.h"
#include "java_app.h"

namespace zelt::test {
namespace {

constexpr std::int32_t failedLaunch = -1;
// Keeps a primary running after its main method until the test ends it.
constexpr std::string_view staysRunning = "-Dzelt.test.lingerMs=600000";
// Time for a second start to reach its wait under Wine. Not a measurement:
// the test only needs the start to be waiting, not how long it took.
constexpr auto settle = 1500ms;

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
    Process second = app.launch({.arguments = L"early"});
    std::this_thread::sleep_for(settle);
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
// primary, holding the hand-off lock over the block as the launcher does.
TEST_F(SingleInstanceTest, AStartInThePrimarysStartUpWindowWaitsForItsFields) {
    writeIni("zelt.test.Report", "");
    std::wstring name = app.folder().exePath();
    std::replace(name.begin(), name.end(), L'\\', L'_');
    HANDLE lock = CreateMutexW(nullptr, TRUE, (name + L"_handoff").c_str());
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 2092, name.c_str());
    auto* block = static_cast<std::uint32_t*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(block, nullptr);

    Process second = app.launch({.arguments = L"a \"b c\""});
    std::this_thread::sleep_for(settle);
    EXPECT_TRUE(second.isRunning()) << "it waits rather than finding zeros";

    const UINT handOff = RegisterWindowMessageW(name.c_str());
    HANDLE queueReady = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD listenerId = 0;
    Arguments received;
    std::thread listener([&] {
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
        listenerId = GetCurrentThreadId();
        SetEvent(queueReady);
        if (!waitUntil([&] { return PeekMessageW(&message, nullptr, handOff, handOff, PM_REMOVE) != FALSE; })) return;
        const auto* units = reinterpret_cast<const char16_t*>(block + 3);
        for (const char16_t* text = units; *text != 0; text += std::char_traits<char16_t>::length(text) + 1) {
            received.emplace_back(text);
        }
        PostThreadMessageW(static_cast<DWORD>(message.wParam), handOff, 77, 0);
    });
    WaitForSingleObject(queueReady, INFINITE);
    block[0] = listenerId;
    block[1] = GetCurrentProcessId();
    block[2] = handOff;
    ReleaseMutex(lock);
    listener.join();
    EXPECT_EQ(second.waitForExitSigned(), 77);
    EXPECT_EQ(received, (Arguments{u"a", u"b c"}));
    UnmapViewOfFile(block);
    CloseHandle(mapping);
    CloseHandle(lock);
    CloseHandle(queueReady);
}

}  // namespace
}  // namespace zelt::test
