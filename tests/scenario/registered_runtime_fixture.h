#pragma once
// What the runtime-search scenarios share: an app whose settings leave the
// choice of runtime to the search, launched without the machine's JAVA_HOME
// or a start-up report unless a test asks for one, and the two outcomes they
// look at: the JVM library that was loaded, or the runtime-not-found dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "harness.h"
#include "java_app.h"

namespace zelt::test {

inline constexpr std::uint32_t failedLaunch = 0xFFFFFFFFu;

using Environment = std::vector<std::pair<std::wstring, std::wstring>>;

class RegisteredRuntimeFixture : public ::testing::Test {
protected:
    RegisteredRuntimeFixture() { app.folder().writeFile(L"app.jar", "PK"); }

    // Without "Maximum Version" no registered runtime is admitted, so every
    // INI here sets it after the test's own lines; a later line of the same
    // key does not count.
    void writeIni(std::string_view runtimeSettings, std::string_view applicationSettings = {}) {
        app.folder().writeIni("[Java Runtime Environment]\r\nMain Class=zelt.test.Report\r\n" +
                              std::string(runtimeSettings) + "\r\nMaximum Version=any\r\n[Class Path]\r\nClass Path=app.jar\r\n" +
                              "[Application]\r\n" + std::string(applicationSettings) + "\r\n");
    }

    LaunchOptions options(Environment environment = {}) const {
        LaunchOptions launch;
        launch.setEnvironment = std::move(environment);
        launch.removeEnvironment = {L"JAVA_HOME", L"ZELT_DIAGNOSE"};
        for (const auto& variable : launch.setEnvironment) std::erase(launch.removeEnvironment, variable.first);
        return launch;
    }

    // The JVM library the launcher ran, as the runtime saw it.
    std::wstring loadedLibrary(Environment environment = {}) {
        const JavaRun run = app.run(options(std::move(environment)));
        EXPECT_EQ(run.exitCode, 0u);
        const std::u16string path = run.report.units("env.ZELT_JVM_PATH");
        EXPECT_FALSE(path.empty()) << "this run loaded no JVM library";
        return std::wstring(path.begin(), path.end());
    }

    // Expects the runtime-not-found dialog, cancels it and the launch.
    void expectRuntimeNotFound(Environment environment = {}) {
        DeleteFileW(app.reportPath().c_str());
        Process process = app.launch(options(std::move(environment)));
        const auto dialog = process.waitForCaption(L"JRE Not Found");
        ASSERT_TRUE(dialog) << toUtf8(process.describe());
        dialog->clickButton(IDCANCEL);
        EXPECT_EQ(process.waitForExit(), failedLaunch);
        EXPECT_FALSE(app.folder().exists(L"report.txt")) << "no VM was loaded";
    }

    JavaApp app;
};

}  // namespace zelt::test
