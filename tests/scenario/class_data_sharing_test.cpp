// Class-data sharing under the launcher with the test runtime: the first
// start has the VM write the archive, later ones map it, on each generation
// with the options it knows; and whatever the user or the disk says
// otherwise costs an ordinary start, never a failure.
#include <gtest/gtest.h>

#include "console_run.h"
#include "harness.h"
#include "java_app.h"

namespace zelt::test {
namespace {

void playGeneration(const JavaApp& app, int feature) {
    const std::string version = feature == 8 ? "1.8.0_402" : std::to_string(feature) + ".0.1";
    app.folder().writeFile(L"rt\\release", "JAVA_VERSION=\"" + version + "\"\n");
}

// A runtime of 17 with its own archive, the jar, and the folder that
// LOCALAPPDATA names.
void prepareFolder(const JavaApp& app) {
    app.installRuntime(L"rt");
    app.folder().writeFile(L"rt\\bin\\server\\classes.jsa", "base");
    app.folder().writeFile(L"app.jar", "PK");
    app.folder().makeFolder(L"local");
    playGeneration(app, 17);
}

void writeSharingIni(const JavaApp& app, std::string_view parameters = {}, std::string_view more = {}) {
    app.folder().writeIni("[Java Runtime Environment]\r\nJRE Path=rt\r\nMain Class=zelt.test.Report\r\n"
                          "Virtual Machine Parameters=" + std::string(parameters) + "\r\n" + std::string(more) +
                          "[Class Path]\r\nClass Path=app.jar\r\n");
}

std::pair<std::wstring, std::wstring> localAppData(const JavaApp& app) {
    return {L"LOCALAPPDATA", app.folder().path(L"local")};
}

class ClassDataSharingTest : public ::testing::Test {
protected:
    ClassDataSharingTest() { prepareFolder(app); }

    void playGeneration(int feature) const { zelt::test::playGeneration(app, feature); }

    void writeIni(std::string_view parameters = {}, std::string_view more = {}) const {
        writeSharingIni(app, parameters, more);
    }

    JavaRun start() const {
        return app.run({.setEnvironment = {localAppData(app)}});
    }

