// The Java program's standard output and error sent to files: the test
// runtime's programs print through System.out and System.err, and the files
// hold what they wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"
#include "java_app.h"

namespace zelt::test {
namespace {

constexpr std::string_view outLine = "zelt.test.Report out\r\n";
constexpr std::string_view errLine = "zelt.test.Report err\r\n";

// The launch time the launcher takes instead of the clock.
const std::pair<std::wstring, std::wstring> fixedLaunchTime{L"ZELT_TEST_LAUNCH_TIME", L"2024-03-07 15:05:09.042"};

class OutputFilesTest : public ::testing::Test {
protected:
    OutputFilesTest() {
        app.installRuntime(L"rt");
        app.folder().writeFile(L"app.jar", "PK");
    }
    // "Output File" and friends, with {app} standing for the app's folder.
    void writeIni(std::string_view applicationSection) {
        std::string section(applicationSection);
        const std::string folder = toUtf8(app.folder().folder());
        for (std::size_t at = section.find("{app}"); at != std::string::npos; at = section.find("{app}", at)) {
            section.replace(at, 5, folder);
        }
        app.folder().writeIni(
            "[Java Runtime Environment]\r\nJRE Path=rt\r\nMain Class=zelt.test.Report\r\n"
            "[Class Path]\r\nClass Path=app.jar\r\n[Application]\r\n" +
            section);
    }
    std::string file(std::wstring_view relative) const { return app.folder().readFile(relative).value_or("<none>"); }
    // A run whose launcher output goes to files of its own, so that the test
    // sees what stayed on the process's streams.
    JavaRun runCapturing(std::vector<std::pair<std::wstring, std::wstring>> environment = {}) {
        // The test runtime appends to its report; each run reads its own.
        DeleteFileW(app.reportPath().c_str());
        environment.push_back(fixedLaunchTime);
        return app.run({.setEnvironment = environment,
                        .stdoutPath = app.folder().path(L"process-out.txt"),
                        .stderrPath = app.folder().path(L"process-err.txt")});
    }

    JavaApp app;
};

TEST_F(OutputFilesTest, EachCaseWritesWhatTheProgramPrintedToItsFiles) {
    const std::string out(outLine);
    const std::string err(errLine);
    using Files = std::vector<std::pair<std::wstring, std::string>>;  // file below the app folder, its content
    const struct {
        const char* name;
        const char* settings;
        Files files;
    } cases[] = {
        {"replace", "Output File={app}old.txt\r\nError File={app}olderr.txt",
         Files{{L"old.txt", out}, {L"olderr.txt", err}}},
        {"append", "Output File={app}old.txt\r\nOutput Append=yes\r\nError File={app}olderr.txt\r\nError Append=yes",
         Files{{L"old.txt", "before\r\n" + out}, {L"olderr.txt", "before\r\n" + err}}},
        // "yes" only in its exact spelling appends.
        {"append needs yes", "Output File={app}old.txt\r\nOutput Append=Yes", Files{{L"old.txt", out}}},
        {"time stamp", "Output File={app}run_%yyyy-MM-dd_HH.mm.ss.L%.log\r\nError File={app}err_%HH.mm.ss.L%.log",
         Files{{L"run_2024-03-07_15.05.09.42.log", out}, {L"err_15.05.09.42.log", err}}},
        {"folders created", "Output File={app}new\\sub\\out.txt", Files{{L"new\\sub\\out.txt", out}}},
        {"one file for both",
         "Output File={app}both.txt\r\nOutput Append=yes\r\nError File={app}both.txt\r\nError Append=yes",
         Files{{L"both.txt", out + err}}},
        {"expanded, no time stamp", "Output File=%ZELT_SCENARIO_LOGS%\\app.log", Files{{L"logs\\app.log", out}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.folder().writeFile(L"old.txt", "before\r\n");
        app.folder().writeFile(L"olderr.txt", "before\r\n");
        writeIni(c.settings);
        const JavaRun run = runCapturing({{L"ZELT_SCENARIO_LOGS", app.folder().path(L"logs")}});
        EXPECT_EQ(run.exitCode, 0u);
        for (const auto& [name, content] : c.files) {
            EXPECT_EQ(file(name), content) << toUtf8(name);
        }
        EXPECT_FALSE(run.report.has("exception.described")) << run.report.value("exception.described");
    }
}

TEST_F(OutputFilesTest, TheOutputStreamIsOpenedFirstAndOnlyTheNamedStreamsChange) {
    writeIni("Output File={app}both.txt\r\nError File={app}both.txt\r\nError Append=yes");
    JavaRun run = runCapturing();
    const auto& lines = run.report.lines();
    const auto out =
        std::find_if(lines.begin(), lines.end(), [](const auto& line) { return line.first == "stream.out"; });
    const auto err =
        std::find_if(lines.begin(), lines.end(), [](const auto& line) { return line.first == "stream.err"; });
    ASSERT_NE(out, lines.end());
    ASSERT_NE(err, lines.end());
    EXPECT_LT(out - lines.begin(), err - lines.begin());
    EXPECT_EQ(run.report.units("stream.out"), u16(app.folder().path(L"both.txt")));
    EXPECT_FALSE(run.report.flag("stream.out.append"));
    EXPECT_TRUE(run.report.flag("stream.err.append"));

    writeIni("Error File={app}err.txt");
    run = runCapturing();
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_FALSE(run.report.has("stream.out"));
    EXPECT_EQ(file(L"err.txt"), errLine);
    EXPECT_EQ(file(L"process-out.txt"), outLine);
}

// A file whose folder is a file cannot be opened: that stream stays as it
// was, the Java exception is printed to the standard error in force, and the
// other stream is redirected all the same.
TEST_F(OutputFilesTest, AFileThatCannotBeOpenedLeavesItsStreamAndNotTheOther) {
    writeIni("Output File={app}app.jar\\out.txt\r\nError File={app}err.txt");
    JavaRun run = runCapturing();
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.report.value("exception.described"), "java.io.FileNotFoundException");
    EXPECT_FALSE(run.report.has("stream.out"));
    EXPECT_EQ(file(L"process-out.txt"), outLine);
    EXPECT_EQ(file(L"err.txt"), errLine);
    EXPECT_NE(file(L"process-err.txt").find("java.io.FileNotFoundException"), std::string::npos)
        << file(L"process-err.txt");

    writeIni("Output File={app}out.txt\r\nError File={app}app.jar\\err.txt");
    run = runCapturing();
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_FALSE(run.report.has("stream.err"));
    EXPECT_EQ(file(L"out.txt"), outLine);
    EXPECT_NE(file(L"process-err.txt").find(errLine), std::string::npos) << file(L"process-err.txt");
}

}  // namespace
}  // namespace zelt::test
