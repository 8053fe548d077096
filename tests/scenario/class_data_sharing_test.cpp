// Class-data sharing under the launcher with the test runtime: the first
// start has the VM write the archive, later ones map it, on each generation
// with the options it knows; and whatever the user or the disk says
// otherwise costs an ordinary start, never a failure.
#include <gtest/gtest.h>

#include "harness.h"
#include "java_app.h"

namespace zelt::test {
namespace {

class ClassDataSharingTest : public ::testing::Test {
protected:
    ClassDataSharingTest() {
        app.installRuntime(L"rt");
        app.folder().writeFile(L"rt\\bin\\server\\classes.jsa", "base");
        app.folder().writeFile(L"app.jar", "PK");
        app.folder().makeFolder(L"local");
    }

    void playGeneration(int feature) {
        const std::string version = feature == 8 ? "1.8.0_402" : std::to_string(feature) + ".0.1";
        app.folder().writeFile(L"rt\\release", "JAVA_VERSION=\"" + version + "\"\n");
    }

    void writeIni(std::string_view parameters = {}, std::string_view more = {}) {
        app.folder().writeIni("[Java Runtime Environment]\r\nJRE Path=rt\r\nMain Class=zelt.test.Report\r\n"
                              "Virtual Machine Parameters=" + std::string(parameters) + "\r\n" + std::string(more) +
                              "[Class Path]\r\nClass Path=app.jar\r\n");
    }

    JavaRun start() const {
        return app.run({.setEnvironment = {{L"LOCALAPPDATA", app.folder().path(L"local")}}});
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

}  // namespace
}  // namespace zelt::test