    JavaApp app;
};

TEST_F(ClassDataSharingTest, WrittenAtTheFirstStartMappedAtTheNext) {
    for (const int feature : {17, 21}) {
        playGeneration(feature);
        writeIni();
        const JavaRun first = start();
        ASSERT_EQ(first.exitCode, 0u) << feature;
        EXPECT_FALSE(first.report.flag("cds.mapped")) << feature;
        const std::string written = first.report.value("cds.written");
        EXPECT_NE(written.find("\\local\\Class Data\\MyApp\\"), std::string::npos) << feature << " " << written;
        const JavaRun second = start();
        ASSERT_EQ(second.exitCode, 0u) << feature;
        EXPECT_TRUE(second.report.flag("cds.mapped")) << feature;
        EXPECT_EQ(second.report.value("cds.written"), "") << feature;
    }
}

TEST_F(ClassDataSharingTest, NothingWhereTheRuntimeOrTheUserSaysNo) {
    const struct {
        const char* what;
        int feature;
        const char* parameters;
        const char* more;
    } cases[] = {
        {"generation 8", 8, "", ""},
        {"generation 11", 11, "", ""},
        {"the user's -Xshare:off", 17, "-Xshare:off", ""},
        {"the opt-out key", 21, "", "Class Data Sharing=no\r\n"},
    };
    for (const auto& c : cases) {
        playGeneration(c.feature);
        writeIni(c.parameters, c.more);
        for (int run = 0; run < 2; ++run) {
            const JavaRun started = start();
            ASSERT_EQ(started.exitCode, 0u) << c.what;
            EXPECT_FALSE(started.report.flag("cds.mapped")) << c.what;
            EXPECT_EQ(started.report.value("cds.written"), "") << c.what;
        }
    }
}

// The archive cut short after it was recorded: never mapped (17 would crash
// on it), written again instead.
TEST_F(ClassDataSharingTest, TruncatedArchiveCostsOneOrdinaryStart) {
    playGeneration(17);
    writeIni();
    const std::string written = start().report.value("cds.written");
    ASSERT_FALSE(written.empty());
    const std::wstring archive(written.begin(), written.end());
    SetFileAttributesW(archive.c_str(), FILE_ATTRIBUTE_NORMAL);
    writeBytes(archive, "TESTJVM-CDS 4096\n");
    const JavaRun truncated = start();
    ASSERT_EQ(truncated.exitCode, 0u);
    EXPECT_FALSE(truncated.report.flag("cds.mapped"));
    EXPECT_EQ(truncated.report.value("cds.written"), written);
    EXPECT_TRUE(start().report.flag("cds.mapped"));
}

// 17 never writes an archive again once it has one, and will not map it for a
// jar of another size or time: a new jar is a new archive.
TEST_F(ClassDataSharingTest, AChangedJarGetsANewArchive) {
    writeIni();
    const std::string before = start().report.value("cds.written");
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(start().report.flag("cds.mapped"));
    app.folder().writeFile(L"app.jar", "PK changed");
    const JavaRun changed = start();
    ASSERT_EQ(changed.exitCode, 0u);
    EXPECT_FALSE(changed.report.flag("cds.mapped"));
    const std::string after = changed.report.value("cds.written");
    EXPECT_FALSE(after.empty());
    EXPECT_NE(after, before);
    EXPECT_TRUE(start().report.flag("cds.mapped"));
}

// The VM reads JAVA_TOOL_OPTIONS itself; a larger heap there keeps 17 from
// mapping an archive written without it, silently and at every start. The
// variable's value names the archive as the options do.
TEST_F(ClassDataSharingTest, AnotherJavaToolOptionsGetsANewArchive) {
    writeIni();
    const auto startWith = [&](const wchar_t* toolOptions) {
        return app.run({.setEnvironment = {localAppData(app), {L"JAVA_TOOL_OPTIONS", toolOptions}}});
    };
    const std::string first = startWith(L"-Xmx1g").report.value("cds.written");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(startWith(L"-Xmx1g").report.flag("cds.mapped"));
    const JavaRun larger = startWith(L"-Xmx40g");
    ASSERT_EQ(larger.exitCode, 0u);
    EXPECT_FALSE(larger.report.flag("cds.mapped"));
    const std::string second = larger.report.value("cds.written");
    EXPECT_FALSE(second.empty());
    EXPECT_NE(second, first);
    EXPECT_TRUE(startWith(L"-Xmx40g").report.flag("cds.mapped"));
}

// Two first starts at once: the first holds the VM at its creation (before
// anything is written) or at its end (the archive written, not yet
// recorded) while the second runs whole. The second leaves the archive
// alone and runs without it; the first's archive is the one the next start
// maps.
TEST_F(ClassDataSharingTest, OfTwoFirstStartsAtOnceOneWritesTheArchive) {
    writeIni();
    const std::wstring startupReport = app.folder().path(L"start.txt");
    const struct {
        const wchar_t* property;
        const char* held;
    } holds[] = {{L"holdEvent", "create.held"}, {L"destroyHoldEvent", "destroy.held"}};
    for (const auto& hold : holds) {
        SCOPED_TRACE(hold.held);
        removeTree(app.folder().path(L"local\\Class Data"));
        const std::wstring event = L"zelt-cds-" + std::to_wstring(GetCurrentProcessId()) + L"-" + hold.property;
        HANDLE release = CreateEventW(nullptr, TRUE, FALSE, event.c_str());
        ASSERT_NE(release, nullptr);
        const std::size_t earlier = app.report().values("cds.written").size();
        // Held without an option: options of its own would name another
        // archive.
        Process first = app.launch({.setEnvironment = {localAppData(app),
                                                       {L"ZELT_TESTJVM_HOLD", L"zelt.test." + std::wstring(hold.property) + L"=" + event}}});
        EXPECT_TRUE(waitUntil([&] { return app.report().has(hold.held); })) << toUtf8(first.describe());

        const JavaRun second = app.run({.setEnvironment = {localAppData(app), startupReportAt(startupReport)}});
        EXPECT_EQ(second.exitCode, 0u);
        EXPECT_TRUE(second.report.has("main.class"));
        EXPECT_FALSE(second.report.flag("cds.mapped"));
        EXPECT_EQ(second.report.value("cds.written"), "");
        const std::string text = readBytes(startupReport).value_or("");
        EXPECT_NE(text.find(", left alone: another start is writing it"), std::string::npos) << text;

        SetEvent(release);
        EXPECT_EQ(first.waitForExit(), 0u);
        CloseHandle(release);
        EXPECT_EQ(app.report().values("cds.written").size(), earlier + 1);
        EXPECT_TRUE(start().report.flag("cds.mapped"));
    }
}

// The console twin's streams are the program's alone, when the VM writes
// the archive and when it maps it.
TEST(ClassDataSharing, TheConsoleTwinsStreamsHoldNoLineOfIt) {
    JavaApp app{L"MyTool.exe", consoleLauncher()};
    prepareFolder(app);
    writeSharingIni(app);
    for (const char* run : {"first", "later"}) {
        SCOPED_TRACE(run);
        const ConsoleRun outcome = runInConsole(app, {.setEnvironment = {localAppData(app)}});
        EXPECT_EQ(outcome.exitCode, 0u);
        EXPECT_EQ(outcome.out, "zelt.test.Report out\r\n");
        EXPECT_EQ(outcome.err, "zelt.test.Report err\r\n");
    }
    const testjvm::TestReport report = app.report();
    EXPECT_EQ(report.values("cds.written").size(), 1u);
    EXPECT_TRUE(report.flag("cds.mapped"));
}

}  // namespace
}  // namespace zelt::test
